// SPDX-License-Identifier: GPL-3.0-or-later
#include "SceneView.h"

#include "Color.h"
#include "Scene.h"

#include <QBitmap>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStatusBar>

#include <algorithm>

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
}

void SceneView::setScene(const selvaro::Scene *scene)
{
    scene_ = scene;
    sceneReset();
}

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

void SceneView::sceneLaidOut()
{
    updateControlsExtent();
    updateExtent();
    update();
}

void SceneView::sceneReset()
{
    clearLayer();
    sceneLaidOut();
}

void SceneView::sceneStepped(const QRect &oldErde, const QRect &oldMond, std::size_t erdDotsBefore,
                             std::size_t mondDotsBefore)
{
    const QRect newErde = rectOf(scene_->Erde());
    const QRect newMond = rectOf(scene_->Mond());
    // A body moves a few pixels a step, so one rectangle holds where it was
    // and where it is; a new dot lies inside its body's new rectangle. Two
    // rectangles a step keep the pending region small however many steps
    // come before the next paint.
    const Damage damage{newErde != oldErde ? oldErde | newErde : QRect(),
                        newMond != oldMond ? oldMond | newMond : QRect()};
    for (const QRect &r : damage)
        if (!r.isNull())
            update(r);
    drawDots(erdDotsBefore, mondDotsBefore, damage);
    updateExtent();
}

void SceneView::clearLayer()
{
    dotBounds_ = QRect();
    erdDrawn_ = 0;
    mondDrawn_ = 0;
    // A layer that is large enough is cleared where it is: start-up resets
    // the scene twice, and "neu" need not give back the memory it will
    // soon want again.
    const qreal dpr = devicePixelRatioF();
    if (layer_.covers(size(), dpr))
        layer_.clear();
    else
        layer_.reset(size(), dpr);
    drawDots(0, 0);
}

// The layer covers the whole widget and every dot made so far, so growing it
// only needs the old picture copied in. It never shrinks: a window made
// smaller and then larger again finds its dots where they were.
void SceneView::ensureLayer()
{
    const qreal dpr = devicePixelRatioF();
    QSize logical = size();
    if (!dotBounds_.isNull())
        logical = logical.expandedTo(QSize(dotBounds_.x() + dotBounds_.width(), dotBounds_.y() + dotBounds_.height()));
    if (layer_.covers(logical, dpr))
        return;
    if (!layer_.isNull() && layer_.devicePixelRatio() == dpr) {
        layer_.grow(logical);
        return;
    }
    // The first layer, or a new pixel ratio: every dot is drawn again, the
    // Earth's before the Moon's.
    layer_.reset(logical, dpr);
    erdDrawn_ = 0;
    mondDrawn_ = 0;
    dotBounds_ = QRect();
    drawDots(0, 0);
}

void SceneView::drawDots(std::size_t erdFrom, std::size_t mondFrom, const Damage &damage)
{
    if (!scene_)
        return;
    const selvaro::TrailList &erd = scene_->ErdSpurPunkte();
    const selvaro::TrailList &mond = scene_->MondSpurPunkte();
    // A step adds at most one dot to each trail, the Earth's first, so
    // drawing the Earth's new dots before the Moon's keeps the order in
    // which they were made.
    for (std::size_t i = std::min(erdFrom, erdDrawn_); i < erd.size(); ++i)
        drawDot(erd[i], damage);
    for (std::size_t i = std::min(mondFrom, mondDrawn_); i < mond.size(); ++i)
        drawDot(mond[i], damage);
    erdDrawn_ = erd.size();
    mondDrawn_ = mond.size();
}

void SceneView::drawDot(const TrailDot &dot, const Damage &damage)
{
    const QRect rect = dotRect(dot);
    dotBounds_ |= rect;
    if (!damage[0].contains(rect) && !damage[1].contains(rect))
        update(rect);
    // A dot beyond the widget's edge: the widget grows to it later, when the
    // scroll area has seen the new extent, but the layer must hold it now.
    if (!layer_.covers(QSize(rect.x() + rect.width(), rect.y() + rect.height()), layer_.devicePixelRatio()))
        ensureLayer();
    layer_.drawDot(rect.topLeft(), TrailDot::Size, toQColor(dot.Color));
}

void SceneView::paintEvent(QPaintEvent *event)
{
    // Moved to a screen with another pixel ratio, the layer follows and
    // the whole picture is painted anew.
    const bool newRatio = layer_.devicePixelRatio() != devicePixelRatioF();
    ensureLayer();
    if (newRatio)
        update();
    if (devicePixelRatioF() > 1.0 && !image1x2Loaded_) {
        image1x2Loaded_ = true;
        const int dot = image1Picture_.lastIndexOf(u'.');
        image1x2_
            = transparentPicture((dot < 0 ? image1Picture_ : image1Picture_.left(dot)) + QStringLiteral("@2x.png"));
        if (!image1x2_.isNull())
            image1x2_.setDevicePixelRatio(2.0);
    }
    QPainter p(this);
    for (const QRect &r : event->region())
        paintScene(p, r);
}

void SceneView::paintScene(QPainter &p, const QRect &rect) const
{
    p.setClipRect(rect);
    // The ground with the dots on it; the bodies and the logo come next,
    // and the dots over them last.
    layer_.paintGround(p, rect);

    if (scene_) {
        p.setPen(QPen(Qt::black, 1));
        for (const Body *b : {&scene_->Erde(), &scene_->Sonne(), &scene_->Mond()}) {
            if (!b->Visible || !rect.intersects(rectOf(*b)))
                continue;
            p.setBrush(toQColor(b->BrushColor));
            // The pen runs along the middle of the outermost pixels, so the
            // body covers exactly its Width x Height pixels at any pixel ratio.
            p.drawEllipse(QRectF(b->Left + 0.5, b->Top + 0.5, b->Width - 1, b->Height - 1));
        }
    }

    const QPixmap &picture = p.device()->devicePixelRatioF() > 1.0 && !image1x2_.isNull() ? image1x2_ : image1_;
    if (!picture.isNull() && rect.intersects(image1Geometry_)) {
        // Unscaled: the picture's own size, cut to the control's box.
        const qreal dpr = picture.devicePixelRatio();
        p.drawPixmap(image1Geometry_.topLeft(), picture,
                     QRect(QPoint(0, 0), (QSizeF(image1Geometry_.size()) * dpr).toSize()));
    }

    if (scene_) {
        for (const Body *b : {&scene_->Erde(), &scene_->Sonne(), &scene_->Mond()})
            if (b->Visible)
                layer_.paintDots(p, rect & rectOf(*b));
    }
    if (!picture.isNull())
        layer_.paintDots(p, rect & image1Geometry_);
}

void SceneView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (QStatusBar *bar = statusBar())
        bar->setGeometry(0, height() - bar->height(), width(), bar->height());
    ensureLayer();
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
        for (const Body *b : {&scene_->Erde(), &scene_->Sonne(), &scene_->Mond()})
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
