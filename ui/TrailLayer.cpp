// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrailLayer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// The tile holding device coordinate v, for negative ones too.
int tileOf(int v) { return v >= 0 ? v / TrailLayer::TileSize : -((-v - 1) / TrailLayer::TileSize) - 1; }

} // namespace

TrailLayer::TrailLayer(const QColor &ground) : groundColor_(ground) { }

void TrailLayer::reset(qreal dpr)
{
    const bool hadDots = !tiles_.empty();
    dpr_ = dpr;
    bounds_ = QRect();
    dotsDrawn_ = 0;
    // Give the buckets back too: "neu" after a long run in a huge window
    // should leave nothing behind.
    std::unordered_map<std::uint64_t, Tile>().swap(tiles_);
#ifdef __GLIBC__
    // The tiles are small blocks, which the allocator keeps for the next
    // ones; after a long run in a large window, "neu" hands them back.
    if (hadDots)
        malloc_trim(0);
#else
    (void)hadDots;
#endif
}

void TrailLayer::redraw(const selvaro::TrailStore &dots, qreal dpr)
{
    std::unordered_map<std::uint64_t, Tile>().swap(tiles_);
    dpr_ = dpr;
    for (const selvaro::TrailDot &d : dots)
        drawDot(QPoint(d.Left, d.Top), selvaro::TrailDot::Size, toColor(d.Color));
    dotsDrawn_ = dots.made();
}

TrailLayer::Tile &TrailLayer::tileAt(int tx, int ty)
{
    const auto [it, made] = tiles_.try_emplace(keyOf(tx, ty));
    Tile &tile = it->second;
    if (made) {
        tile.ground = QImage(TileSize, TileSize, QImage::Format_RGB32);
        tile.ground.setDevicePixelRatio(dpr_);
        tile.ground.fill(groundColor_);
        tile.dots = QImage(TileSize, TileSize, QImage::Format_ARGB32_Premultiplied);
        tile.dots.setDevicePixelRatio(dpr_);
        tile.dots.fill(Qt::transparent);
    }
    return tile;
}

void TrailLayer::drawDot(const QPoint &topLeft, int logicalSize, const QColor &color)
{
    const int size = qRound(logicalSize * dpr_);
    if (spanSize_ != size) {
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
    const int x0 = qRound(topLeft.x() * dpr_);
    const int y0 = qRound(topLeft.y() * dpr_);
    for (int row = 0; row < size; ++row) {
        const int y = y0 + row;
        const int ty = tileOf(y);
        const int from = x0 + spans_[row];
        const int to = x0 + size - spans_[row];
        for (int x = from; x < to;) {
            const int tx = tileOf(x);
            const int tileLeft = tx * TileSize;
            const int end = std::min(to, tileLeft + TileSize);
            Tile &tile = tileAt(tx, ty);
            const int line = y - ty * TileSize;
            auto *ground = reinterpret_cast<QRgb *>(tile.ground.scanLine(line));
            auto *dots = reinterpret_cast<QRgb *>(tile.dots.scanLine(line));
            std::fill(ground + (x - tileLeft), ground + (end - tileLeft), rgb);
            std::fill(dots + (x - tileLeft), dots + (end - tileLeft), premultiplied);
            x = end;
        }
    }
}

// Calls paint(tile, target, source) for each kept tile under the logical
// rectangle: where its part goes, in logical pixels, and which part of the
// tile, in device pixels.
template<typename Paint>
void TrailLayer::forTiles(const QRect &rect, Paint paint) const
{
    if (tiles_.empty() || rect.isEmpty())
        return;
    // The device pixels under the rectangle: those whose centres lie in it.
    const int left = int(std::ceil(rect.left() * dpr_ - 0.5));
    const int top = int(std::ceil(rect.top() * dpr_ - 0.5));
    const int right = int(std::ceil((rect.right() + 1) * dpr_ - 0.5)); // one past the last
    const int bottom = int(std::ceil((rect.bottom() + 1) * dpr_ - 0.5));
    const int tx0 = tileOf(left);
    const int tx1 = tileOf(right - 1);
    const int ty0 = tileOf(top);
    const int ty1 = tileOf(bottom - 1);
    const auto visit = [&](int tx, int ty, const Tile &tile) {
        const QRect device
            = QRect(tx * TileSize, ty * TileSize, TileSize, TileSize) & QRect(left, top, right - left, bottom - top);
        if (device.isEmpty())
            return;
        paint(tile, QPointF(device.x() / dpr_, device.y() / dpr_), device.translated(-tx * TileSize, -ty * TileSize));
    };
    // Few tiles in a large area: visit the kept ones; else look each up.
    const qint64 span = qint64(tx1 - tx0 + 1) * qint64(ty1 - ty0 + 1);
    if (span > qint64(tiles_.size())) {
        for (const auto &[key, tile] : tiles_) {
            const int tx = int(std::int32_t(key >> 32));
            const int ty = int(std::int32_t(key & 0xFFFFFFFFu));
            if (tx >= tx0 && tx <= tx1 && ty >= ty0 && ty <= ty1)
                visit(tx, ty, tile);
        }
        return;
    }
    for (int ty = ty0; ty <= ty1; ++ty)
        for (int tx = tx0; tx <= tx1; ++tx)
            if (const auto it = tiles_.find(keyOf(tx, ty)); it != tiles_.end())
                visit(tx, ty, it->second);
}

void TrailLayer::paintGround(QPainter &painter, const QRect &rect) const
{
    painter.fillRect(rect, groundColor_);
    forTiles(rect, [&](const Tile &tile, const QPointF &target, const QRect &source) {
        painter.drawImage(target, tile.ground, source);
    });
}

void TrailLayer::paintDots(QPainter &painter, const QRect &rect) const
{
    forTiles(rect, [&](const Tile &tile, const QPointF &target, const QRect &source) {
        painter.drawImage(target, tile.dots, source);
    });
}
