// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_TRAILLAYER_H
#define SELVARO_UI_TRAILLAYER_H

#include "TrailDot.h"
#include "TrailStore.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QVarLengthArray>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class QPainter;

// The trail dots as the window shows them. Within the visible part of the
// client area they are kept drawn, in device pixels, on the window's ground,
// in square tiles that exist only where dots lie: a paint copies them as the
// ground, and lays their dots again over the bodies and the logo, which lie
// below the dots. Anything beyond the visible part (a grabbed picture of a larger
// client area, a picture at another pixel ratio) is drawn straight from the
// scene's store of distinct dots, each kept dot that meets it in its order.
// So the raster is bounded by the visible area, whatever the window's size
// and however many layouts laid dots far apart (tiles wherever dots lie
// take two of 16 KB for a dot far from the others, 25.8 MB for 780 such
// dots).
class TrailLayer {
public:
    static constexpr int TileSize = 64;

    explicit TrailLayer(const QColor &ground);

    qreal devicePixelRatio() const { return dpr_; }
    // The ground under the dots; the tiles take it from the next reset on.
    void setGroundColor(const QColor &ground) { groundColor_ = ground; }
    // Removes every dot and gives the memory back; dots drawn from now on
    // are drawn at this pixel ratio.
    void reset(qreal dpr);
    // Where the dots drawn since the last reset lie, in logical pixels.
    QRect bounds() const { return bounds_; }
    // The bytes its tiles take.
    std::size_t rasterBytes() const;

    // Makes the layer's pictures: its tiles, and those it paints through.
    // Where memory runs out, QImage gives a null picture; a test can refuse
    // pictures the same way.
    using ImageMaker = std::function<QImage(const QSize &size, QImage::Format format)>;
    void setImageMaker(ImageMaker maker) { imageMaker_ = std::move(maker); }

    // The part of the client area to keep drawn (logical pixels), at the
    // pixel ratio; drawn anew from the store when either changes.
    void setVisiblePart(const QRect &visible, qreal dpr, const selvaro::TrailStore &dots);

    // Draws the dots that the store has made since this was last called,
    // in their order, and tells drawn the rectangle of each one that may
    // have changed what the window shows.
    template<typename Drawn>
    void follow(const selvaro::TrailStore &dots, Drawn drawn);

    // The pixels under a painter that draws into a 32-bit image at its pixel
    // ratio without a transformation beyond whole pixels: a paint may copy the
    // tiles' pixels there itself, within what the painter may paint. A
    // frame's paint is a few small rectangles, and the painter's own way of
    // drawing part of a tile costs more than copying its pixels (measured at
    // 100 ms: a fifth of a frame's instructions went to the dots over the
    // bodies).
    struct Raster {
        uchar *bits = nullptr;
        qsizetype stride = 0;
        // The whole image, in device pixels, and its format.
        QSize size;
        QImage::Format format = QImage::Format_RGB32;
        // Device pixels to a logical one.
        qreal dpr = 1.0;
        // Device pixel of the logical point (0, 0).
        QPoint offset;
        // Where the painter may paint, in device pixels.
        QVarLengthArray<QRect, 4> clip;
    };
    // None where the painter does not draw that way. A painter on an image
    // of another pixel ratio qualifies too, where it maps the logical point
    // (0, 0) onto a whole device pixel.
    static std::optional<Raster> rasterOf(QPainter &painter);

    // The ground with the dots on it, over the rectangle (logical pixels),
    // on a painter of the given pixel ratio. With the painter's raster, the
    // rectangle must lie within the painter's clip.
    void paintGround(QPainter &painter, const QRect &rect, qreal dpr, const selvaro::TrailStore &dots,
                     const Raster *raster = nullptr) const;
    // Only the dots, over the rectangle, on top of what is there.
    void paintDots(QPainter &painter, const QRect &rect, qreal dpr, const selvaro::TrailStore &dots,
                   const Raster *raster = nullptr) const;

private:
    // A tile's pixels, and for each of its rows the pixels a dot was drawn
    // on, a bit for each: the others are the ground's. A paint fills its
    // part as ground and copies only the rows with dots, over a body only
    // their pixels, and a dot that changes none of its pixels (a trail going
    // round again on itself) damages nothing.
    struct Tile {
        QImage image;
        std::array<std::uint64_t, TileSize> dots{};
    };
    static_assert(TileSize == 64, "a row's dots are one 64-bit word");

    static std::uint64_t keyOf(int tx, int ty) { return (std::uint64_t(std::uint32_t(tx)) << 32) | std::uint32_t(ty); }
    // The tile, made if need be; none where it cannot be made.
    Tile *tileAt(int tx, int ty);
    // Whether the dot may have changed what the window shows: false only
    // where it lies wholly on tiles and each of its pixels was its colour
    // already.
    bool drawDot(const selvaro::TrailDot &dot);
    // Copies the visible part's device pixels under a rectangle (logical
    // pixels) into the raster, the ground's colour where no tile lies; with
    // dotsOnly, only the dots' pixels. The raster's ratio is the layer's.
    void copyToRaster(const Raster &raster, const QRect &rect, bool dotsOnly) const;
    void paintFromStore(QPainter &painter, const QRect &rect, qreal dpr, const selvaro::TrailStore &dots) const;
    // The same over a rectangle of device pixels.
    void paintDeviceFromStore(QPainter &painter, const QRect &device, qreal dpr, const selvaro::TrailStore &dots) const;
    void paintLost(QPainter &painter, const QRect &rect, qreal dpr, const selvaro::TrailStore &dots) const
    {
        if (!lost_.empty())
            paintLostCells(painter, rect, dpr, dots);
    }
    void paintLostCells(QPainter &painter, const QRect &rect, qreal dpr, const selvaro::TrailStore &dots) const;
    template<typename Paint>
    void forTiles(const QRect &rect, Paint paint) const;
    template<typename Ground, typename Cell>
    void forCells(const QRect &rect, Ground ground, Cell cell) const;
    template<typename PaintTile>
    void paintParts(QPainter &painter, const QRect &rect, qreal dpr, const selvaro::TrailStore &dots,
                    PaintTile paintTile) const;

    QImage makeImage(const QSize &size, QImage::Format format) const
    {
        return imageMaker_ ? imageMaker_(size, format) : QImage(size, format);
    }

    QColor groundColor_;
    ImageMaker imageMaker_;
    qreal dpr_ = 1.0;
    // The visible part, in logical and in device pixels.
    QRect visible_;
    QRect visibleDevice_;
    std::unordered_map<std::uint64_t, Tile> tiles_;
    // The cells of the visible part whose tile could not be made: their
    // dots are painted from the store, and they get no tile until the
    // layer is drawn anew, as a tile made later would lack the dots before.
    std::unordered_set<std::uint64_t> lost_;
    QRect bounds_;
    std::uint64_t dotsDrawn_ = 0;
    // Where paintDots takes a tile's dots off its ground.
    mutable QImage dotsOnly_;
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
        if (drawDot(*it))
            drawn(rect);
    }
}

#endif
