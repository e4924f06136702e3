// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_LESSONMENU_H
#define SELVARO_UI_LESSONMENU_H

#include <QList>
#include <QMenu>

#include "MoonPhase.h"
#include "PhaseMarks.h"
#include "ScenePainter.h"
#include <QPointer>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <optional>

class KeysWindow;
class QLabel;
class PathWindow;
class QAction;
class QShortcut;
class TForm1;

// The menu "Unterricht": what a teacher in front of a class needs beside
// the window's own controls. Start and stop from anywhere, a single step,
// full screen, a counter in the status bar, clearing the trails, the
// Moon's path at any distance, and the list of keys. Everything in it
// starts switched off: until it is used, the window is as it always was.
class LessonMenu : public QMenu {
    Q_OBJECT

public:
    explicit LessonMenu(TForm1 *form);

    QAction *MMstartStop = nullptr;
    QAction *MMeinSchritt = nullptr;
    QAction *MMvollbild = nullptr;
    QAction *MMzaehler = nullptr;
    QAction *MMspurenLoeschen = nullptr;
    QAction *MMphasen = nullptr;
    QAction *MMgroesser = nullptr;
    QAction *MMkleiner = nullptr;
    QAction *MMoriginalgroesse = nullptr;
    QAction *MMmondbahn = nullptr;
    QAction *MMtasten = nullptr;
    QAction *MMtagNacht = nullptr;
    QAction *MMblick = nullptr;
    QAction *MMbisVollmond = nullptr;
    QAction *MMbisNeumond = nullptr;
    QAction *MMbisHalbmond = nullptr;

    // The zooms of the picture, smallest first; 1 is the picture as it is.
    static const QList<qreal> &zooms();
    void zoomBy(int steps);
    void setZoom(qreal zoom);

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

    // The windows it opened, while they are open.
    PathWindow *pathWindow() const;
    KeysWindow *keysWindow() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startStop();
    void singleStep();
    void setFullScreen(bool on);
    void showCounter();
    void openPathWindow();
    void openKeysWindow();

    void showPhases(bool on);
    static QString trailOffNote();
    // The lesson's picture after a change of the scene or of the items:
    // what changed is repainted.
    void updateLesson();
    void seek(selvaro::PhaseTarget::Goal goal);
    void showLoopNote();

    TForm1 *form_;
    PhaseMarks marks_;
    QPointer<PathWindow> path_;
    QPointer<KeysWindow> keys_;
    QShortcut *leaveFullScreen_ = nullptr;
    // At 1 ms the steps come in bursts of a frame's worth: the status bar
    // is told once a burst, not once a step.
    QTimer counterUpdate_;
    std::optional<selvaro::PhaseTarget> target_;
    QLabel *loopNote_ = nullptr;
};

#endif
