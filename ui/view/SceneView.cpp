// SPDX-License-Identifier: GPL-3.0-or-later
#include "SceneView.h"

#include "ClientAreaLayout.h"
#include "Color.h"
#include "Scene.h"

#include <QChildEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

using selvaro::Body;

SceneView::SceneView(QWidget *parent)
    : QWidget(parent),
      layer_(selvaro::toQColor(selvaro::clCream)),
      pacer_(new FramePacer(this)),
      layout_(new ClientAreaLayout(this))
{
    // The paint covers every exposed pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SceneView::setScene(const selvaro::Scene *scene) { scene_ = scene; }

// The form's controls made on the client area are its layout's.
void SceneView::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    if (event->added() && event->child()->isWidgetType())
        layout_->addWidget(static_cast<QWidget *>(event->child()));
}

void SceneView::setImage1Geometry(const QRect &geometry)
{
    update(zoomed(painter_.logoGeometry()));
    painter_.setLogoGeometry(geometry);
    update(zoomed(geometry));
    updateExtent();
}

void SceneView::setImage1Picture(const QString &path)
{
    painter_.setLogoPath(path);
    update(zoomed(painter_.logoGeometry()));
}

void SceneView::setCatchUp(std::function<void()> catchUp) { catchUp_ = std::move(catchUp); }

void SceneView::catchUp() const
{
    if (catchUp_)
        catchUp_();
}

void SceneView::setZoom(qreal zoom)
{
    if (zoom == zoom_)
        return;
    catchUp();
    zoom_ = zoom;
    updateExtent();
    pacer_->clear();
    update();
}

void SceneView::setOverlay(Overlay overlay, std::function<Overlay()> copy)
{
    overlay_ = std::move(overlay);
    overlayCopy_ = std::move(copy);
    update();
}

SceneView::Overlay SceneView::overlayNow() const { return overlay_ && overlayCopy_ ? overlayCopy_() : Overlay(); }

void SceneView::overlayChanged(const QRect &rect)
{
    pacer_->addDamage(zoomed(rect));
    pacer_->scheduleFrame();
}

QRect SceneView::zoomed(const QRect &rect) const
{
    if (zoom_ == 1.0 || rect.isNull())
        return rect;
    return QRectF(QPointF(rect.topLeft()) * zoom_, QSizeF(rect.size()) * zoom_).toAlignedRect();
}

QRegion SceneView::unzoomed(const QRegion &region) const
{
    if (zoom_ == 1.0)
        return region;
    QRegion scene;
    for (const QRect &r : region)
        scene |= QRectF(QPointF(r.topLeft()) / zoom_, QSizeF(r.size()) / zoom_).toAlignedRect();
    return scene;
}

void SceneView::sceneLaidOut()
{
    if (scene_) {
        const auto bodies = scene_->Bodies();
        for (std::size_t i = 0; i < bodies.size(); ++i)
            bodies_[i] = *bodies[i];
    }
    layout_->invalidate();
    updateExtent();
    pacer_->clear();
    update();
}

void SceneView::sceneReset()
{
    layer_.reset(devicePixelRatioF() * zoom_);
    if (scene_)
        layer_.follow(scene_->SpurPunkte(), [](const QRect &) {});
    sceneLaidOut();
}

void SceneView::sceneStepped()
{
    const auto bodies = scene_->Bodies();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const Body &now = *bodies[i];
        if (now != bodies_[i]) {
            const QRect was = bodies_[i].Visible ? rectOf(bodies_[i]) : QRect();
            const QRect is = now.Visible ? rectOf(now) : QRect();
            if (was != is)
                pacer_->addMove(i, zoomed(was), zoomed(is));
            bodies_[i] = now;
        }
    }
    // At a ratio that is not whole a dot's device pixels, rounded as the
    // trail layer draws them, may reach one past its box: at 125 % the
    // Moon's dot at 210,55 covered device pixels 263 to 270, its box 262 to
    // 269. The box of all of a frame's dots hid it.
    const qreal dpr = devicePixelRatioF() * zoom_;
    const int reach = dpr == std::floor(dpr) ? 0 : 1;
    layer_.follow(scene_->SpurPunkte(),
                  [this, reach](const QRect &dot) { pacer_->addDamage(zoomed(dot.adjusted(0, 0, reach, reach))); });
    updateExtent();
    pacer_->scheduleFrame();
}

void SceneView::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    // A picture taken at another pixel ratio gets its dots straight from the
    // store; moved to a screen with another ratio, the whole picture is
    // painted anew. Zoomed, the picture is the scene's at the pixel ratio
    // times the zoom, drawn in the scene's logical pixels.
    const qreal deviceDpr = p.paintEngine()->paintDevice()->devicePixelRatioF();
    const qreal dpr = deviceDpr * zoom_;
    static const selvaro::TrailStore none;
    const selvaro::TrailStore &dots = scene_ ? scene_->SpurPunkte() : none;
    if (deviceDpr == devicePixelRatioF()) {
        const bool otherRatio = layer_.devicePixelRatio() != dpr;
        // The part of the client area that the scroll area shows.
        const QRect visible
            = unzoomed(parentWidget() ? QRect(-pos(), parentWidget()->size()) & rect() : rect()).boundingRect();
        layer_.setVisiblePart(visible, dpr, dots);
        if (otherRatio)
            update();
    }
    const QRegion region = unzoomed(event->region());
    // At a ratio that is not whole a body's outline may reach a device
    // pixel past its box (at 3.75, a screen at 1.5 zoomed to 250 %, the dot
    // there lay under it): the dots over a body are laid a pixel wider.
    const auto paintDots = [&](QPainter &on, const TrailLayer::Raster *pixels) {
        painter_.paint(
            on, region, bodies_, dpr, [&](const QRect &rect) { layer_.paintGround(on, rect, dpr, dots, pixels); },
            ScenePainter::Dots::WithTheGround,
            [&](const QRect &rect) {
                layer_.paintDots(on, dpr == 1.0 ? rect : rect.adjusted(-1, -1, 1, 1), dpr, dots, pixels);
            },
            Overlay(), dpr);
    };
    const std::optional<TrailLayer::Raster> raster = TrailLayer::rasterOf(p);
    // Below 1, Qt's painter draws no pixel ratios: zoomed out that far, the
    // painter scales.
    if (zoom_ != 1.0 && dpr > 1.0 && raster && raster->dpr == deviceDpr && layer_.devicePixelRatio() == dpr
        && paintZoomed(*raster, paintDots)) {
        if (overlay_) {
            p.setClipRegion(event->region());
            p.scale(zoom_, zoom_);
            overlay_(p, region, dpr);
        }
        return;
    }
    p.setClipRegion(event->region());
    p.scale(zoom_, zoom_);
    const bool direct = raster && raster->dpr == 1.0 && dpr == 1.0 && layer_.devicePixelRatio() == 1.0;
    paintDots(p, direct ? &*raster : nullptr);
    if (overlay_)
        overlay_(p, region, dpr);
}

// Zoomed, the window's own pixels under the client area are painted as a
// picture of the zoom's ratio, which they are: the bodies are their pictures
// at that ratio and the tiles its device pixels, both copied as they are at
// 100 %. Through the painter, scaled, the bodies were ellipses drawn anew
// and every part of a tile a scaled copy (measured at 400 %, full screen on
// 3840x2160: half the program's time went to the painter).
template<typename Paint>
bool SceneView::paintZoomed(const TrailLayer::Raster &window, Paint paint)
{
    const QPoint at = window.offset;
    if (at.x() < 0 || at.y() < 0 || at.x() >= window.size.width() || at.y() >= window.size.height())
        return false;
    const QSize size = window.size - QSize(at.x(), at.y());
    uchar *bits = window.bits + at.y() * window.stride + at.x() * 4;
    if (zoomedView_.constBits() != bits || zoomedView_.size() != size || zoomedView_.bytesPerLine() != window.stride
        || zoomedView_.format() != window.format || zoomedView_.devicePixelRatio() != window.dpr * zoom_) {
        zoomedView_ = QImage(bits, size.width(), size.height(), window.stride, window.format);
        zoomedView_.setDevicePixelRatio(window.dpr * zoom_);
    }
    QRegion clip;
    for (const QRect &r : window.clip)
        clip += r.translated(-at);
    QPaintEngine *engine = zoomedView_.paintEngine();
    if (!engine)
        return false;
    engine->setSystemClip(clip);
    {
        QPainter on(&zoomedView_);
        const std::optional<TrailLayer::Raster> pixels = TrailLayer::rasterOf(on);
        paint(on, pixels ? &*pixels : nullptr);
    }
    engine->setSystemClip(QRegion());
    return true;
}

QSize SceneView::extent() const { return layout_->minimumSize(); }

// A step adds only the bodies and the dots; the panels stand still. Zoomed
// in, the extent stays the scene's own: grown with the picture, it brought
// scroll bars at the first zoom step (the logo at 750,495 reaches past the
// window at 125 %), and the status bar, docked to the scrolled area, left
// the view. The zoomed picture is cut at the edge instead, and "neu" lays
// the scene out for the part that it shows. Zoomed out, the picture takes
// less room, and so does its extent, or a scene laid out for the larger
// part that the window then shows would bring scroll bars of its own.
void SceneView::updateExtent()
{
    QRect scene = painter_.logoGeometry() | layer_.bounds();
    if (scene_)
        for (const Body &b : bodies_)
            if (b.Visible)
                scene |= rectOf(b);
    layout_->setSceneExtent(zoom_ < 1.0 ? zoomed(scene) : scene);
}

void SceneView::wakeBegins() { pacer_->hold(); }

void SceneView::wakeEnds()
{
    sceneStepped();
    pacer_->release();
}

qreal SceneView::frameRate() const { return pacer_->frameRate(); }
