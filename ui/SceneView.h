// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_SCENEVIEW_H
#define SELVARO_UI_SCENEVIEW_H

#include "TrailLayer.h"

#include <QElapsedTimer>
#include <QPixmap>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

namespace selvaro {
class Scene;
struct Body;
struct TrailDot;
} // namespace selvaro

class QStatusBar;

// The window's client area. It paints the bodies, the logo and the trail dots,
// in that order, below its child controls. It follows the scene: told that
// the scene was laid out, reset or stepped, it works out from what it last
// painted what has changed. The dots are drawn once, when they are made, into
// a cached layer, so a paint costs the same with ten dots as with ten million,
// and the screen is asked to repaint at most once a display frame, however
// fast the steps come. It keeps its status bar docked at its bottom edge, and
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
    // After one or more steps.
    void sceneStepped();

    // How many times a second the screen is asked to repaint at most.
    qreal frameRate() const;
    // Paints now whatever the steps since the last frame have changed.
    void flushDamage();
    // Whether changes wait for the next frame.
    bool framePending() const { return frame_.isActive() || !damage_.empty(); }

    // The farthest right and bottom edge of the visible undocked controls,
    // bodies, logo and dots, plus the status bar's height.
    QSize extent() const;

    static QRect rectOf(const selvaro::Body &body);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void paintScene(QPainter &painter, const QRegion &region) const;
    void redrawLayer(qreal dpr);
    void drawNewDots();
    void rememberBodies();
    void addDamage(const QRect &rect);
    void scheduleFrame();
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
    // The scene as last painted: where each body was, in painting order,
    // and how many dots had been made.
    std::array<QRect, 3> bodies_;
    std::uint64_t dotsDrawn_ = 0;
    // What the steps since the last frame have changed, and when that was.
    std::vector<QRect> damage_;
    QTimer frame_;
    QElapsedTimer sinceFrame_;
    QSize extent_;
    QRect controlsExtent_;
    int statusBarHeight_ = 0;
};

#endif
