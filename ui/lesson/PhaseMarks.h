// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_PHASEMARKS_H
#define SELVARO_UI_PHASEMARKS_H

#include "MoonPhase.h"
#include "PhaseTracker.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <array>
#include <vector>

class QPainter;
class QRegion;

namespace selvaro {
class Scene;
}

// The phases on the Moon's path, drawn where the scene's phase tracker puts
// them: each a small picture of the Moon as seen from the Earth, with a
// legend, over the picture and apart from the trail dots.
class PhaseMarks {
public:
    using Phase = selvaro::PhaseTracker::Phase;
    using enum selvaro::PhaseTracker::Phase;
    struct Mark {
        Phase phase;
        QPointF centre;
    };

    static constexpr double MarkRadius = 5.0;

    // What the tracker is told (see selvaro::PhaseTracker).
    void start(const selvaro::Scene &scene) { tracker_.start(scene); }
    // After a step: the area that the new marks cover, empty when none came.
    QRectF stepped(const selvaro::Scene &scene);
    void clear();

    const std::vector<Mark> &marks() const { return marks_; }

    // The names a class learns, for the marks and for the Moon as seen from
    // the Earth alike.
    static QString name(Phase phase);
    static QString name(selvaro::MoonPhase::Name name);
    static QRectF rectOf(const Mark &mark);
    // The marks and the legend that lie in the region (logical pixels):
    // a frame's damage is a few small rectangles, and text is slow to draw.
    // Each is a picture of dpr device pixels to a logical one, placed on a
    // whole one of them, so the window, a vector file and a page show the
    // same pixels of it.
    void paint(QPainter &p, const QRectF &legend, const QString &note, const QRegion &region, qreal dpr) const;
    static void paintMark(QPainter &p, Phase phase, const QPointF &centre);
    // Where the legend lies in logical pixels, with the note's lines below
    // the phases unless the note is empty.
    static QRectF legendRect(const QPointF &topRight, const QString &note = QString());
    static void paintLegend(QPainter &p, const QRectF &rect, const QString &note = QString());
    // The pictures paint() places: a mark's, its corner at rectOf()'s, and
    // the legend's, of scale device pixels to a logical one.
    static QImage markPicture(Phase phase, qreal scale);
    static QImage legendPicture(const QSizeF &size, const QString &note, qreal scale);

private:
    // Each phase's mark drawn once per scale, as the window needs it: drawn
    // as shapes at every frame the marks cost 10% more CPU a step at 1 ms
    // (timer_bench).
    const QImage &markImage(Phase phase, qreal scale) const;
    const QImage &legendImage(const QSizeF &size, const QString &note, qreal scale) const;

    mutable std::array<QImage, 4> images_;
    mutable qreal imageScale_ = 0;
    mutable QImage legend_;
    mutable qreal legendScale_ = 0;
    mutable QString legendNote_;
    selvaro::PhaseTracker tracker_;
    // The tracker's marks as the painter takes them.
    std::vector<Mark> marks_;
};

#endif
