// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_SCENEPAINTER_H
#define SELVARO_UI_SCENEPAINTER_H

#include "Body.h"

#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QRegion>
#include <QString>

#include <array>

// Draws the client area's picture in its stacking order, for the window and
// for the copied, saved and printed picture alike: the ground with the trail
// dots, the Earth, the Sun and the Moon, each with its outline, the logo, and
// the dots again over the bodies and the logo, which lie below them.
class ScenePainter {
public:
    using Bodies = std::array<selvaro::Body, 3>;

    QRect logoGeometry() const { return logoGeometry_; }
    void setLogoGeometry(const QRect &geometry);
    QString logoPath() const { return logoPath_; }
    // Pixels of exactly the bottom-left pixel's colour let the ground show
    // through. A picture of twice the size beside it, "name@2x.png", serves
    // screens with more pixels, at the same logical size.
    void setLogoPath(const QString &path);

    static QRect rectOf(const selvaro::Body &body) { return {body.Left, body.Top, body.Width, body.Height}; }

    // The region in logical pixels, on a device of the given pixel ratio,
    // with the painter clipped to it. ground(rect) paints the ground with
    // every dot on it, dotsOver(rect) only the dots, above what is there.
    template<typename Ground, typename DotsOver>
    void paint(QPainter &p, const QRegion &region, const Bodies &bodies, qreal dpr, Ground ground,
               DotsOver dotsOver) const
    {
        // A frame's damage comes as many small rectangles: the ground is laid
        // rectangle by rectangle, each body and the logo once, clipped.
        for (const QRect &rect : region)
            ground(rect);
        paintBodies(p, region, bodies);
        const bool logo = paintLogo(p, region, dpr);
        for (const selvaro::Body &b : bodies)
            if (b.Visible)
                dotsOver((region & rectOf(b)).boundingRect());
        if (logo)
            dotsOver((region & logoGeometry_).boundingRect());
    }

private:
    static void paintBodies(QPainter &p, const QRegion &region, const Bodies &bodies);
    bool paintLogo(QPainter &p, const QRegion &region, qreal dpr) const;

    QRect logoGeometry_;
    QString logoPath_;
    QPixmap logo_;
    QPixmap logo2x_;
};

#endif
