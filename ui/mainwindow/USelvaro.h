// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_USELVARO_H
#define SELVARO_UI_USELVARO_H

#include "AnimationTimer.h"
#include "DesktopOpener.h"
#include "Scene.h"
#include "ui_USelvaro.h"

#include <QFont>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QRect>

class KeysWindow;
class LessonDisplay;
class LessonMenu;
class PathWindow;
class PictureExport;
class QButtonGroup;
class QMenu;
class QPushButton;
class QShortcut;

// The program's one window: the controls of its Qt Designer form (USelvaro.ui)
// under their own names, the scene, and a handler for each thing the user can
// do.
class TForm1 : public QMainWindow, public Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    AnimationTimer *TimerAnimation = nullptr;
    QButtonGroup *RGBezugssystemItems = nullptr;
    // The client area's context menu: copy, save and print the picture.
    PictureExport *PictureExporter = nullptr;
    // The menu "Unterricht", after "Info", and what its switches show.
    LessonMenu *MMUnterricht = nullptr;
    LessonDisplay *lessonDisplay() const { return lessonDisplay_; }
    // The menu "Bild", after "Unterricht": the picture's commands, the very
    // actions of its context menu.
    QMenu *MMBild = nullptr;

    // The radio group's selected item: 0 "Erde", 1 "Sonne".
    int ItemIndex() const;
    // The selected item's caption, "Erde" or "Sonne".
    QString frameName() const;

    const selvaro::Scene &scene() const { return scene_; }
    const selvaro::Body &Erde() const { return scene_.Erde(); }
    const selvaro::Body &Sonne() const { return scene_.Sonne(); }
    const selvaro::Body &Mond() const { return scene_.Mond(); }

    // The client area below the menu bar, less any scroll bars, in the
    // scene's pixels: at a zoom of 2, half as many.
    int ClientWidth() const;
    int ClientHeight() const;

    DesktopOpener &desktopOpener() { return desktopOpener_; }

    // The addresses that the Info menu hands to the desktop, for the build's
    // web host and support address or for the ones given.
    static QUrl homeAddress();
    static QUrl mailAddress();
    static QUrl homeAddress(const QString &webHost);
    static QUrl mailAddress(const QString &supportAddress);

    void FormCreate(QObject *Sender);
    void MMneuClick(QObject *Sender);
    void MMbeendenClick(QObject *Sender);
    void RGBezugssystemClick(QObject *Sender);
    void TimerAnimationTimer(QObject *Sender);
    void ScrollBarGeschwChange(QObject *Sender);
    void ButtonAnimStartClick(QObject *Sender);
    void ButtonAnimStopClick(QObject *Sender);
    void MMhomeClick(QObject *Sender);
    void eMailanAutor1Click(QObject *Sender);

    // Removes both trails and nothing else.
    void clearTrails();

    // The lesson's commands. Start/Stop does what the enabled button does,
    // with the focus left where it is; one step is made only while stopped.
    void startStop();
    void singleStep();
    // Full screen and back: leaving it gives back the window's place, size
    // and zoom as they were before.
    void setFullScreen(bool on);
    // The board mode: the whole window, its panels, controls, menus and
    // picture, scaled by the factor (1 is the window as designed).
    qreal boardFactor() const { return boardFactor_; }
    void setBoardFactor(qreal factor);

    // The lesson's windows, while they are open; each is the form's own and
    // goes with it.
    void openPathWindow();
    void openKeysWindow();
    PathWindow *pathWindow() const;
    KeysWindow *keysWindow() const;

    // Stops the animation after the step being made, as Stop does, from
    // within that step (a receiver of stepped()): the steps that would be
    // due by then are not made.
    void stopHere();

    // Makes the steps that were due before a change the user makes, so that
    // the change applies to the steps after it only: at 1 ms a frame's steps
    // wait for the frame's wake. Every change goes through it first: Start,
    // Stop, the speed, a trail box, the frame, "neu", "Spuren löschen", the
    // zoom and the picture's commands.
    void catchUp();

signals:
    // After each animation step, each reset, each layout of a frame switch,
    // and when the trails were cleared.
    void stepped();
    void reset();
    void laidOut();
    void trailsCleared();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyFonts();
    void assignAccelerators();
    void fitClientArea(int width, int height);
    void fitToScreen();
    QMargins expectedFrame() const;
    void setUpKeyboard();
    void pressHandingOverFocus(QPushButton *pressed, QPushButton *partner, void (TForm1::*handler)(QObject *));
    void showTimerError();
    void describeClientArea();
    void showFrame();
    void connectLesson();
    void laidOutFor(int width, int height, int statusBar);
    void scaleControls(qreal factor);
    void fitWindowToBoard();
    void updateCentring();

    selvaro::Scene scene_;
    // Within one wake of the timer, which may make a frame's steps at once,
    // the client area learns of them once, at the wake's end.
    bool inWake_ = false;
    bool stoppingHere_ = false;
    DesktopOpener desktopOpener_;
    LessonDisplay *lessonDisplay_ = nullptr;
    QPointer<PathWindow> path_;
    QPointer<KeysWindow> keys_;
    QShortcut *leaveFullScreen_ = nullptr;
    // The zoom and pan before full screen, given back after it; and whether
    // the scene was last laid out in full screen, for the larger window: it
    // stays centred then, with no scroll bars for the parts left out.
    qreal zoomBeforeFullScreen_ = 1.0;
    QPoint panBeforeFullScreen_;
    bool laidOutInFullScreen_ = false;
    // The board mode: its factor, and the designed fonts and places of what
    // it scales, taken when it is first used.
    qreal boardFactor_ = 1.0;
    QRect geometryBeforeBoard_;
    bool windowFitsBoard_ = true;
    QHash<QWidget *, QFont> designFonts_;
    QHash<QWidget *, QRect> designGeometries_;
};

#endif
