// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_LESSON_H
#define SELVARO_UI_LESSON_H

#include "PhaseMarks.h"

#include <QObject>
#include <QRectF>
#include <QString>
#include <QTimer>

#include <cstdint>

class LessonMenu;
class TForm1;

// What the lesson's switches show beside the picture: the counter and speed
// in the status bar, and the phase marks on the Moon's trail with their
// legend. It follows the window's steps, resets and layouts.
class Lesson : public QObject {
    Q_OBJECT

public:
    Lesson(TForm1 *form, const LessonMenu *menu);

    const PhaseMarks &phaseMarks() const { return marks_; }
    // Where the legend of the phase marks lies, in the scene's pixels, and
    // the note below its phases: why no marks come while the Moon's trail
    // is off, empty while it is on.
    QRectF legendRect() const;
    QString legendNote() const;

    // Steps made since the last "neu".
    std::uint64_t steps() const;

    // The counter's text for that many steps at that timer interval.
    static QString counterText(std::uint64_t steps, int intervalMs);
    static QString speedText(int intervalMs);

private:
    void showCounter();
    void showPhases(bool on);
    static QString trailOffNote();
    QPointF legendTopRight() const;

    TForm1 *form_;
    const LessonMenu *menu_;
    PhaseMarks marks_;
    // At 1 ms the steps come in bursts of a frame's worth: the status bar
    // is told once a burst, not once a step.
    QTimer counterUpdate_;
};

#endif
