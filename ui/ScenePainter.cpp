// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScenePainter.h"

#include "Color.h"

#include <QBitmap>
#include <QImage>
#include <QPen>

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

void ScenePainter::paintBodies(QPainter &p, const QRegion &region, const Bodies &bodies)
{
    p.setPen(QPen(Qt::black, 1));
    for (const selvaro::Body &b : bodies) {
        if (!b.Visible || !region.intersects(rectOf(b)))
            continue;
        p.setBrush(selvaro::toQColor(b.BrushColor));
        // The pen runs along the middle of the outermost pixels, so the body
        // covers exactly its Width x Height pixels at any pixel ratio.
        p.drawEllipse(QRectF(b.Left + 0.5, b.Top + 0.5, b.Width - 1, b.Height - 1));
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
