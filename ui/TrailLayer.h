// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_TRAILLAYER_H
#define SELVARO_UI_TRAILLAYER_H

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

#include <vector>

class QPainter;

// Every trail dot drawn so far, kept twice in device pixels: on the window's
// ground, opaque, so that a paint copies it like a plain background; and on
// a transparent ground, laid over just the bodies and the logo, which lie
// below the dots. A paint so costs the same with ten million dots as with
// none, and the memory is the window's size, whatever the number of dots.
class TrailLayer {
public:
    explicit TrailLayer(const QColor &ground);

    bool isNull() const { return size_.isEmpty(); }
    qreal devicePixelRatio() const { return dpr_; }
    // Whether it holds the logical size at this pixel ratio.
    bool covers(const QSize &logical, qreal dpr) const;

    // Starts afresh, empty, at least the logical size at this pixel ratio.
    void reset(const QSize &logical, qreal dpr);
    // Grows to hold the logical size, keeping every dot, with room to spare.
    void grow(const QSize &logical);
    // Removes every dot.
    void clear();

    // A filled circle of 6 x 6 logical pixels at its top-left corner: the
    // device pixels whose centres lie inside it.
    void drawDot(const QPoint &topLeft, int size, const QColor &color);

    // The ground with its dots, over the rectangle (logical pixels).
    void paintGround(QPainter &painter, const QRect &rect) const;
    // Only the dots, over the rectangle, on top of what is there.
    void paintDots(QPainter &painter, const QRect &rect) const;

private:
    QRect sourceRect(const QRect &rect) const;

    void allocate();

    QColor groundColor_;
    // In device pixels. The pictures are made with the first dot: until then
    // the ground is plain and there is nothing to lay over the bodies.
    QSize size_;
    qreal dpr_ = 0;
    QImage ground_;
    QImage dots_;
    bool blank_ = true;
    std::vector<int> spans_;
    int spanSize_ = 0;
};

#endif
