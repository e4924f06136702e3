// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_PHASEMARKS_H
#define SELVARO_UI_PHASEMARKS_H

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <array>
#include <set>
#include <tuple>
#include <vector>

class QPainter;
class QRegion;

namespace selvaro {
class Scene;
}

// Where on the Moon's path new moon, the quarters and full moon fall. The
// phase is the Moon's angle from the direction Sun -> Earth, WinkelMond: full
// moon at 0, last quarter at 90 degrees, new moon at 180, first quarter at
// 270. A step turns it by 12 degrees, so a quarter falls between two steps
// (7.5 steps after full moon); its place is worked out where the angle passes
// it, from the scene's angles before and after the step and its bodies. The
// marks are kept apart from the trails: one per distinct place.
class PhaseMarks {
public:
    enum Phase { Vollmond, LetztesViertel, Neumond, ErstesViertel };
    struct Mark {
        Phase phase;
        QPointF centre;
    };

    static constexpr double MarkRadius = 5.0;

    // The scene as it is now is where the next step starts from.
    void start(const selvaro::Scene &scene);
    // After a step: the marks of every phase the step passed, in the frame
    // the step was made in. Returns the area they cover, empty when none was
    // new.
    QRectF stepped(const selvaro::Scene &scene);
    void clear();

    const std::vector<Mark> &marks() const { return marks_; }

    static QString name(Phase phase);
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
    bool started_ = false;
    double winkelErde_ = 0;
    double winkelMond_ = 0;
    std::vector<Mark> marks_;
    std::set<std::tuple<int, long long, long long>> places_;
};

#endif
