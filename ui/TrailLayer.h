// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_TRAILLAYER_H
#define SELVARO_UI_TRAILLAYER_H

#include "TrailDot.h"
#include "TrailStore.h"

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
    // Where the dots drawn since the last reset lie, in logical pixels.
    QRect bounds() const { return bounds_; }

    // Draws the dots that the store has made since this was last called,
    // in their order, and tells each one's rectangle to drawn.
    template<typename Drawn>
    void follow(const selvaro::TrailStore &dots, Drawn drawn);
    // Every kept dot anew, in its order, at the pixel ratio.
    void redraw(const selvaro::TrailStore &dots, qreal dpr);

    // A filled circle of size x size logical pixels at its top-left corner:
    // the device pixels whose centres lie inside it.
    void drawDot(const QPoint &topLeft, int size, const QColor &color);

    // The ground with its dots, over the rectangle (logical pixels).
    void paintGround(QPainter &painter, const QRect &rect) const;
    // Only the dots, over the rectangle, on top of what is there.
    void paintDots(QPainter &painter, const QRect &rect) const;

private:
    static QColor toColor(selvaro::TColor c)
    {
        return QColor(selvaro::redOf(c), selvaro::greenOf(c), selvaro::blueOf(c));
    }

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
    QRect bounds_;
    std::uint64_t dotsDrawn_ = 0;
};

// Drawing again any run of the newest dots in their order, as long as it
// holds every dot made since, gives the same picture as drawing everything
// afresh: the dots before the run lie below each dot in it, both before and
// now.
template<typename Drawn>
void TrailLayer::follow(const selvaro::TrailStore &dots, Drawn drawn)
{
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
        const QRect rect(it->Left, it->Top, selvaro::TrailDot::Size, selvaro::TrailDot::Size);
        bounds_ |= rect;
        drawDot(rect.topLeft(), selvaro::TrailDot::Size, toColor(it->Color));
        drawn(rect);
    }
}

#endif
