// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_LESSONMENU_H
#define SELVARO_UI_LESSONMENU_H

#include <QList>
#include <QMenu>

#include "PhaseMarks.h"
#include <QPointer>
#include <QString>
#include <QTimer>

#include <cstdint>

class KeysWindow;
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

    // The counter's text for that many steps at that timer interval.
    static QString counterText(std::uint64_t steps, int intervalMs);
    static QString speedText(int intervalMs);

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

    TForm1 *form_;
    PhaseMarks marks_;
    QPointer<PathWindow> path_;
    QPointer<KeysWindow> keys_;
    QShortcut *leaveFullScreen_ = nullptr;
    // At 1 ms the steps come in bursts of a frame's worth: the status bar
    // is told once a burst, not once a step.
    QTimer counterUpdate_;
};

#endif
