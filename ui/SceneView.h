// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_SCENEVIEW_H
#define SELVARO_UI_SCENEVIEW_H

#include "TrailLayer.h"

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <cstddef>

namespace selvaro {
class Scene;
struct Body;
struct TrailDot;
} // namespace selvaro

class QStatusBar;

// The window's client area. It paints the bodies, the logo and the trail dots,
// in that order, below its child controls. The dots are drawn once, when they
// are made, into a cached layer, so a paint costs the same with ten dots as
// with ten million. It keeps its status bar docked at its bottom edge, and
// asks for the extent of its controls as its minimum size, so a scroll area
// around it shows scroll bars when the window is smaller than that.
class SceneView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QRect image1Geometry READ image1Geometry WRITE setImage1Geometry)
    Q_PROPERTY(QString image1Picture READ image1Picture WRITE setImage1Picture)

public:
    explicit SceneView(QWidget *parent = nullptr);

    void setScene(const selvaro::Scene *scene);

    QRect image1Geometry() const { return image1Geometry_; }
    void setImage1Geometry(const QRect &geometry);
    QString image1Picture() const { return image1Picture_; }
    void setImage1Picture(const QString &path);

    // After a layout: everything may have moved.
    void sceneLaidOut();
    // After a reset: the trails are gone as well.
    void sceneReset();
    // After one step, given where the Earth and the Moon were and how long
    // the trails were before it.
    void sceneStepped(const QRect &oldErde, const QRect &oldMond, std::size_t erdDotsBefore,
                      std::size_t mondDotsBefore);

    // The farthest right and bottom edge of the visible undocked controls,
    // bodies, logo and dots, plus the status bar's height.
    QSize extent() const;

    static QRect rectOf(const selvaro::Body &body);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void paintScene(QPainter &painter, const QRect &rect) const;
    void ensureLayer();
    void clearLayer();
    // What a step has already asked to be repainted.
    using Damage = std::array<QRect, 2>;
    void drawDots(std::size_t erdFrom, std::size_t mondFrom, const Damage &damage = {});
    void drawDot(const selvaro::TrailDot &dot, const Damage &damage);
    void updateControlsExtent();
    void updateExtent();
    QStatusBar *statusBar() const;

    const selvaro::Scene *scene_ = nullptr;
    QRect image1Geometry_;
    QString image1Picture_;
    QPixmap image1_;
    QPixmap image1x2_;
    bool image1x2Loaded_ = false;

    TrailLayer layer_;
    QRect dotBounds_;
    std::size_t erdDrawn_ = 0;
    std::size_t mondDrawn_ = 0;
    QSize extent_;
    QRect controlsExtent_;
    int statusBarHeight_ = 0;
};

#endif
