// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScenePicture.h"

#include "Color.h"
#include "Scene.h"
#include "SceneView.h"
#include "SvgWriter.h"

#include <QIODevice>
#include <QPainter>
#include <QPen>
#include <QRectF>

#include <algorithm>
#include <cmath>

using selvaro::toQColor;
using selvaro::TrailDot;

ScenePicture::ScenePicture(SceneView &view)
    : size_(view.size()),
      zoom_(view.zoom()),
      painter_(view.painter()),
      bodies_(view.bodies()),
      dots_(view.scene() ? view.scene()->SpurPunkte() : selvaro::TrailStore())
{
    // The window's own painting, without its child controls.
    qreal dpr = view.devicePixelRatioF();
    const double pixels = double(size_.width()) * size_.height() * dpr * dpr;
    if (pixels > MaxPixels) {
        dpr *= std::sqrt(MaxPixels / pixels);
        scaledDown_ = true;
    }
    imageSize_ = (QSizeF(size_) * dpr).toSize();
    image_ = QImage(imageSize_, QImage::Format_RGB32);
    if (image_.isNull())
        return;
    image_.setDevicePixelRatio(dpr);
    image_.fill(toQColor(selvaro::clCream));
    view.render(&image_, QPoint(), QRegion(), QWidget::DrawWindowBackground);
}

// As shapes, each dot is drawn once, after the bodies and the logo: the same
// picture as the window's, which lays the dots over those a second time.
void ScenePicture::paint(QPainter &p) const
{
    p.save();
    p.scale(zoom_, zoom_);
    const QRect all(QPoint(0, 0), (QSizeF(size_) / zoom_).toSize());
    painter_.paint(
        p, QRegion(all), bodies_, 1.0, [&](const QRect &rect) { p.fillRect(rect, toQColor(selvaro::clCream)); },
        [](const QRect &) {});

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
    p.restore();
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
    SvgWriter svg(device, size_, title, QStringLiteral("Animation der Selvaro"));
    QPainter p;
    if (!p.begin(&svg))
        return false;
    paint(p);
    return p.end();
}
