// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_SCENEVIEW_H
#define SELVARO_UI_SCENEVIEW_H

#include "ColourScheme.h"
#include "FramePacer.h"
#include "ScenePainter.h"
#include "TrailLayer.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace selvaro {
class Scene;
} // namespace selvaro

class ClientAreaLayout;
class QTouchEvent;

// The window's client area. It follows the scene, as it was last told of it:
// after a layout, a reset or a step it works out from the bodies' last places
// what has changed, and its frame pacer repaints that at the display's pace.
// The dots are drawn once, when they are made, into the trail layer, so a
// paint costs the same with ten dots as with ten million. Its child controls
// lie above the picture; its layout docks the status bar and sets the extent.
class SceneView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QRect image1Geometry READ image1Geometry WRITE setImage1Geometry)
    Q_PROPERTY(QString image1Picture READ image1Picture WRITE setImage1Picture)

public:
    explicit SceneView(QWidget *parent = nullptr);

    void setScene(const selvaro::Scene *scene);
    // The scene shown, and its bodies as last painted.
    const selvaro::Scene *scene() const { return scene_; }
    const ScenePainter::Bodies &bodies() const { return bodies_; }
    const ScenePainter &painter() const { return painter_; }
    // What the lesson adds to the picture; told where it changed
    // (overlayChanged), the view repaints that.
    void setLesson(const ScenePainter::Lesson &lesson) { painter_.setLesson(lesson); }
    const FramePacer &pacer() const { return *pacer_; }
    FramePacer &pacer() { return *pacer_; }
    const TrailLayer &trails() const { return layer_; }
    TrailLayer &trails() { return layer_; }

    QRect image1Geometry() const { return painter_.logoGeometry(); }
    void setImage1Geometry(const QRect &geometry);
    QString image1Picture() const { return painter_.logoPath(); }
    void setImage1Picture(const QString &path);

    // The picture's scale on the window, 1 by default: the scene keeps its
    // logical pixels, and at zoom z its picture is that at pixel ratio z.
    qreal zoom() const { return zoom_; }
    void setZoom(qreal zoom);
    // The zoom steps, smallest first; 1 is the picture as it is. zoomBy()
    // goes that many steps up or down from the step at or below the zoom.
    static const QList<qreal> &zooms();
    void zoomBy(int steps);

    // The board mode's factor, 1 by default, by which the whole window is
    // scaled: the picture with it, on top of the zoom.
    qreal boardFactor() const { return board_; }
    void setBoardFactor(qreal factor);
    // Logical pixels of the window for one of the scene's.
    qreal scale() const { return zoom_ * board_; }

    // Where the scene's picture lies on the client area: the widget's pixel
    // of the scene's (0, 0). Centred, the scene's centre (the middle of the
    // part it was laid out for) lies in the middle of the visible part above
    // the status bar; not centred, the picture starts at the corner, as it
    // always has. The pan, as two fingers moved it, comes on top.
    QPoint offset() const { return offset_; }
    void setCentred(bool centred);
    bool centred() const { return centred_ || scale() != 1.0; }
    void setPictureCentre(const QPointF &centre);
    // The part of the scene that the scroll area shows, in its pixels.
    QRect visibleScene() const;
    QPoint pan() const { return pan_; }
    void setPan(const QPoint &pan);

    // "Sonne", "Erde", "Mond" beside the visible bodies, over the trails.
    bool labelsShown() const { return labels_; }
    void setLabelsShown(bool shown);
    // Where a body's label lies, in the scene's pixels.
    static QRect labelRect(const selvaro::Body &body, const QString &text);
    static QString labelText(int body);
    // The pale backing and the text apart too, for the web page, which
    // blends each in turn as the window's painter does.
    enum class LabelParts { Backing = 1, Text = 2, Both = 3 };
    static void paintLabels(QPainter &p, const ScenePainter::Bodies &bodies, LabelParts parts = LabelParts::Both);

    selvaro::ColourScheme colourScheme() const { return scheme_; }
    void setColourScheme(selvaro::ColourScheme scheme);
    QColor groundColor() const;
    // The bodies as the scheme paints them.
    ScenePainter::Bodies shownBodies() const;

    // Painted over the picture, in the scene's logical pixels, over the
    // region given; none by default. What it paints is its own: told where
    // it changed, the view repaints that with the next frame. A picture taken
    // away keeps the copy that copy() makes of it as it is at that moment,
    // while the window's goes on changing.
    using Overlay = ScenePainter::Overlay;
    void setOverlay(Overlay overlay, std::function<Overlay()> copy);
    void overlayChanged(const QRect &rect);
    Overlay overlayNow() const;

    // What makes the scene's due steps before a change, run before the zoom
    // changes and before a picture is taken: see TForm1::catchUp().
    void setCatchUp(std::function<void()> catchUp);
    void catchUp() const;

    // After a layout: everything may have moved.
    void sceneLaidOut();
    // After a reset: the trails are gone as well.
    void sceneReset();
    // After one or more steps.
    void sceneStepped();
    // Around the steps of one wake of the animation timer: the frame waits
    // for the wake's end, where the view learns of all its steps at once.
    void wakeBegins();
    void wakeEnds();
    // The display's refresh rate, which paces the animation timer's wakes.
    qreal frameRate() const;

    // The farthest right and bottom edge of the visible undocked controls,
    // bodies, logo and dots, plus the status bar's height; zoomed out, the
    // bodies, logo and dots where the smaller picture has them.
    QSize extent() const;

    static QRect rectOf(const selvaro::Body &body) { return ScenePainter::rectOf(body); }

signals:
    void zoomChanged(qreal zoom);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void childEvent(QChildEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void updateExtent();
    void updateOffset();
    void scaleChanged();
    bool touch(QTouchEvent *event);
    void longPress();
    QRegion labelDamage(const selvaro::Body &body, std::size_t index) const;
    // From the scene's logical pixels to the widget's, and back.
    QRect zoomed(const QRect &rect) const;
    QRegion unzoomed(const QRegion &region) const;
    // Paints through paint(painter, raster) straight into the window's
    // pixels at the zoom's ratio, the picture moved by shift device pixels,
    // within one rectangle of the client area; false where they cannot be
    // had so.
    template<typename Paint>
    bool paintZoomed(const TrailLayer::Raster &window, const QPoint &shift, const QRect &rect, Paint paint);

    const selvaro::Scene *scene_ = nullptr;
    ScenePainter painter_;
    ScenePainter::Bodies bodies_{};
    TrailLayer layer_;
    FramePacer *pacer_;
    ClientAreaLayout *layout_;
    qreal zoom_ = 1.0;
    qreal board_ = 1.0;
    bool centred_ = false;
    QPointF centre_;
    QPoint pan_;
    QPoint offset_;
    bool labels_ = false;
    selvaro::ColourScheme scheme_ = selvaro::ColourScheme::Screen;
    // A finger held still on the picture opens its menu, as the right
    // button does; two fingers spread or pinch the zoom by its steps and
    // move the picture.
    QTimer longPress_;
    QPointF pressedAt_;
    qreal pinchFrom_ = 0;
    QPointF twoFingersAt_;
    // The window's pixels under the client area as a picture of the zoom's
    // ratio, kept while they stay where they are.
    QImage zoomedView_;
    Overlay overlay_;
    std::function<Overlay()> overlayCopy_;
    std::function<void()> catchUp_;
};

#endif
