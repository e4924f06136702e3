// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_MOONPATH_H
#define SELVARO_UI_MOONPATH_H

#include "LunarPath.h"

#include <QPointF>
#include <QPolygonF>

#include <vector>

// The scene's path of the Moon around the Sun in Qt's points, as the window
// "Mondbahn bei jedem Abstand" draws it: the same path, ratios and shapes,
// with the points of the Earth and the Moon as QPointF.
class MoonPath : public selvaro::LunarPath {
public:
    static QPointF toQt(Point point) { return QPointF(point.x, point.y); }
    static QPolygonF toQt(const std::vector<Point> &points)
    {
        QPolygonF polygon;
        polygon.reserve(qsizetype(points.size()));
        for (const Point &point : points)
            polygon << toQt(point);
        return polygon;
    }

    static QPointF earth(double t) { return toQt(LunarPath::earth(t)); }
    static QPointF moon(double ratio, double t) { return toQt(LunarPath::moon(ratio, t)); }
    static QPolygonF year(double ratio, int samplesPerStep) { return toQt(LunarPath::year(ratio, samplesPerStep)); }
};

#endif
