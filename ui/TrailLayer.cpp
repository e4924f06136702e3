// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrailLayer.h"

#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

QSize deviceSize(const QSize &logical, qreal dpr) { return (QSizeF(logical) * dpr).toSize().expandedTo(QSize(1, 1)); }

QImage grownCopy(const QImage &old, const QSize &size, QImage::Format format, const QColor &fill)
{
    QImage grown(size, format);
    grown.setDevicePixelRatio(old.devicePixelRatio());
    grown.fill(fill);
    {
        QPainter p(&grown);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(0, 0), old);
    }
    return grown;
}

} // namespace

TrailLayer::TrailLayer(const QColor &ground) : groundColor_(ground) { }

bool TrailLayer::covers(const QSize &logical, qreal dpr) const
{
    const QSize needed = deviceSize(logical, dpr);
    return !size_.isEmpty() && dpr_ == dpr && size_.width() >= needed.width() && size_.height() >= needed.height();
}

void TrailLayer::reset(const QSize &logical, qreal dpr)
{
    size_ = deviceSize(logical, dpr);
    dpr_ = dpr;
    ground_ = QImage();
    dots_ = QImage();
    blank_ = true;
}

void TrailLayer::grow(const QSize &logical)
{
    // Room to spare, so that dragging the window's edge does not copy the
    // layer at every pixel.
    const QSize needed = deviceSize(logical, dpr_);
    const auto roomy = [](int n) { return (n + 255) / 256 * 256; };
    size_ = QSize(roomy(needed.width()), roomy(needed.height())).expandedTo(size_);
    if (!ground_.isNull()) {
        ground_ = grownCopy(ground_, size_, QImage::Format_RGB32, groundColor_);
        dots_ = grownCopy(dots_, size_, QImage::Format_ARGB32_Premultiplied, Qt::transparent);
    }
}

void TrailLayer::clear()
{
    if (blank_)
        return;
    ground_.fill(groundColor_);
    dots_.fill(Qt::transparent);
    blank_ = true;
}

void TrailLayer::allocate()
{
    ground_ = QImage(size_, QImage::Format_RGB32);
    ground_.setDevicePixelRatio(dpr_);
    ground_.fill(groundColor_);
    dots_ = QImage(size_, QImage::Format_ARGB32_Premultiplied);
    dots_.setDevicePixelRatio(dpr_);
    dots_.fill(Qt::transparent);
}

void TrailLayer::drawDot(const QPoint &topLeft, int logicalSize, const QColor &color)
{
    if (ground_.isNull())
        allocate();
    blank_ = false;

    const qreal dpr = devicePixelRatio();
    const int size = qRound(logicalSize * dpr);
    if (spanSize_ != size) {
        // How far each row's span is indented from the dot's box.
        spanSize_ = size;
        spans_.assign(size, 0);
        const double r = size / 2.0;
        for (int row = 0; row < size; ++row) {
            const double dy = row + 0.5 - r;
            int first = 0;
            while (first < size && (first + 0.5 - r) * (first + 0.5 - r) + dy * dy > r * r)
                ++first;
            spans_[row] = first;
        }
    }

    const QRgb rgb = color.rgb();
    const QRgb premultiplied = qPremultiply(color.rgba());
    const int x0 = qRound(topLeft.x() * dpr);
    const int y0 = qRound(topLeft.y() * dpr);
    for (int row = 0; row < size; ++row) {
        const int y = y0 + row;
        if (y < 0 || y >= ground_.height())
            continue;
        const int from = std::max(x0 + spans_[row], 0);
        const int to = std::min(x0 + size - spans_[row], ground_.width());
        if (from >= to)
            continue;
        auto *ground = reinterpret_cast<QRgb *>(ground_.scanLine(y));
        auto *dots = reinterpret_cast<QRgb *>(dots_.scanLine(y));
        std::fill(ground + from, ground + to, rgb);
        std::fill(dots + from, dots + to, premultiplied);
    }
}

QRect TrailLayer::sourceRect(const QRect &rect) const
{
    const qreal dpr = devicePixelRatio();
    return QRect(QPointF(rect.topLeft() * dpr).toPoint(), QSizeF(rect.size() * dpr).toSize());
}

void TrailLayer::paintGround(QPainter &painter, const QRect &rect) const
{
    if (ground_.isNull() || blank_)
        painter.fillRect(rect, groundColor_);
    else
        painter.drawImage(rect.topLeft(), ground_, sourceRect(rect));
}

void TrailLayer::paintDots(QPainter &painter, const QRect &rect) const
{
    if (!blank_ && !rect.isEmpty())
        painter.drawImage(rect.topLeft(), dots_, sourceRect(rect));
}
