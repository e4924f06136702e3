// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_LESSONMENU_H
#define SELVARO_UI_LESSONMENU_H

#include <QMenu>

class QAction;
class QActionGroup;

// The menu "Unterricht": what a teacher in front of a class needs beside
// the window's own controls. It holds the actions only; the window connects
// them to what they do. Everything in it starts switched off: until it is
// used, the window is as it always was.
class LessonMenu : public QMenu {
    Q_OBJECT

public:
    explicit LessonMenu(QWidget *parent = nullptr);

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
    QAction *MMbeschriftung = nullptr;

    // "Tafelmodus": the whole window at one of these factors, or as it is.
    QMenu *MMtafelmodus = nullptr;
    QActionGroup *boardFactors = nullptr;
    // "Kontrast und Farben": the picture's colours, for a screen, a
    // projector or paper.
    QMenu *MMfarben = nullptr;
    QActionGroup *colourSchemes = nullptr;

    // The board factors offered, 1 (off) first; each action's data is its
    // factor, and each colour action's data its scheme's number.
    static const QList<qreal> &boardFactorSteps();
    QAction *boardFactorAction(qreal factor) const;
    QAction *colourSchemeAction(int scheme) const;
};

#endif
