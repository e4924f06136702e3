// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScenePicture.h"

#include "Color.h"
#include "Scene.h"
#include "SceneView.h"

#include <QBitmap>
#include <QIODevice>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <QSvgGenerator>

#include <algorithm>

using selvaro::Body;
using selvaro::toQColor;
using selvaro::TrailDot;

namespace {

// As the window shows it: pixels of exactly the bottom-left pixel's colour
// let the ground show through, and only the control's box of it is drawn.
QPixmap logoFrom(const QString &path, const QSize &box)
{
    QPixmap picture(path);
    if (picture.isNull())
        return picture;
    const QImage image = picture.toImage();
    picture.setMask(picture.createMaskFromColor(image.pixelColor(0, image.height() - 1), Qt::MaskInColor));
    return picture.copy(QRect(QPoint(0, 0), box));
}

} // namespace

ScenePicture::ScenePicture(SceneView &view, const selvaro::Scene &scene)
    : size_(view.size()),
      dots_(scene.SpurPunkte()),
      logoGeometry_(view.image1Geometry()),
      logo_(logoFrom(view.image1Picture(), view.image1Geometry().size()))
{
    const auto bodies = scene.Bodies();
    for (std::size_t i = 0; i < bodies.size(); ++i)
        bodies_[i] = *bodies[i];

    // The window's own painting, without its child controls.
    const qreal dpr = view.devicePixelRatioF();
    image_ = QImage((QSizeF(size_) * dpr).toSize(), QImage::Format_RGB32);
    image_.setDevicePixelRatio(dpr);
    image_.fill(toQColor(selvaro::clCream));
    view.render(&image_, QPoint(), QRegion(), QWidget::DrawWindowBackground);
}

void ScenePicture::paint(QPainter &p) const
{
    const QRect all(QPoint(0, 0), size_);
    p.fillRect(all, toQColor(selvaro::clCream));

    for (const Body &b : bodies_) {
        if (!b.Visible)
            continue;
        p.setBrush(toQColor(b.BrushColor));
        if (b.Outline) {
            // Along the middle of the outermost pixels, as the window draws it.
            p.setPen(QPen(Qt::black, 1));
            p.drawEllipse(QRectF(b.Left + 0.5, b.Top + 0.5, b.Width - 1, b.Height - 1));
        } else {
            p.setPen(Qt::NoPen);
            p.drawEllipse(QRectF(b.Left, b.Top, b.Width, b.Height));
        }
    }

    if (!logo_.isNull())
        p.drawPixmap(QRectF(logoGeometry_.topLeft(), logo_.size()), logo_, QRectF(logo_.rect()));

    // Dots outside the picture cannot be seen in it and would only make the
    // file larger.
    p.setPen(Qt::NoPen);
    selvaro::TColor brush = 0;
    bool brushSet = false;
    for (const TrailDot &d : dots_) {
        if (!all.intersects(QRect(d.Left, d.Top, TrailDot::Size, TrailDot::Size)))
            continue;
        if (!brushSet || d.Color != brush) {
            p.setBrush(toQColor(d.Color));
            brush = d.Color;
            brushSet = true;
        }
        p.drawEllipse(QRectF(d.Left, d.Top, TrailDot::Size, TrailDot::Size));
    }
}

void ScenePicture::paintFitted(QPainter &p, const QRectF &area) const
{
    if (size_.isEmpty() || area.isEmpty())
        return;
    const qreal scale = std::min(area.width() / size_.width(), area.height() / size_.height());
    const QSizeF fitted = QSizeF(size_) * scale;
    p.save();
    p.translate(area.center() - QPointF(fitted.width() / 2, fitted.height() / 2));
    p.scale(scale, scale);
    p.setClipRect(QRect(QPoint(0, 0), size_));
    paint(p);
    p.restore();
}

bool ScenePicture::writeSvg(QIODevice *device, const QString &title) const
{
    QSvgGenerator svg;
    svg.setOutputDevice(device);
    svg.setSize(size_);
    svg.setViewBox(QRect(QPoint(0, 0), size_));
    // A logical pixel is a CSS pixel, so the picture keeps the size it has
    // on a screen of 96 dpi.
    svg.setResolution(96);
    svg.setTitle(title);
    svg.setDescription(QStringLiteral("Animation der Selvaro"));
    QPainter p;
    if (!p.begin(&svg))
        return false;
    paint(p);
    return p.end();
}
