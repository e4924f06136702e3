// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_TRAILLAYER_H
#define SELVARO_UI_TRAILLAYER_H

#include <QColor>
#include <QImage>
#include <QRect>

#include <cstdint>
#include <unordered_map>
#include <vector>

class QPainter;

// Every trail dot drawn so far, in device pixels, in square tiles that exist
// only where dots lie: a window of any size, and dots far beyond its edge,
// cost only the tiles the dots touch, and a tile is made at once, without
// copying anything, when a dot first reaches it.
//
// Each tile is kept twice: on the window's ground, opaque, so that a paint
// copies it like a plain background; and on a transparent ground, laid over
// just the bodies and the logo, which lie below the dots. A paint then costs
// about the same with ten million dots as with none: paint_bench holds a
// full expose with ten million dots within 1.5 times one without.
class TrailLayer {
public:
    static constexpr int TileSize = 64;

    explicit TrailLayer(const QColor &ground);

    qreal devicePixelRatio() const { return dpr_; }
    // Removes every dot and gives the memory back; dots drawn from now on
    // are drawn at this pixel ratio.
    void reset(qreal dpr);
    bool isEmpty() const { return tiles_.empty(); }
    std::size_t tileCount() const { return tiles_.size(); }

    // A filled circle of size x size logical pixels at its top-left corner:
    // the device pixels whose centres lie inside it.
    void drawDot(const QPoint &topLeft, int size, const QColor &color);

    // The ground with its dots, over the rectangle (logical pixels).
    void paintGround(QPainter &painter, const QRect &rect) const;
    // Only the dots, over the rectangle, on top of what is there.
    void paintDots(QPainter &painter, const QRect &rect) const;

private:
    struct Tile {
        QImage ground;
        QImage dots;
    };
    static std::uint64_t keyOf(int tx, int ty) { return (std::uint64_t(std::uint32_t(tx)) << 32) | std::uint32_t(ty); }
    Tile &tileAt(int tx, int ty);
    template<typename Paint>
    void forTiles(const QRect &rect, Paint paint) const;

    QColor groundColor_;
    qreal dpr_ = 1.0;
    std::unordered_map<std::uint64_t, Tile> tiles_;
    // How far each row's span is indented from the dot's box, in device
    // pixels, for the dot size in use.
    std::vector<int> spans_;
    int spanSize_ = 0;
};

#endif
