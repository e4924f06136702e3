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

// The steps due by now are made first: the picture is the scene's at the
// moment it is taken, even between two of the timer's wakes.
ScenePicture::ScenePicture(SceneView &view)
{
    view.catchUp();
    size_ = view.size();
    zoom_ = view.scale();
    offset_ = view.offset();
    ground_ = view.groundColor();
    labels_ = view.labelsShown();
    painter_ = view.painter();
    bodies_ = view.shownBodies();
    if (view.scene())
        dots_ = view.scene()->SpurPunkte();
    overlay_ = view.overlayNow();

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
    image_.fill(ground_);
    view.render(&image_, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    QPainter note(&image_);
    painter_.paintScaleNote(note, size_);
}

// As shapes, each dot is drawn once, after the bodies and the logo: the same
// picture as the window's, which lays the dots over those a second time.
void ScenePicture::paint(QPainter &p) const
{
    p.save();
    p.translate(offset_);
    p.scale(zoom_, zoom_);
    const QRect all = QRectF(QPointF(-offset_) / zoom_, QSizeF(size_) / zoom_).toAlignedRect();
    selvaro::TColor brush = 0;
    bool brushSet = false;
    painter_.paint(
        p, QRegion(all), bodies_, 1.0, [&](const QRect &rect) { p.fillRect(rect, ground_); },
        ScenePainter::Dots::AfterTheBodies,
        [&](const QRect &rect) {
            // Dots outside the picture cannot be seen in it and would only
            // make the file larger.
            p.setPen(Qt::NoPen);
            for (const TrailDot &d : dots_) {
                if (!rect.intersects(QRect(d.Left, d.Top, TrailDot::Size, TrailDot::Size)))
                    continue;
                if (!brushSet || d.Color != brush) {
                    p.setBrush(toQColor(d.Color));
                    brush = d.Color;
                    brushSet = true;
                }
                p.drawEllipse(QRectF(d.Left, d.Top, TrailDot::Size, TrailDot::Size));
            }
        },
        // Its pictures at least as fine as the window's, so that rendered
        // at the PNG's size a vector file shows the PNG's pixels of them.
        overlay_, std::max(image_.devicePixelRatio() * zoom_, p.deviceTransform().m11()));
    if (labels_)
        SceneView::paintLabels(p, bodies_);
    p.restore();
    painter_.paintScaleNote(p, size_);
}

void ScenePicture::paintFitted(QPainter &p, const QRectF &area) const
{
    if (size_.isEmpty() || area.isEmpty())
        return;
    const qreal scale = std::min(area.width() / size_.width(), area.height() / size_.height());
    const QSizeF fitted = QSizeF(size_) * scale;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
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
