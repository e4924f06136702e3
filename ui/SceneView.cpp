// SPDX-License-Identifier: GPL-3.0-or-later
#include "SceneView.h"

#include "Color.h"
#include "Scene.h"

#include <QBitmap>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>

#include <algorithm>
#include <functional>
#include <numeric>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using selvaro::Body;
using selvaro::toQColor;
using selvaro::TrailDot;

namespace {

QRect dotRect(const TrailDot &d) { return QRect(d.Left, d.Top, TrailDot::Size, TrailDot::Size); }

} // namespace

SceneView::SceneView(QWidget *parent) : QWidget(parent), layer_(toQColor(selvaro::clCream))
{
    // The paint covers every exposed pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    frame_.setSingleShot(true);
    frame_.setTimerType(Qt::PreciseTimer);
    connect(&frame_, &QTimer::timeout, this, &SceneView::flushDamage);
}

void SceneView::setScene(const selvaro::Scene *scene) { scene_ = scene; }

void SceneView::setImage1Geometry(const QRect &geometry)
{
    update(image1Geometry_);
    image1Geometry_ = geometry;
    update(image1Geometry_);
    updateControlsExtent();
    updateExtent();
}

namespace {

// Pixels of exactly the bottom-left pixel's colour let the ground show
// through; near-white ones are drawn.
QPixmap transparentPicture(const QString &path)
{
    QPixmap picture(path);
    if (!picture.isNull()) {
        const QImage image = picture.toImage();
        const QColor ground = image.pixelColor(0, image.height() - 1);
        picture.setMask(picture.createMaskFromColor(ground, Qt::MaskInColor));
    }
    return picture;
}

} // namespace

void SceneView::setImage1Picture(const QString &path)
{
    image1Picture_ = path;
    image1_ = transparentPicture(path);
    // A picture of twice the size beside it, "name@2x.png", serves screens
    // with twice the pixels, at the same logical size.
    // It is read at the first paint that needs it.
    image1x2_ = QPixmap();
    image1x2Loaded_ = false;
    update(image1Geometry_);
}

QRect SceneView::rectOf(const Body &body) { return QRect(body.Left, body.Top, body.Width, body.Height); }

void SceneView::rememberBodies()
{
    const auto bodies = scene_->Bodies();
    for (std::size_t i = 0; i < bodies.size(); ++i)
        bodies_[i] = bodies[i]->Visible ? rectOf(*bodies[i]) : QRect();
}

void SceneView::sceneLaidOut()
{
    if (scene_)
        rememberBodies();
    updateControlsExtent();
    updateExtent();
    frame_.stop();
    damage_.clear();
    update();
}

void SceneView::sceneReset()
{
    [[maybe_unused]] const bool hadDots = !layer_.isEmpty();
    layer_.reset(devicePixelRatioF());
#ifdef __GLIBC__
    // The layer's tiles are small blocks, which the allocator keeps for the
    // next ones; after a long run in a large window, "neu" hands them back.
    if (hadDots)
        malloc_trim(0);
#endif
    dotBounds_ = QRect();
    dotsDrawn_ = 0;
    drawNewDots();
    sceneLaidOut();
}

void SceneView::sceneStepped()
{
    // A body moves a few pixels a step, so one rectangle holds where it was
    // and where it is.
    const auto bodies = scene_->Bodies();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const QRect now = bodies[i]->Visible ? rectOf(*bodies[i]) : QRect();
        if (now != bodies_[i]) {
            addDamage(bodies_[i] | now);
            bodies_[i] = now;
        }
    }
    drawNewDots();
    updateExtent();
    scheduleFrame();
}

void SceneView::addDamage(const QRect &rect)
{
    // A new dot mostly lies within its body's damage already. Steps made
    // faster than the event loop runs (a test, a busy machine) would gather
    // ever more rectangles: past a few dozen they are painted as one.
    if (std::none_of(damage_.begin(), damage_.end(), [&](const QRect &r) { return r.contains(rect); })) {
        damage_.push_back(rect);
        if (damage_.size() > 64) {
            const QRect all = std::accumulate(damage_.begin(), damage_.end(), QRect(), std::bit_or<QRect>());
            damage_.assign(1, all);
        }
    }
}

// Steps at 1 ms would otherwise ask for a thousand paints a second where the
// screen shows sixty: the damage is gathered and handed on once a frame. A
// step after a frame's rest is shown at once, so at slow speeds every step is.
void SceneView::scheduleFrame()
{
    if (frame_.isActive() || damage_.empty())
        return;
    const qint64 frameNs = qint64(1e9 / frameRate());
    const qint64 sinceNs = sinceFrame_.isValid() ? sinceFrame_.nsecsElapsed() : frameNs;
    if (sinceNs >= frameNs)
        flushDamage();
    else
        frame_.start(int((frameNs - sinceNs + 999999) / 1000000));
}

void SceneView::flushDamage()
{
    frame_.stop();
    // Rectangle by rectangle: Qt gathers them into one region for the next
    // paint, which is cheaper than merging them here a step at a time
    // (measured with callgrind: merging into a QRegion was four fifths of a
    // step's instructions).
    for (const QRect &r : damage_)
        update(r);
    damage_.clear();
    sinceFrame_.start();
}

qreal SceneView::frameRate() const
{
    const QScreen *s = screen();
    const qreal rate = s ? s->refreshRate() : 0;
    // Where the screen cannot tell, or tells nonsense, a common 60 Hz.
    return rate >= 20 && rate <= 1000 ? rate : 60;
}

// The dots made since the last were drawn. Drawing again any run of the
// newest dots in their order, as long as it holds every dot made since, gives
// the same picture as drawing everything afresh: the dots before the run lie
// below each dot in it, both before and now.
void SceneView::drawNewDots()
{
    if (!scene_)
        return;
    const selvaro::TrailStore &dots = scene_->SpurPunkte();
    const std::uint64_t made = dots.made();
    std::uint64_t fresh = made >= dotsDrawn_ ? made - dotsDrawn_ : made;
    dotsDrawn_ = made;
    if (fresh == 0)
        return;
    auto it = dots.end();
    if (fresh >= dots.size())
        it = dots.begin();
    else
        for (; fresh > 0; --fresh)
            --it;
    for (; it != dots.end(); ++it) {
        const QRect rect = dotRect(*it);
        dotBounds_ |= rect;
        layer_.drawDot(rect.topLeft(), TrailDot::Size, toQColor(it->Color));
        addDamage(rect);
    }
}

// The whole layer anew, every kept dot in its order: at a new pixel ratio.
void SceneView::redrawLayer(qreal dpr)
{
    layer_.reset(dpr);
    const selvaro::TrailStore &dots = scene_->SpurPunkte();
    for (const TrailDot &d : dots)
        layer_.drawDot(QPoint(d.Left, d.Top), TrailDot::Size, toQColor(d.Color));
    dotsDrawn_ = dots.made();
}

void SceneView::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    // The layer follows the pixel ratio of what it is painted on: moved to
    // a screen with another ratio, the whole picture is painted anew; a
    // picture taken at another ratio gets its own.
    const qreal dpr = p.paintEngine()->paintDevice()->devicePixelRatioF();
    if (layer_.devicePixelRatio() != dpr) {
        if (scene_)
            redrawLayer(dpr);
        if (dpr == devicePixelRatioF())
            update();
    }
    if (dpr > 1.0 && !image1x2Loaded_) {
        image1x2Loaded_ = true;
        const int dot = image1Picture_.lastIndexOf(u'.');
        image1x2_
            = transparentPicture((dot < 0 ? image1Picture_ : image1Picture_.left(dot)) + QStringLiteral("@2x.png"));
        if (!image1x2_.isNull())
            image1x2_.setDevicePixelRatio(2.0);
    }
    paintScene(p, event->region());
}

// The frames' damage comes as a region of many small rectangles: the ground
// is copied rectangle by rectangle, but each body, the logo and the dots over
// them are drawn once, clipped to the region, not once for every rectangle.
void SceneView::paintScene(QPainter &p, const QRegion &region) const
{
    p.setClipRegion(region);
    // The ground with the dots on it; the bodies and the logo come next,
    // and the dots over them last.
    for (const QRect &rect : region)
        layer_.paintGround(p, rect);

    if (scene_) {
        p.setPen(QPen(Qt::black, 1));
        for (const Body *b : scene_->Bodies()) {
            if (!b->Visible || !region.intersects(rectOf(*b)))
                continue;
            p.setBrush(toQColor(b->BrushColor));
            // The pen runs along the middle of the outermost pixels, so the
            // body covers exactly its Width x Height pixels at any pixel ratio.
            p.drawEllipse(QRectF(b->Left + 0.5, b->Top + 0.5, b->Width - 1, b->Height - 1));
        }
    }

    const QPixmap &picture = layer_.devicePixelRatio() > 1.0 && !image1x2_.isNull() ? image1x2_ : image1_;
    if (!picture.isNull() && region.intersects(image1Geometry_)) {
        // Unscaled: the picture's own size, cut to the control's box.
        const qreal dpr = picture.devicePixelRatio();
        p.drawPixmap(image1Geometry_.topLeft(), picture,
                     QRect(QPoint(0, 0), (QSizeF(image1Geometry_.size()) * dpr).toSize()));
    }

    if (scene_) {
        for (const Body *b : scene_->Bodies())
            if (b->Visible)
                layer_.paintDots(p, (region & rectOf(*b)).boundingRect());
    }
    if (!picture.isNull())
        layer_.paintDots(p, (region & image1Geometry_).boundingRect());
}

void SceneView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (QStatusBar *bar = statusBar())
        bar->setGeometry(0, height() - bar->height(), width(), bar->height());
}

QStatusBar *SceneView::statusBar() const { return findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly); }

// The panels stand still, so their part is gathered only when the scene is
// laid out; a step adds only the bodies and the dots.
void SceneView::updateControlsExtent()
{
    const QStatusBar *bar = statusBar();
    QRect controls = image1Geometry_;
    for (const QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w != bar && !w->isHidden())
            controls |= w->geometry();
    controlsExtent_ = controls;
    statusBarHeight_ = bar ? bar->height() : 0;
}

QSize SceneView::extent() const
{
    QRect all = controlsExtent_ | dotBounds_;
    if (scene_) {
        for (const Body *b : scene_->Bodies())
            if (b->Visible)
                all |= rectOf(*b);
    }
    const int right = all.isNull() ? 0 : std::max(0, all.x() + all.width());
    const int bottom = all.isNull() ? 0 : std::max(0, all.y() + all.height());
    return QSize(right, bottom + statusBarHeight_);
}

void SceneView::updateExtent()
{
    const QSize e = extent();
    if (e == extent_)
        return;
    extent_ = e;
    setMinimumSize(e);
}
