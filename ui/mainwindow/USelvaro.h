// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_USELVARO_H
#define SELVARO_UI_USELVARO_H

#include "AnimationTimer.h"
#include "DesktopOpener.h"
#include "Scene.h"
#include "ui_USelvaro.h"

#include <QMainWindow>

class LessonMenu;
class PictureExport;
class QButtonGroup;
class QPushButton;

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
    // The menu "Unterricht", after "Info".
    LessonMenu *MMUnterricht = nullptr;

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

    selvaro::Scene scene_;
    // Within one wake of the timer, which may make a frame's steps at once,
    // the client area learns of them once, at the wake's end.
    bool inWake_ = false;
    DesktopOpener desktopOpener_;
};

#endif
