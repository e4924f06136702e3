// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScenePainter.h"

#include "Color.h"

#include <QBitmap>
#include <QImage>
#include <QPaintEngine>
#include <QPen>

#include <cmath>

namespace {

// Only the box's part of the picture is ever drawn, so only that is kept:
// a vector file would otherwise hold all of it.
QPixmap logoFrom(const QString &path, const QSize &box, qreal dpr)
{
    QPixmap picture(path);
    if (picture.isNull())
        return picture;
    const QImage image = picture.toImage();
    picture.setMask(picture.createMaskFromColor(image.pixelColor(0, image.height() - 1), Qt::MaskInColor));
    picture = picture.copy(QRect(QPoint(0, 0), (QSizeF(box) * dpr).toSize()));
    picture.setDevicePixelRatio(dpr);
    return picture;
}

} // namespace

void ScenePainter::setLogoGeometry(const QRect &geometry)
{
    logoGeometry_ = geometry;
    setLogoPath(logoPath_);
}

void ScenePainter::setLogoPath(const QString &path)
{
    logoPath_ = path;
    logo_ = logoFrom(path, logoGeometry_.size(), 1.0);
    const int dot = path.lastIndexOf(u'.');
    logo2x_ = path.isEmpty()
        ? QPixmap()
        : logoFrom((dot < 0 ? path : path.left(dot)) + QStringLiteral("@2x.png"), logoGeometry_.size(), 2.0);
}

namespace {

// The pen runs along the middle of the outermost pixels, so the body covers
// exactly its Width x Height pixels at any pixel ratio.
void drawBody(QPainter &p, const selvaro::Body &b, QPointF at)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(selvaro::toQColor(b.BrushColor));
    p.drawEllipse(QRectF(at.x() + 0.5, at.y() + 0.5, b.Width - 1, b.Height - 1));
}

} // namespace

const QImage &ScenePainter::sprite(const selvaro::Body &b, qreal dpr, QPointF phase) const
{
    for (const Sprite &s : sprites_)
        if (s.width == b.Width && s.height == b.Height && s.color == b.BrushColor && s.dpr == dpr && s.phase == phase)
            return s.image;
    // Fractional ratios have a few offsets each; a new screen starts afresh.
    if (sprites_.size() >= 64)
        sprites_.clear();
    QImage image(int(std::ceil(b.Width * dpr + phase.x())) + 1, int(std::ceil(b.Height * dpr + phase.y())) + 1,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(dpr);
    QPainter p(&image);
    drawBody(p, b, phase / dpr);
    p.end();
    sprites_.push_back({b.Width, b.Height, b.BrushColor, dpr, phase, image});
    return sprites_.back().image;
}

void ScenePainter::paintBodies(QPainter &p, const QRegion &region, const Bodies &bodies, qreal dpr) const
{
    // On a raster of device pixels each body is its sprite, placed on the
    // device pixel below its corner, which gives the very pixels the ellipse
    // itself would. A printer or a vector file gets the ellipses.
    const bool raster = p.paintEngine()->type() == QPaintEngine::Raster && p.worldTransform().isIdentity();
    for (const selvaro::Body &b : bodies) {
        if (!b.Visible || !region.intersects(rectOf(b)))
            continue;
        if (!raster) {
            drawBody(p, b, QPointF(b.Left, b.Top));
            continue;
        }
        // The client area need not begin on a whole device pixel: a window
        // grabbed at 1.5 has it below a menu bar of 34.5 device pixels.
        const QPointF device = p.deviceTransform().map(QPointF(b.Left, b.Top));
        const QPointF corner(std::floor(device.x()), std::floor(device.y()));
        p.drawImage(p.deviceTransform().inverted().map(corner), sprite(b, dpr, device - corner));
    }
}

bool ScenePainter::paintLogo(QPainter &p, const QRegion &region, qreal dpr) const
{
    const QPixmap &picture = dpr > 1.0 && !logo2x_.isNull() ? logo2x_ : logo_;
    if (picture.isNull())
        return false;
    if (region.intersects(logoGeometry_)) {
        // Unscaled: the picture's own size, cut to the box.
        p.drawPixmap(QRectF(logoGeometry_.topLeft(), QSizeF(picture.size()) / picture.devicePixelRatio()), picture,
                     QRectF(picture.rect()));
    }
    return true;
}
