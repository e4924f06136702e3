// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_TESTS_EXPECTEDPICTURE_H
#define SELVARO_TESTS_EXPECTEDPICTURE_H

#include "FormFixture.h"
#include "Scene.h"
#include "SceneView.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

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
    // A dot covers its 6 x 6 square less the four corner pixels.
    void paintDot(const selvaro::TrailDot &d, std::uint8_t value)
    {
        for (int dy = 0; dy < selvaro::TrailDot::Size; ++dy) {
            for (int dx = 0; dx < selvaro::TrailDot::Size; ++dx) {
                const bool corner = (dx == 0 || dx == 5) && (dy == 0 || dy == 5);
                const int x = d.Left + dx;
                const int y = d.Top + dy;
                if (!corner && area_.contains(x, y))
                    dots_[std::size_t(y) * std::size_t(area_.width()) + std::size_t(x)] = value;
            }
        }
    }

    QRect area_;
    QRect logo_;
    QList<QRect> panels_;
    const selvaro::Scene &scene_;
    std::vector<std::uint8_t> dots_;
};

#endif
