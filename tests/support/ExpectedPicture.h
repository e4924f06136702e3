// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_TESTS_EXPECTEDPICTURE_H
#define SELVARO_TESTS_EXPECTEDPICTURE_H

#include "Color.h"
#include "FormFixture.h"
#include "Scene.h"
#include "SceneView.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

// The pictures the window tests expect, worked out from the scene's records
// alone, never with the program's own painting code.

// The device pixels a trail dot covers at a pixel ratio: its box starts at
// its corner times the ratio, rounded, and is its size times the ratio,
// rounded, wide and high; the dot covers the pixels of the box whose centres
// lie in the circle inscribed in it. Calls cover(x, y) for each.
template<typename Cover>
void forDotPixels(const selvaro::TrailDot &d, qreal dpr, Cover cover)
{
    const int size = qRound(selvaro::TrailDot::Size * dpr);
    const int x0 = qRound(d.Left * dpr), y0 = qRound(d.Top * dpr);
    const double r = size / 2.0;
    for (int row = 0; row < size; ++row)
        for (int col = 0; col < size; ++col) {
            const double dx = col + 0.5 - r, dy = row + 0.5 - r;
            if (dx * dx + dy * dy <= r * r)
                cover(x0 + col, y0 + row);
        }
}

// Every dot, in the order given, painted one by one onto a transparent
// picture of the given logical size at the pixel ratio.
template<typename Dots>
QImage dotsOnly(const Dots &dots, const QSize &size, qreal dpr)
{
    QImage image((QSizeF(size) * dpr).toSize(), QImage::Format_ARGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    for (const selvaro::TrailDot &d : dots) {
        const QRgb color = selvaro::toQColor(d.Color).rgba();
        forDotPixels(d, dpr, [&](int x, int y) {
            if (image.rect().contains(x, y))
                image.setPixel(x, y, color);
        });
    }
    return image;
}

// What the client area ought to show, worked out from the scene alone: the
// Earth, the Sun and the Moon in that order, the logo above them, every trail
// dot above that in the order the dots were made, and the panels above all.
// Where a panel, the logo or a body's outline decides a pixel, it says
// nothing. Pixels are the client area's own, at a pixel ratio of 1.
class ExpectedPicture {
public:
    // dots: oldest first, every dot ever made or the scene's kept ones.
    template<typename Dots>
    ExpectedPicture(const SceneView *area, const selvaro::Scene &scene, const Dots &dots)
        : area_(area->rect()),
          logo_(area->image1Geometry()),
          scene_(scene)
    {
        for (const QWidget *w : area->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (!w->isHidden())
                panels_ << w->geometry();
        dots_.assign(std::size_t(area_.width()) * std::size_t(area_.height()), 0);
        for (const selvaro::TrailDot &d : dots)
            paintDot(d, d.Color == selvaro::clBlue ? 1 : 2);
    }

    // The colour at p, or nothing where it cannot be told.
    std::optional<QColor> at(QPoint p) const
    {
        if (!area_.contains(p))
            return std::nullopt;
        for (const QRect &panel : panels_)
            if (panel.contains(p))
                return std::nullopt;
        switch (dots_[std::size_t(p.y()) * std::size_t(area_.width()) + std::size_t(p.x())]) {
        case 1:
            return colors::Blue;
        case 2:
            return colors::Orange;
        default:
            break;
        }
        if (logo_.contains(p))
            return std::nullopt;
        const std::pair<const selvaro::Body *, QColor> bodies[]
            = {{&scene_.Mond(), colors::Orange}, {&scene_.Sonne(), colors::Yellow}, {&scene_.Erde(), colors::Blue}};
        for (const auto &[body, color] : bodies) {
            if (!body->Visible)
                continue;
            // A circle of diameter Width about the middle of its box, with a
            // one-pixel outline on its rim.
            const double r = body->Width / 2.0;
            const double dx = p.x() + 0.5 - (body->Left + r);
            const double dy = p.y() + 0.5 - (body->Top + r);
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d <= r - 1.75)
                return color;
            if (d < r + 0.75)
                return std::nullopt;
        }
        return colors::Cream;
    }

    // The first place where image differs from what is expected among
    // points; empty when none does. counted: how many points could be told.
    QString firstMismatch(const QImage &image, const QList<QPoint> &points, int *counted = nullptr) const
    {
        int told = 0;
        QString mismatch;
        for (const QPoint &p : points) {
            const std::optional<QColor> expected = at(p);
            if (!expected)
                continue;
            ++told;
            const QColor seen = image.pixelColor(p).toRgb();
            if (seen != *expected && mismatch.isEmpty())
                mismatch = QStringLiteral("at %1,%2 %3 instead of %4")
                               .arg(p.x())
                               .arg(p.y())
                               .arg(seen.name(), expected->name());
        }
        if (counted)
            *counted = told;
        return mismatch;
    }

    static QPoint centreOf(const selvaro::Body &b) { return {b.centreX(), b.centreY()}; }
    static QPoint centreOf(const selvaro::TrailDot &d) { return {d.centreX(), d.centreY()}; }

private:
    // At a ratio of 1 a dot covers its 6 x 6 square less the four corner
    // pixels.
    void paintDot(const selvaro::TrailDot &d, std::uint8_t value)
    {
        forDotPixels(d, 1.0, [&](int x, int y) {
            if (area_.contains(x, y))
                dots_[std::size_t(y) * std::size_t(area_.width()) + std::size_t(x)] = value;
        });
    }

    QRect area_;
    QRect logo_;
    QList<QRect> panels_;
    const selvaro::Scene &scene_;
    std::vector<std::uint8_t> dots_;
};

// What the scene alone decides of each device pixel of its picture: the
// colour where the pixel lies wholly inside one region of one colour (a
// body's fill, its outline, a dot, the ground) with no edge of anything
// above crossing it; nothing where an edge crosses it or the logo lies.
// Worked out from the shapes, so it holds for a renderer that smooths
// edges as well as for the window's hard ones.
class DecidedPixels {
public:
    struct Pixel {
        QColor color;
        bool decided = true;
        int dot = -1; // the dot that decides it, if any
        int coveredDot = -1; // the dot it would show without that one
    };

    DecidedPixels(const TForm1 &form, qreal dpr) : dpr_(dpr), size_((QSizeF(form.ClientArea->size()) * dpr).toSize())
    {
        pixels_.assign(std::size_t(size_.width()) * std::size_t(size_.height()), Pixel{colors::Cream});
        for (const selvaro::Body *b : form.scene().Bodies()) {
            if (!b->Visible)
                continue;
            const QPointF c(b->Left + b->Width / 2.0, b->Top + b->Height / 2.0);
            // The outline is a 1-pixel ring along the body's edge.
            paintDisc(c, b->Width / 2.0, colors::Black, -1);
            paintDisc(c, b->Width / 2.0 - 1, selvaro::toQColor(b->BrushColor), -1);
        }
        const QRectF logo = form.ClientArea->image1Geometry();
        forBox(logo, [&](Pixel &p, const QRectF &) { p.decided = false; });
        int index = 0;
        for (const selvaro::TrailDot &d : form.scene().SpurPunkte())
            paintDisc(QPointF(d.centreX(), d.centreY()), 3, selvaro::toQColor(d.Color), index++);
    }

    QSize size() const { return size_; }
    const Pixel &at(int x, int y) const
    {
        return pixels_[std::size_t(y) * std::size_t(size_.width()) + std::size_t(x)];
    }

private:
    // Calls paint on each device pixel whose box meets the logical one.
    template<typename Paint>
    void forBox(const QRectF &box, Paint paint)
    {
        const int x0 = std::max(0, int(std::floor(box.left() * dpr_)));
        const int y0 = std::max(0, int(std::floor(box.top() * dpr_)));
        const int x1 = std::min(size_.width(), int(std::ceil(box.right() * dpr_)));
        const int y1 = std::min(size_.height(), int(std::ceil(box.bottom() * dpr_)));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                paint(pixels_[std::size_t(y) * std::size_t(size_.width()) + std::size_t(x)],
                      QRectF(x / dpr_, y / dpr_, 1 / dpr_, 1 / dpr_));
    }

    void paintDisc(const QPointF &c, double r, const QColor &color, int dot)
    {
        // A curve drawn as Bézier segments strays from the true circle by a
        // few thousandths of a pixel; keep clear of that.
        constexpr double margin = 0.05;
        const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
        forBox(box, [&](Pixel &p, const QRectF &px) {
            const double nx = std::clamp(c.x(), px.left(), px.right()) - c.x();
            const double ny = std::clamp(c.y(), px.top(), px.bottom()) - c.y();
            const double fx = std::max(std::abs(px.left() - c.x()), std::abs(px.right() - c.x()));
            const double fy = std::max(std::abs(px.top() - c.y()), std::abs(px.bottom() - c.y()));
            const double nearest = std::hypot(nx, ny), farthest = std::hypot(fx, fy);
            if (nearest >= r + margin)
                return;
            if (farthest <= r - margin) {
                if (dot >= 0 && p.decided && p.dot >= 0)
                    p.coveredDot = p.dot;
                else if (dot >= 0)
                    p.coveredDot = -1;
                p.color = color;
                p.decided = true;
                p.dot = dot;
            } else {
                p.decided = false;
                p.dot = -1;
            }
        });
    }

    qreal dpr_;
    QSize size_;
    std::vector<Pixel> pixels_;
};

#endif
