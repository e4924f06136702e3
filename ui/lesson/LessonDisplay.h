// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_LESSONDISPLAY_H
#define SELVARO_UI_LESSONDISPLAY_H

#include "MoonPhase.h"
#include "PhaseMarks.h"
#include "ScenePainter.h"

#include <QObject>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>

class LessonMenu;
class QAbstractButton;
class QLabel;
class QStatusBar;
class SceneView;

namespace selvaro {
class Scene;
}

// What the lesson's switches show beside the window's own picture: the
// counter and speed in the status bar, the phase marks on the Moon's trail
// with their legend, the day and night sides, the view from the Earth, the
// note on the loops, and the runs to the next phase. The window it shows in
// tells it of the scene's steps, resets and layouts, of cleared trails, of
// the trail box and the speed, and of its own size.
class LessonDisplay : public QObject {
    Q_OBJECT

public:
    // What the display shows in, and the few things only the window can do.
    struct Window {
        SceneView *view = nullptr;
        QStatusBar *statusBar = nullptr;
        // Start: a run to a phase starts as it does, and ends when it is
        // enabled again.
        QAbstractButton *start = nullptr;
        // Makes the steps due before a change; stops the animation after the
        // step being made, from within that step.
        std::function<void()> catchUp;
        std::function<void()> stopHere;
        // The animation timer's interval in milliseconds.
        std::function<int()> interval;
        // The client area in the scene's pixels.
        std::function<QSize()> clientSize;
    };

    LessonDisplay(const selvaro::Scene &scene, const LessonMenu *menu, Window window, QObject *parent = nullptr);

    const PhaseMarks &phaseMarks() const { return marks_; }
    // Where the legend of the phase marks lies, in the scene's pixels, and
    // the note below its phases: why no marks come while the Moon's trail
    // is off, empty while it is on.
    QRectF legendRect() const;
    QString legendNote() const;

    // Steps made since the last "neu".
    std::uint64_t steps() const;

    // The counter's text for that many steps at that timer interval, in
    // that frame: the Moon's laps round the Earth are counted where it is
    // seen going round, in frame "Erde".
    static QString counterText(std::uint64_t steps, int intervalMs, int frame);
    static QString speedText(int intervalMs);

    // What the lesson adds to the picture now, for the scene as it is.
    ScenePainter::Lesson lesson() const;
    // Where the Moon as seen from the Earth is shown, in the scene's pixels.
    QRectF insetRect() const;
    // The phase that the animation runs to, while it does.
    std::optional<selvaro::PhaseTarget::Goal> seeking() const;
    // The status bar's note on where the loops come from, while it is shown.
    QLabel *loopNote() const { return loopNote_; }
    // In a sentence, or in few words beside the counter.
    static QString loopNoteText(bool beside);

    // The lesson's picture after a change of the scene, of the items or of
    // the part of the scene the window shows: what changed is repainted.
    void updateLesson();

    // What the window tells: after each step, each reset ("neu"), each
    // layout of a frame switch, when the trails were cleared, when the
    // Moon's trail box or the speed changed.
    void sceneStepped();
    void sceneReset();
    void sceneLaidOut();
    void trailsCleared();
    void moonTrailToggled();
    void speedChanged();

signals:
    // The note on the loops leads to the window with the Moon's path.
    void pathWindowWanted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showCounter();
    void showPhases(bool on);
    static QString trailOffNote();
    // The part of the scene the window shows: all of it from the corner,
    // or, centred, as much of it as lies in view.
    QRectF shownScene() const;
    void seek(selvaro::PhaseTarget::Goal goal);
    void showLoopNote();
    void counterChanged();
    // The angles start afresh: the way to the phase is counted from there.
    void restarted();

    const selvaro::Scene &scene_;
    const LessonMenu *menu_;
    Window window_;
    PhaseMarks marks_;
    // At 1 ms the steps come in bursts of a frame's worth: the status bar
    // is told once a burst, not once a step.
    QTimer counterUpdate_;
    std::optional<selvaro::PhaseTarget> target_;
    QLabel *loopNote_ = nullptr;
};

#endif
