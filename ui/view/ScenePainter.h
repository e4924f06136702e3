// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_SCENEPAINTER_H
#define SELVARO_UI_SCENEPAINTER_H

#include "Body.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QRegion>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

// Draws the client area's picture in its stacking order, for the window and
// for the copied, saved and printed picture alike: the ground, the Earth, the
// Sun and the Moon, each with its outline, the logo, the trail dots, and what
// lies over the picture (the phase marks and their legend).
class ScenePainter {
    Q_DECLARE_TR_FUNCTIONS(ScenePainter)

public:
    using Bodies = std::array<selvaro::Body, 3>;
    // Paints over the picture, in the scene's logical pixels, what lies in
    // the region, for a picture of the given device pixels to a logical one.
    using Overlay = std::function<void(QPainter &, const QRegion &, qreal dpr)>;

    QRect logoGeometry() const { return logoGeometry_; }
    void setLogoGeometry(const QRect &geometry);
    QString logoPath() const { return logoPath_; }
    // Pixels of exactly the bottom-left pixel's colour let the ground show
    // through. A picture of twice the size beside it, "name@2x.png", serves
    // screens with more pixels, at the same logical size.
    void setLogoPath(const QString &path);

    static QRect rectOf(const selvaro::Body &body) { return {body.Left, body.Top, body.Width, body.Height}; }

    // The bodies' outline in logical pixels, 1 by default; a projector's
    // picture takes 2.
    int outline() const { return outline_; }
    void setOutline(int width) { outline_ = width; }

    // What the lesson adds to the picture, in the scene's logical pixels;
    // nothing by default, and then the picture is exactly the plain one.
    struct Lesson {
        // Where the sunlight comes from, in the scene's angles (0 to the
        // right, counter-clockwise): the Earth and the Moon are lit on that
        // half, dark on the other. None: plainly filled.
        std::optional<double> sunlight;
        // Where the Sun is not drawn, an arrow of its light pointing at the
        // centre, near the edge of the area, with its label.
        bool arrow = false;
        QPointF arrowCentre;
        QRectF arrowArea;
        // Within this distance of the centre it would cover the Moon: where
        // the area leaves it no room outside, it goes beyond the area.
        double arrowClear = 0;
        QString arrowLabel;
        // The Moon as seen from the Earth, at that phase angle, with its
        // title and the words below it.
        QRectF inset;
        double phaseAngle = 0;
        QString insetTitle;
        QString insetText;
        // The line that a picture taken away carries at its bottom edge;
        // empty where there is none.
        QString scaleNote;
        friend bool operator==(const Lesson &, const Lesson &) = default;
    };
    const Lesson &lesson() const { return lesson_; }
    void setLesson(const Lesson &lesson) { lesson_ = lesson; }
    // What the arrow and its label cover.
    QRectF arrowRect() const;
    // The lesson's note along the bottom edge of a picture of that size,
    // where the status bar stands in the window.
    void paintScaleNote(QPainter &p, const QSizeF &picture) const;
    // The Moon's disc as seen from the Earth at that phase angle: lit on the
    // right while it waxes, on the left while it wanes.
    static void paintMoonSeen(QPainter &p, const QPointF &centre, double radius, double phaseAngle);
    // The Moon's radius in the lesson's inset.
    static constexpr double InsetMoonRadius = 24;

    // How the dots come onto the picture: the window's trail layer lays them
    // with the ground, and then only those over the bodies and the logo need
    // drawing again; a picture of shapes draws each dot once, after the
    // bodies and the logo.
    enum class Dots { WithTheGround, AfterTheBodies };

    // The region in logical pixels, on a device of the given pixel ratio,
    // with the painter clipped to it. ground(rect) paints the ground (with
    // every dot on it, Dots::WithTheGround), dots(rect) the dots above what
    // is there; each rectangle lies within one of the region's. The overlay,
    // if any, comes last, for a picture of overlayDpr.
    template<typename Ground, typename DotsOver>
    void paint(QPainter &p, const QRegion &region, const Bodies &bodies, qreal dpr, Ground ground, Dots how,
               DotsOver dots, const Overlay &overlay, qreal overlayDpr) const
    {
        // A frame's damage comes as many small rectangles: the ground is laid
        // rectangle by rectangle, each body and the logo once, clipped.
        for (const QRect &rect : region)
            ground(rect);
        paintBodies(p, region, bodies, dpr);
        const bool logo = paintLogo(p, region, dpr);
        for (const QRect &rect : region) {
            if (how == Dots::AfterTheBodies) {
                dots(rect);
                continue;
            }
            for (const selvaro::Body &b : bodies)
                if (b.Visible && rect.intersects(rectOf(b)))
                    dots(rect & rectOf(b));
            if (logo && rect.intersects(logoGeometry_))
                dots(rect & logoGeometry_);
        }
        paintLesson(p, region);
        if (overlay)
            overlay(p, region, overlayDpr);
    }

private:
    void paintBodies(QPainter &p, const QRegion &region, const Bodies &bodies, qreal dpr) const;
    bool paintLogo(QPainter &p, const QRegion &region, qreal dpr) const;
    const QImage &sprite(const selvaro::Body &body, qreal dpr, QPointF phase, std::optional<double> light) const;
    void paintLesson(QPainter &p, const QRegion &region) const;

    // A body's picture on a transparent ground, made once for each size,
    // colour, pixel ratio and offset within a device pixel: drawing an
    // ellipse costs some 40,000 instructions, copying it a few hundred.
    struct Sprite {
        int width;
        int height;
        selvaro::TColor color;
        qreal dpr;
        QPointF phase;
        std::optional<double> light;
        int outline;
        QImage image;
    };
    mutable std::vector<Sprite> sprites_;
    int outline_ = 1;

    QRect logoGeometry_;
    QString logoPath_;
    QPixmap logo_;
    QPixmap logo2x_;
    Lesson lesson_;
};

#endif
