// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrailLayer.h"

#include "Color.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// The tile holding device coordinate v, for negative ones too.
int tileOf(int v) { return v >= 0 ? v / TrailLayer::TileSize : -((-v - 1) / TrailLayer::TileSize) - 1; }

// The device pixels under a logical rectangle: those whose centres lie in it.
QRect deviceRect(const QRect &rect, qreal dpr)
{
    const int left = int(std::ceil(rect.left() * dpr - 0.5));
    const int top = int(std::ceil(rect.top() * dpr - 0.5));
    const int right = int(std::ceil((rect.right() + 1) * dpr - 0.5)); // one past the last
    const int bottom = int(std::ceil((rect.bottom() + 1) * dpr - 0.5));
    return QRect(left, top, right - left, bottom - top);
}

// How far each row's span is indented from the dot's box, in device pixels:
// the pixels whose centres lie inside the circle.
const std::vector<int> &spansFor(int size)
{
    thread_local int madeFor = -1;
    thread_local std::vector<int> spans;
    if (madeFor != size) {
        madeFor = size;
        spans.assign(size, 0);
        const double r = size / 2.0;
        for (int row = 0; row < size; ++row) {
            const double dy = row + 0.5 - r;
            int first = 0;
            while (first < size && (first + 0.5 - r) * (first + 0.5 - r) + dy * dy > r * r)
                ++first;
            spans[row] = first;
        }
    }
    return spans;
}

// Calls fill(y, from, to) for each row span of a dot at the pixel ratio,
// in device pixels, cut to the clip.
template<typename Fill>
void forSpans(const selvaro::TrailDot &d, qreal dpr, const QRect &clip, Fill fill)
{
    const int size = qRound(selvaro::TrailDot::Size * dpr);
    const std::vector<int> &spans = spansFor(size);
    const int x0 = qRound(d.Left * dpr);
    const int y0 = qRound(d.Top * dpr);
    for (int row = 0; row < size; ++row) {
        const int y = y0 + row;
        if (y < clip.top() || y > clip.bottom())
            continue;
        const int from = std::max(x0 + spans[row], clip.left());
        const int to = std::min(x0 + size - spans[row], clip.right() + 1);
        if (from < to)
            fill(y, from, to);
    }
}

// How far left of or above a rectangle a dot's corner may lie and still
// reach into it: its size, and the rounding of its box to device pixels.
constexpr int Reach = selvaro::TrailDot::Size + 2;

} // namespace

TrailLayer::TrailLayer(const QColor &ground) : groundColor_(ground) { }

void TrailLayer::reset(qreal dpr)
{
    const bool hadDots = !tiles_.empty();
    dpr_ = dpr;
    bounds_ = QRect();
    dotsDrawn_ = 0;
    visibleDevice_ = deviceRect(visible_, dpr_);
    // Give the buckets back too: "neu" after a long run should leave nothing
    // behind.
    decltype(tiles_)().swap(tiles_);
    std::unordered_set<std::uint64_t>().swap(lost_);
#ifdef __GLIBC__
    // The tiles are small blocks, which the allocator keeps for the next
    // ones; after a long run, "neu" hands them back.
    if (hadDots)
        malloc_trim(0);
#else
    (void)hadDots;
#endif
}

std::size_t TrailLayer::rasterBytes() const
{
    return tiles_.size() * (std::size_t(TileSize) * std::size_t(TileSize) * 4 + sizeof(Tile::dots));
}

void TrailLayer::setVisiblePart(const QRect &visible, qreal dpr, const selvaro::TrailStore &dots)
{
    if (visible == visible_ && dpr == dpr_)
        return;
    visible_ = visible;
    dpr_ = dpr;
    visibleDevice_ = deviceRect(visible_, dpr_);
    decltype(tiles_)().swap(tiles_);
    std::unordered_set<std::uint64_t>().swap(lost_);
    const QRect withinReach = visible_.adjusted(-Reach, -Reach, 0, 0);
    for (const selvaro::TrailDot &d : dots)
        if (withinReach.contains(d.Left, d.Top))
            drawDot(d);
    dotsDrawn_ = dots.made();
}

TrailLayer::Tile *TrailLayer::tileAt(int tx, int ty)
{
    const std::uint64_t key = keyOf(tx, ty);
    const auto [it, made] = tiles_.try_emplace(key);
    Tile &tile = it->second;
    if (!made)
        return &tile;
    if (lost_.empty() || lost_.count(key) == 0) {
        tile.image = makeImage(QSize(TileSize, TileSize), QImage::Format_RGB32);
        if (!tile.image.isNull()) {
            tile.image.setDevicePixelRatio(dpr_);
            tile.image.fill(groundColor_);
            return &tile;
        }
        lost_.insert(key);
    }
    tiles_.erase(it);
    return nullptr;
}

// A dot lies on one tile mostly, on four at most: each is looked up once,
// and made only where the dot has pixels on it (measured at 1 ms: a look-up
// for each row of each dot was a sixth of a frame's instructions). The spans
// are cut to the tile in plain integers: a dot costs a few hundred
// instructions, and at 1 ms two thousand are drawn a second.
namespace {

// The bits of a row's word for the pixels from one up to another of a tile.
std::uint64_t columns(int from, int to)
{
    const std::uint64_t below = to >= TrailLayer::TileSize ? ~std::uint64_t(0) : (std::uint64_t(1) << to) - 1;
    return below & ~((std::uint64_t(1) << from) - 1);
}

// A few pixels at a time, four in each move, the last four moved where they
// end: a row's dots are mostly a dozen pixels or so, which a call to memcpy
// took longer for than for the copying.
void copyPixels(QRgb *to, const QRgb *from, int n)
{
    if (n < 4) {
        for (int i = 0; i < n; ++i)
            to[i] = from[i];
        return;
    }
    for (int i = 0; i + 4 < n; i += 4)
        std::memcpy(to + i, from + i, 4 * sizeof(QRgb));
    std::memcpy(to + n - 4, from + n - 4, 4 * sizeof(QRgb));
}

} // namespace

bool TrailLayer::drawDot(const selvaro::TrailDot &d)
{
    const QRgb color = qRgb(selvaro::redOf(d.Color), selvaro::greenOf(d.Color), selvaro::blueOf(d.Color));
    const int size = qRound(selvaro::TrailDot::Size * dpr_);
    const int x0 = qRound(d.Left * dpr_);
    const int y0 = qRound(d.Top * dpr_);
    const int left = std::max(x0, visibleDevice_.left());
    const int right = std::min(x0 + size - 1, visibleDevice_.right());
    const int top = std::max(y0, visibleDevice_.top());
    const int bottom = std::min(y0 + size - 1, visibleDevice_.bottom());
    if (left > right || top > bottom)
        return true;
    // Partly beyond the visible part, the dot is drawn from the store there.
    bool changed = left != x0 || top != y0 || right != x0 + size - 1 || bottom != y0 + size - 1;
    const std::vector<int> &spans = spansFor(size);
    for (int ty = tileOf(top); ty <= tileOf(bottom); ++ty) {
        const int rowFrom = std::max(top, ty * TileSize);
        const int rowTo = std::min(bottom, ty * TileSize + TileSize - 1);
        for (int tx = tileOf(left); tx <= tileOf(right); ++tx) {
            const int tileLeft = tx * TileSize;
            const int clipLeft = std::max(left, tileLeft);
            const int clipEnd = std::min(right, tileLeft + TileSize - 1) + 1;
            Tile *tile = nullptr;
            uchar *bits = nullptr;
            qsizetype stride = 0;
            for (int y = rowFrom; y <= rowTo; ++y) {
                const int indent = spans[y - y0];
                const int from = std::max(x0 + indent, clipLeft);
                const int to = std::min(x0 + size - indent, clipEnd);
                if (from >= to)
                    continue;
                if (!tile) {
                    tile = tileAt(tx, ty);
                    if (!tile) {
                        changed = true;
                        break;
                    }
                    bits = tile->image.bits();
                    stride = tile->image.bytesPerLine();
                }
                const int row = y - ty * TileSize;
                auto *line = reinterpret_cast<QRgb *>(bits + row * stride);
                QRgb *first = line + (from - tileLeft);
                QRgb *last = line + (to - tileLeft);
                if (!changed)
                    changed = std::any_of(first, last, [color](QRgb p) { return p != color; });
                std::fill(first, last, color);
                tile->dots[std::size_t(row)] |= columns(from - tileLeft, to - tileLeft);
            }
        }
    }
    return changed;
}

// Calls paint(tile, target, source) for each kept tile under the logical
// rectangle: where its part goes, in logical pixels, and which part of the
// tile, in device pixels.
template<typename Paint>
void TrailLayer::forTiles(const QRect &rect, Paint paint) const
{
    const QRect device = deviceRect(rect, dpr_);
    if (tiles_.empty() || device.isEmpty())
        return;
    const int tx0 = tileOf(device.left()), tx1 = tileOf(device.right());
    const int ty0 = tileOf(device.top()), ty1 = tileOf(device.bottom());
    const auto visit = [&](int tx, int ty, const Tile &tile) {
        const QRect part = QRect(tx * TileSize, ty * TileSize, TileSize, TileSize) & device;
        if (!part.isEmpty())
            paint(tile.image, QPointF(part.x() / dpr_, part.y() / dpr_),
                  part.translated(-tx * TileSize, -ty * TileSize));
    };
    for (int ty = ty0; ty <= ty1; ++ty)
        for (int tx = tx0; tx <= tx1; ++tx)
            if (const auto it = tiles_.find(keyOf(tx, ty)); it != tiles_.end())
                visit(tx, ty, it->second);
}

// Walks the tile grid under a rectangle of the visible part at a ratio of
// 1, in bands of a tile's height: ground(run) for each run of cells without
// a tile, as one rectangle, and cell(part, tile, source) for each part of a
// cell with one, source being that part within the tile.
template<typename Ground, typename Cell>
void TrailLayer::forCells(const QRect &rect, Ground ground, Cell cell) const
{
    for (int ty = tileOf(rect.top()); ty <= tileOf(rect.bottom()); ++ty) {
        const int top = std::max(rect.top(), ty * TileSize);
        const int bottom = std::min(rect.bottom(), ty * TileSize + TileSize - 1);
        int runFrom = rect.left();
        const auto groundTo = [&](int to) {
            if (to > runFrom)
                ground(QRect(QPoint(runFrom, top), QPoint(to - 1, bottom)));
        };
        for (int tx = tileOf(rect.left()); tx <= tileOf(rect.right()); ++tx) {
            const auto it = tiles_.find(keyOf(tx, ty));
            if (it == tiles_.end())
                continue;
            const int left = std::max(rect.left(), tx * TileSize);
            const int right = std::min(rect.right(), tx * TileSize + TileSize - 1);
            groundTo(left);
            const QRect part(QPoint(left, top), QPoint(right, bottom));
            cell(part, it->second, part.translated(-tx * TileSize, -ty * TileSize));
            runFrom = right + 1;
        }
        groundTo(rect.right() + 1);
    }
}

std::optional<TrailLayer::Raster> TrailLayer::rasterOf(QPainter &painter)
{
    QPaintEngine *engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return std::nullopt;
    QPaintDevice *device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return std::nullopt;
    auto *image = static_cast<QImage *>(device);
    // The painter made the image its own when it began: a copy made since
    // shares the pixels, and bits() would give this image pixels of its own
    // that the painter does not draw into.
    if (!image->isDetached())
        return std::nullopt;
    const QImage::Format format = image->format();
    // Opaque pixels are the same words in each of these.
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
        && format != QImage::Format_ARGB32_Premultiplied)
        return std::nullopt;
    const QTransform t = painter.deviceTransform();
    const qreal dpr = image->devicePixelRatio();
    // A move by whole device pixels, made in logical ones, may miss them by
    // a rounding.
    const auto whole = [](qreal v) { return std::abs(v - std::round(v)) < 1e-6; };
    if (t.type() > QTransform::TxScale || t.m11() != dpr || t.m22() != dpr || !whole(t.dx()) || !whole(t.dy()))
        return std::nullopt;
    Raster raster;
    // The very pixels the painter draws into: not a copy of them.
    raster.bits = image->bits();
    raster.stride = image->bytesPerLine();
    raster.size = image->size();
    raster.format = format;
    raster.dpr = dpr;
    raster.offset = QPoint(int(std::round(t.dx())), int(std::round(t.dy())));
    const QRect bounds = image->rect();
    const QRegion system = engine->systemClip();
    if (system.isNull()) {
        raster.clip.push_back(bounds);
    } else {
        for (const QRect &rect : system)
            if (const QRect part = rect & bounds; !part.isEmpty())
                raster.clip.push_back(part);
    }
    return raster;
}

void TrailLayer::copyToRaster(const Raster &raster, const QRect &rect, bool dotsOnly) const
{
    const QRgb ground = groundColor_.rgb();
    // The raster's row y, at logical x 0.
    const auto line = [&](int y) {
        return reinterpret_cast<QRgb *>(raster.bits + (y + raster.offset.y()) * raster.stride) + raster.offset.x();
    };
    // The ground first, over the whole part: one row filled, the others
    // copied from it, which runs as fast as the painter's own fill (a fill
    // of each row on its own took four times as long for a whole window).
    const auto fillGround = [&](const QRect &part) {
        QRgb *first = line(part.top()) + part.left();
        std::fill_n(first, part.width(), ground);
        for (int y = part.top() + 1; y <= part.bottom(); ++y)
            std::memcpy(line(y) + part.left(), first, std::size_t(part.width()) * sizeof(QRgb));
    };
    // Then each tile's dots, only from the rows that have any: a full expose
    // that copied each tile's rows took a third longer than its ground.
    const auto copyDots = [&](const QRect &part) {
        for (int ty = tileOf(part.top()); ty <= tileOf(part.bottom()); ++ty) {
            const int top = std::max(part.top(), ty * TileSize) - ty * TileSize;
            const int bottom = std::min(part.bottom(), ty * TileSize + TileSize - 1) - ty * TileSize;
            for (int tx = tileOf(part.left()); tx <= tileOf(part.right()); ++tx) {
                const auto it = tiles_.find(keyOf(tx, ty));
                if (it == tiles_.end())
                    continue;
                const Tile &tile = it->second;
                const int tileLeft = tx * TileSize;
                const std::uint64_t within = columns(std::max(part.left(), tileLeft) - tileLeft,
                                                     std::min(part.right(), tileLeft + TileSize - 1) + 1 - tileLeft);
                const uchar *bits = tile.image.constBits();
                const qsizetype stride = tile.image.bytesPerLine();
                for (int row = top; row <= bottom; ++row) {
                    std::uint64_t rest = tile.dots[std::size_t(row)] & within;
                    if (rest == 0)
                        continue;
                    const auto *from = reinterpret_cast<const QRgb *>(bits + row * stride);
                    QRgb *to = line(ty * TileSize + row) + tileLeft;
                    if (!dotsOnly) {
                        // From the row's first dot pixel to its last: what
                        // lies between is the ground in the tile too.
                        const int x = std::countr_zero(rest);
                        const int end = TileSize - std::countl_zero(rest);
                        copyPixels(to + x, from + x, end - x);
                        continue;
                    }
                    for (; rest != 0; rest &= rest - 1) {
                        const int x = std::countr_zero(rest);
                        if (from[x] != ground)
                            to[x] = from[x];
                    }
                }
            }
        }
    };
    const QRect device = deviceRect(rect, dpr_);
    for (const QRect &clip : raster.clip) {
        const QRect part = (device.translated(raster.offset) & clip).translated(-raster.offset);
        if (part.isEmpty())
            continue;
        if (!dotsOnly)
            fillGround(part);
        copyDots(part);
    }
}

// Beyond the visible part, or at another pixel ratio: every kept dot that
// meets the rectangle, in its order, into a picture of a band of it at a
// time, so that a picture of a huge client area needs no second copy of it.
void TrailLayer::paintFromStore(QPainter &painter, const QRect &rect, qreal dpr, const selvaro::TrailStore &dots) const
{
    paintDeviceFromStore(painter, deviceRect(rect, dpr), dpr, dots);
}

void TrailLayer::paintDeviceFromStore(QPainter &painter, const QRect &device, qreal dpr,
                                      const selvaro::TrailStore &dots) const
{
    if (device.isEmpty() || dots.empty())
        return;
    const int bandHeight = std::max(1, (1 << 20) / device.width());
    for (int top = device.top(); top <= device.bottom(); top += bandHeight) {
        const QRect band(device.left(), top, device.width(), std::min(bandHeight, device.bottom() + 1 - top));
        const QRect logical(
            QPoint(int(std::floor(band.left() / dpr)), int(std::floor(band.top() / dpr))),
            QPoint(int(std::ceil((band.right() + 1) / dpr)), int(std::ceil((band.bottom() + 1) / dpr))));
        const QRect withinReach = logical.adjusted(-Reach, -Reach, 0, 0);
        QImage part;
        bool met = false;
        for (const selvaro::TrailDot &d : dots) {
            if (!withinReach.contains(d.Left, d.Top))
                continue;
            if (!met) {
                met = true;
                part = makeImage(band.size(), QImage::Format_ARGB32_Premultiplied);
                if (part.isNull()) {
                    // No picture to be had: each span straight through the
                    // painter, in device pixels, slowly but without one.
                    painter.save();
                    painter.setRenderHint(QPainter::Antialiasing, false);
                    painter.scale(1 / dpr, 1 / dpr);
                } else {
                    part.fill(Qt::transparent);
                }
            }
            if (part.isNull()) {
                const QColor color = selvaro::toQColor(d.Color);
                forSpans(d, dpr, band,
                         [&](int y, int from, int to) { painter.fillRect(QRect(from, y, to - from, 1), color); });
                continue;
            }
            const QRgb color = qPremultiply(selvaro::toQColor(d.Color).rgba());
            forSpans(d, dpr, band, [&](int y, int from, int to) {
                auto *line = reinterpret_cast<QRgb *>(part.scanLine(y - band.top()));
                std::fill(line + (from - band.left()), line + (to - band.left()), color);
            });
        }
        if (!met)
            continue;
        if (part.isNull()) {
            painter.restore();
            continue;
        }
        part.setDevicePixelRatio(dpr);
        painter.drawImage(QPointF(band.x() / dpr, band.y() / dpr), part);
    }
}

// The cells whose tile could not be made, under a rectangle of the visible
// part: their dots from the store, over the ground the walk over the tiles
// left there. Apart from that walk, whose pixel loops compile less tightly
// around a callback for them (measured with callgrind: a step's paint
// costs 18% more instructions that way).
void TrailLayer::paintLostCells(QPainter &painter, const QRect &rect, qreal dpr, const selvaro::TrailStore &dots) const
{
    const QRect device = deviceRect(rect, dpr_);
    for (const std::uint64_t key : lost_) {
        const int tx = int(std::int32_t(std::uint32_t(key >> 32))), ty = int(std::int32_t(std::uint32_t(key)));
        const QRect part = QRect(tx * TileSize, ty * TileSize, TileSize, TileSize) & device;
        if (!part.isEmpty())
            paintDeviceFromStore(painter, part, dpr, dots);
    }
}

// The visible part's tiles through paintTile(tile, target, source), and
// everything else, or everything at another pixel ratio, from the store.
template<typename PaintTile>
void TrailLayer::paintParts(QPainter &painter, const QRect &rect, qreal dpr, const selvaro::TrailStore &dots,
                            PaintTile paintTile) const
{
    if (rect.isEmpty())
        return;
    if (dpr != dpr_) {
        paintFromStore(painter, rect, dpr, dots);
        return;
    }
    const QRect inside = rect & visible_;
    forTiles(inside, paintTile);
    paintLost(painter, inside, dpr, dots);
    if (inside == rect)
        return;
    for (const QRect &outside : QRegion(rect).subtracted(QRegion(inside)))
        paintFromStore(painter, outside, dpr, dots);
}

void TrailLayer::paintGround(QPainter &painter, const QRect &rect, qreal dpr, const selvaro::TrailStore &dots,
                             const Raster *raster) const
{
    // At the layer's ratio (1, or the zoom's over the window's own pixels)
    // a tile is its part of the ground, dots and all, so only the parts
    // without one are filled: at 1 ms most of a frame's pixels lie on tiles,
    // and filling them first cost a pass over them. Without any tile, the
    // painter's own fill is the fastest.
    if (raster && raster->dpr == dpr && dpr == dpr_ && !tiles_.empty() && visible_.contains(rect)) {
        copyToRaster(*raster, rect, false);
        paintLost(painter, rect, dpr, dots);
        return;
    }
    if (dpr == 1.0 && dpr_ == 1.0 && !tiles_.empty() && visible_.contains(rect)) {
        forCells(
            rect, [&](const QRect &run) { painter.fillRect(run, groundColor_); },
            [&](const QRect &part, const Tile &tile, const QRect &source) {
                painter.drawImage(part.topLeft(), tile.image, source);
            });
        paintLost(painter, rect, dpr, dots);
        return;
    }
    painter.fillRect(rect, groundColor_);
    paintParts(painter, rect, dpr, dots, [&](const QImage &tile, const QPointF &target, const QRect &source) {
        painter.drawImage(target, tile, source);
    });
}

// Over the bodies and the logo, a few small rectangles a frame: the tiles'
// pixels that are not the ground's are the dots'. One opaque tile, copied
// like a plain background, costs a paint no more with dots than without.
void TrailLayer::paintDots(QPainter &painter, const QRect &rect, qreal dpr, const selvaro::TrailStore &dots,
                           const Raster *raster) const
{
    if (raster && raster->dpr == dpr && dpr == dpr_ && visible_.contains(rect)) {
        if (!tiles_.empty())
            copyToRaster(*raster, rect, true);
        paintLost(painter, rect, dpr, dots);
        return;
    }
    const QRgb ground = groundColor_.rgb();
    paintParts(painter, rect, dpr, dots, [&](const QImage &tile, const QPointF &target, const QRect &source) {
        // One picture for every part, of a tile's size at most; only the
        // box around the part's dots is drawn, as a body mostly lies where
        // no dot is.
        if (dotsOnly_.isNull())
            dotsOnly_ = makeImage(QSize(TileSize, TileSize), QImage::Format_ARGB32_Premultiplied);
        if (dotsOnly_.isNull()) {
            const QPoint device(qRound(target.x() * dpr_), qRound(target.y() * dpr_));
            paintDeviceFromStore(painter, QRect(device, source.size()), dpr, dots);
            return;
        }
        dotsOnly_.setDevicePixelRatio(dpr_);
        uchar *bits = dotsOnly_.bits();
        const qsizetype stride = dotsOnly_.bytesPerLine();
        int left = source.width(), right = -1, top = source.height(), bottom = -1;
        for (int y = 0; y < source.height(); ++y) {
            const auto *from = reinterpret_cast<const QRgb *>(tile.constScanLine(source.y() + y)) + source.x();
            auto *to = reinterpret_cast<QRgb *>(bits + y * stride);
            for (int x = 0; x < source.width(); ++x) {
                if (from[x] == ground) {
                    to[x] = 0;
                } else {
                    to[x] = from[x];
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        if (right < 0)
            return;
        painter.drawImage(target + QPointF(left / dpr_, top / dpr_), dotsOnly_,
                          QRectF(left, top, right - left + 1, bottom - top + 1));
    });
}
