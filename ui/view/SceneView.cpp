// SPDX-License-Identifier: GPL-3.0-or-later
#include "SceneView.h"

#include "ClientAreaLayout.h"
#include "Color.h"
#include "Scene.h"

#include <QApplication>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QStatusBar>
#include <QStyleHints>
#include <QTouchEvent>

#include <algorithm>
#include <cmath>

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
    setAttribute(Qt::WA_AcceptTouchEvents);
    longPress_.setSingleShot(true);
    longPress_.setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    connect(&longPress_, &QTimer::timeout, this, &SceneView::longPress);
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

const QList<qreal> &SceneView::zooms()
{
    // Quarters and halves, so that a zoomed pixel edge falls on a device
    // pixel's as often as it can.
    static const QList<qreal> steps{0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 2.5, 3.0, 4.0};
    return steps;
}

void SceneView::zoomBy(int steps)
{
    const QList<qreal> &all = zooms();
    qsizetype at = 0;
    while (at + 1 < all.size() && all[at + 1] <= zoom_)
        ++at;
    setZoom(all[std::clamp<qsizetype>(at + steps, 0, all.size() - 1)]);
}

void SceneView::setZoom(qreal zoom)
{
    if (zoom == zoom_)
        return;
    catchUp();
    zoom_ = zoom;
    scaleChanged();
    emit zoomChanged(zoom_);
}

void SceneView::setBoardFactor(qreal factor)
{
    if (factor == board_)
        return;
    catchUp();
    board_ = factor;
    scaleChanged();
}

void SceneView::scaleChanged()
{
    updateOffset();
    updateExtent();
    pacer_->clear();
    update();
}

void SceneView::setCentred(bool centred)
{
    if (centred == centred_)
        return;
    centred_ = centred;
    updateExtent();
    updateOffset();
}

void SceneView::setPictureCentre(const QPointF &centre)
{
    centre_ = centre;
    updateOffset();
}

void SceneView::setPan(const QPoint &pan)
{
    pan_ = pan;
    updateOffset();
}

// The visible part is the scroll area's viewport, less the status bar docked
// at the bottom. Whole pixels, so that the picture's own stay on the
// device's at a pixel ratio of 1.
void SceneView::updateOffset()
{
    QPoint offset = pan_;
    if (centred()) {
        const QRect visible = parentWidget() ? QRect(-pos(), parentWidget()->size()) : rect();
        const auto *bar = findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly);
        const QPointF middle(visible.x() + visible.width() / 2.0,
                             visible.y() + (visible.height() - (bar ? bar->height() : 0)) / 2.0);
        offset += (middle - centre_ * scale()).toPoint();
    }
    if (offset == offset_)
        return;
    offset_ = offset;
    pacer_->clear();
    update();
}

QRect SceneView::visibleScene() const
{
    const QRect visible = parentWidget() ? QRect(-pos(), parentWidget()->size()) : rect();
    return unzoomed(visible).boundingRect();
}

void SceneView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateOffset();
}

void SceneView::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    updateOffset();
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
    if ((scale() == 1.0 && offset_.isNull()) || rect.isNull())
        return rect;
    const qreal s = scale();
    return QRectF(QPointF(rect.topLeft()) * s + offset_, QSizeF(rect.size()) * s).toAlignedRect();
}

QRegion SceneView::unzoomed(const QRegion &region) const
{
    if (scale() == 1.0 && offset_.isNull())
        return region;
    const qreal s = scale();
    QRegion scene;
    for (const QRect &r : region)
        scene |= QRectF(QPointF(r.topLeft() - offset_) / s, QSizeF(r.size()) / s).toAlignedRect();
    return scene;
}

void SceneView::setLabelsShown(bool shown)
{
    if (shown == labels_)
        return;
    labels_ = shown;
    for (std::size_t i = 0; i < bodies_.size(); ++i)
        if (bodies_[i].Visible)
            update(labelDamage(bodies_[i], i));
}

QString SceneView::labelText(int body)
{
    switch (body) {
    case 0:
        return tr("Erde");
    case 1:
        return tr("Sonne");
    default:
        return tr("Mond");
    }
}

namespace {

QFont labelFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    font.setBold(true);
    return font;
}

} // namespace

// To the right of the body, a little apart, its middle at the body's.
QRect SceneView::labelRect(const Body &body, const QString &text)
{
    const QFontMetrics metrics(labelFont());
    const QSize size(metrics.horizontalAdvance(text) + 4, metrics.height());
    return QRect(QPoint(body.Left + body.Width + 3, body.Top + body.Height / 2 - size.height() / 2), size);
}

// Black on a pale backing, so a label reads over the dots and the other
// bodies alike.
void SceneView::paintLabels(QPainter &p, const ScenePainter::Bodies &bodies, LabelParts parts)
{
    p.save();
    p.setFont(labelFont());
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        if (!bodies[i].Visible)
            continue;
        const QString text = labelText(int(i));
        const QRect r = labelRect(bodies[i], text);
        if (int(parts) & int(LabelParts::Backing))
            p.fillRect(r, QColor(255, 255, 255, 190));
        p.setPen(Qt::black);
        if (int(parts) & int(LabelParts::Text))
            p.drawText(r, Qt::AlignCenter, text);
    }
    p.restore();
}

QRegion SceneView::labelDamage(const Body &body, std::size_t index) const
{
    return zoomed(labelRect(body, labelText(int(index))));
}

void SceneView::setColourScheme(selvaro::ColourScheme scheme)
{
    if (scheme == scheme_)
        return;
    catchUp();
    scheme_ = scheme;
    const selvaro::SchemeColours colours = selvaro::coloursOf(scheme);
    painter_.setOutline(colours.outline);
    layer_.setGroundColor(groundColor());
    // The panels hide what lies below them in the ground's colour.
    QPalette ground = palette();
    ground.setColor(QPalette::Window, groundColor());
    setPalette(ground);
    layer_.reset(devicePixelRatioF() * scale());
    if (scene_)
        layer_.follow(scene_->SpurPunkte(), [](const QRect &) {});
    pacer_->clear();
    update();
}

QColor SceneView::groundColor() const { return selvaro::toQColor(selvaro::coloursOf(scheme_).ground); }

ScenePainter::Bodies SceneView::shownBodies() const
{
    ScenePainter::Bodies shown = bodies_;
    for (Body &b : shown)
        b.BrushColor = selvaro::fillOf(scheme_, b.BrushColor);
    return shown;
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
    layer_.reset(devicePixelRatioF() * scale());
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
            if (was != is) {
                pacer_->addMove(i, zoomed(was), zoomed(is));
                if (labels_) {
                    for (const QRect &r : labelDamage(bodies_[i], i) | labelDamage(now, i))
                        pacer_->addDamage(r);
                }
            }
            bodies_[i] = now;
        }
    }
    // At a ratio that is not whole a dot's device pixels, rounded as the
    // trail layer draws them, may reach one past its box: at 125 % the
    // Moon's dot at 210,55 covered device pixels 263 to 270, its box 262 to
    // 269. The box of all of a frame's dots hid it.
    const qreal dpr = devicePixelRatioF() * scale();
    const int reach = dpr == std::floor(dpr) ? 0 : 1;
    layer_.follow(scene_->SpurPunkte(),
                  [this, reach](const QRect &dot) { pacer_->addDamage(zoomed(dot.adjusted(0, 0, reach, reach))); });
    updateExtent();
    pacer_->scheduleFrame();
}

void SceneView::paintEvent(QPaintEvent *event)
{
    pacer_->painted();
    QPainter p(this);
    // A picture taken at another pixel ratio gets its dots straight from the
    // store; moved to a screen with another ratio, the whole picture is
    // painted anew. Zoomed, the picture is the scene's at the pixel ratio
    // times the zoom, drawn in the scene's logical pixels.
    const qreal deviceDpr = p.paintEngine()->paintDevice()->devicePixelRatioF();
    const qreal s = scale();
    const qreal dpr = deviceDpr * s;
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
    const ScenePainter::Bodies shown = scheme_ == selvaro::ColourScheme::Screen ? bodies_ : shownBodies();
    // At a ratio that is not whole a body's outline may reach a device
    // pixel past its box (at 3.75, a screen at 1.5 zoomed to 250 %, the dot
    // there lay under it): the dots over a body are laid a pixel wider.
    const auto paintScene = [&](QPainter &on, const TrailLayer::Raster *pixels, const QRegion &region) {
        painter_.paint(
            on, region, shown, dpr, [&](const QRect &rect) { layer_.paintGround(on, rect, dpr, dots, pixels); },
            ScenePainter::Dots::WithTheGround,
            [&](const QRect &rect) {
                layer_.paintDots(on, dpr == 1.0 ? rect : rect.adjusted(-1, -1, 1, 1), dpr, dots, pixels);
            },
            Overlay(), dpr);
    };
    // The window's pixels, before the painter moves and scales.
    const std::optional<TrailLayer::Raster> window = TrailLayer::rasterOf(p);
    const auto moveAndScale = [&] {
        p.translate(offset_);
        p.scale(s, s);
    };
    const QPointF shift = QPointF(offset_) * deviceDpr;
    // Below 1, Qt's painter draws no pixel ratios: zoomed out that far, the
    // painter scales.
    const bool direct = s != 1.0 && dpr > 1.0 && window && window->dpr == deviceDpr && layer_.devicePixelRatio() == dpr
        && shift == shift.toPoint();
    // Each rectangle of the damage is painted under a clip of its own: under
    // a clip of several, Qt's painter blends each body's picture span by
    // span and sets up the clip's spans for the whole window first
    // (measured with callgrind at 100 ms: a wake took 70,000 instructions
    // under one clip, 59,000 so).
    for (const QRect &rect : event->region()) {
        const QRegion part = unzoomed(QRegion(rect));
        if (direct && paintZoomed(*window, shift.toPoint(), rect, [&](QPainter &on, const TrailLayer::Raster *pixels) {
                paintScene(on, pixels, part);
            }))
            continue;
        p.resetTransform();
        p.setClipRect(rect);
        moveAndScale();
        const std::optional<TrailLayer::Raster> raster
            = dpr == 1.0 && layer_.devicePixelRatio() == 1.0 ? TrailLayer::rasterOf(p) : std::nullopt;
        paintScene(p, raster ? &*raster : nullptr, part);
    }
    if (overlay_ || labels_) {
        p.resetTransform();
        p.setClipRegion(event->region());
        moveAndScale();
        if (overlay_)
            overlay_(p, unzoomed(event->region()), dpr);
        if (labels_)
            paintLabels(p, shown);
    }
}

// Zoomed, the window's own pixels under the client area are painted as a
// picture of the zoom's ratio, which they are: the bodies are their pictures
// at that ratio and the tiles its device pixels, both copied as they are at
// 100 %. Through the painter, scaled, the bodies were ellipses drawn anew
// and every part of a tile a scaled copy (measured at 400 %, full screen on
// 3840x2160: half the program's time went to the painter). One rectangle
// of the damage (the client area's logical pixels) at a time.
template<typename Paint>
bool SceneView::paintZoomed(const TrailLayer::Raster &window, const QPoint &shift, const QRect &rect, Paint paint)
{
    const QPoint at = window.offset;
    if (at.x() < 0 || at.y() < 0 || at.x() >= window.size.width() || at.y() >= window.size.height())
        return false;
    const QSize size = window.size - QSize(at.x(), at.y());
    uchar *bits = window.bits + at.y() * window.stride + at.x() * 4;
    const qreal dpr = window.dpr * scale();
    if (zoomedView_.constBits() != bits || zoomedView_.size() != size || zoomedView_.bytesPerLine() != window.stride
        || zoomedView_.format() != window.format || zoomedView_.devicePixelRatio() != dpr) {
        zoomedView_ = QImage(bits, size.width(), size.height(), window.stride, window.format);
        zoomedView_.setDevicePixelRatio(dpr);
    }
    // The rectangle's device pixels, within what the window's painter may
    // paint.
    const QRect device = QTransform::fromScale(window.dpr, window.dpr).mapRect(QRectF(rect)).toAlignedRect();
    QRegion clip;
    for (const QRect &r : window.clip)
        clip += r.translated(-at) & device;
    QPaintEngine *engine = zoomedView_.paintEngine();
    if (!engine)
        return false;
    if (clip.isEmpty())
        return true;
    engine->setSystemClip(clip);
    {
        QPainter on(&zoomedView_);
        // Centred or moved by the board, by whole device pixels.
        on.translate(QPointF(shift) / dpr);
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
// the scene out for the part that it shows. Centred, in full screen or at
// any zoom but 1, the picture is cut at the window's edges alike and sizes
// nothing: only the panels and the status bar do, so they stay in view.
void SceneView::updateExtent()
{
    if (centred()) {
        layout_->setSceneExtent(QRect());
        return;
    }
    QRect scene = painter_.logoGeometry() | layer_.bounds();
    if (scene_)
        for (const Body &b : bodies_)
            if (b.Visible)
                scene |= rectOf(b);
    layout_->setSceneExtent(scene);
}

void SceneView::wakeBegins() { pacer_->hold(); }

void SceneView::wakeEnds()
{
    sceneStepped();
    pacer_->release();
}

qreal SceneView::frameRate() const { return pacer_->frameRate(); }

bool SceneView::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return touch(static_cast<QTouchEvent *>(event));
    default:
        return QWidget::event(event);
    }
}

// A touch that begins on a panel's control is left to it, which takes it as
// a click; on the picture, one finger held still opens the picture's menu and
// two fingers zoom and move the picture.
bool SceneView::touch(QTouchEvent *event)
{
    const QList<QEventPoint> &points = event->points();
    if (event->type() == QEvent::TouchBegin && (points.isEmpty() || childAt(points.first().position().toPoint()))) {
        event->ignore();
        return false;
    }
    if (event->type() == QEvent::TouchEnd || event->type() == QEvent::TouchCancel) {
        longPress_.stop();
        pinchFrom_ = 0;
        event->accept();
        return true;
    }
    if (points.size() == 1) {
        const QEventPoint &point = points.first();
        if (event->type() == QEvent::TouchBegin) {
            pressedAt_ = point.position();
            longPress_.start();
        } else if (QLineF(point.position(), pressedAt_).length() > QApplication::startDragDistance()) {
            longPress_.stop();
        }
    } else if (points.size() >= 2) {
        longPress_.stop();
        const QPointF a = points[0].position();
        const QPointF b = points[1].position();
        const qreal distance = QLineF(a, b).length();
        const QPointF middle = (a + b) / 2;
        if (pinchFrom_ <= 0) {
            pinchFrom_ = distance;
            twoFingersAt_ = middle;
        } else {
            // A step each time the fingers have spread or closed by a
            // quarter since the last one.
            if (distance >= pinchFrom_ * 1.25) {
                zoomBy(1);
                pinchFrom_ = distance;
            } else if (distance <= pinchFrom_ * 0.8) {
                zoomBy(-1);
                pinchFrom_ = distance;
            }
            const QPoint moved = (middle - twoFingersAt_).toPoint();
            if (!moved.isNull()) {
                twoFingersAt_ += QPointF(moved);
                setPan(pan_ + moved);
            }
        }
    }
    event->accept();
    return true;
}

void SceneView::longPress()
{
    const QPoint at = pressedAt_.toPoint();
    QContextMenuEvent menu(QContextMenuEvent::Other, at, mapToGlobal(at));
    QApplication::sendEvent(this, &menu);
}
