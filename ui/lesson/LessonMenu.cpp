// SPDX-License-Identifier: GPL-3.0-or-later
#include "LessonMenu.h"

#include "ColourScheme.h"
#include "Translations.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>

// Builds every action in a fixed order and gives each an object name equal to its member's name;
// only captions, shortcuts and checkability are set here. All checkable items start unchecked,
// except board factor 1 and the screen colour scheme, so a fresh menu leaves everything off.
LessonMenu::LessonMenu(QWidget *parent) : QMenu(tr("Unterricht"), parent)
{
    setObjectName(QStringLiteral("MMUnterricht"));
    // Stores the new action in the member passed by reference and also returns it, so a caller can
    // chain setCheckable on the same action; an empty QKeySequence leaves the action without a
    // shortcut.
    const auto item = [this](QAction *&action, const char *name, const QString &caption, const QKeySequence &key) {
        action = addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        return action;
    };
    item(MMstartStop, "MMstartStop", tr("Start/Stop"), QKeySequence(Qt::Key_F5));
    item(MMeinSchritt, "MMeinSchritt", tr("Ein Schritt"), QKeySequence(Qt::Key_Period));
    item(MMvollbild, "MMvollbild", tr("Vollbild"), QKeySequence(Qt::Key_F11))->setCheckable(true);
    item(MMzaehler, "MMzaehler", tr("Zähler und Tempo in der Statusleiste"), QKeySequence())->setCheckable(true);
    item(MMspurenLoeschen, "MMspurenLoeschen", tr("Spuren löschen"), QKeySequence());
    item(MMphasen, "MMphasen", tr("Mondphasen auf der Mond-Spur"), QKeySequence())->setCheckable(true);
    addSeparator();
    item(MMgroesser, "MMgroesser", tr("Bild vergrößern"), QKeySequence(Qt::CTRL | Qt::Key_Plus));
    // Ctrl+= too: on many keyboards + is Shift+=.
    MMgroesser->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    item(MMkleiner, "MMkleiner", tr("Bild verkleinern"), QKeySequence(Qt::CTRL | Qt::Key_Minus));
    item(MMoriginalgroesse, "MMoriginalgroesse", tr("Bild in Originalgröße"), QKeySequence(Qt::CTRL | Qt::Key_0));
    addSeparator();
    item(MMmondbahn, "MMmondbahn", tr("Mondbahn bei jedem Abstand …"), QKeySequence());
    addSeparator();
    item(MMtasten, "MMtasten", tr("Tasten …"), QKeySequence(Qt::Key_F1));
    // Why the Moon has phases. Last, so that the items above keep the keys
    // they always had.
    addSeparator();
    item(MMtagNacht, "MMtagNacht", tr("Tag- und Nachtseite"), QKeySequence())->setCheckable(true);
    item(MMblick, "MMblick", tr("Blick von der Erde"), QKeySequence())->setCheckable(true);
    item(MMbisVollmond, "MMbisVollmond", tr("bis zum nächsten Vollmond"), QKeySequence());
    item(MMbisNeumond, "MMbisNeumond", tr("bis zum nächsten Neumond"), QKeySequence());
    item(MMbisHalbmond, "MMbisHalbmond", tr("bis zum nächsten Halbmond"), QKeySequence());
    // At the board; after the phases, whose keys stay theirs.
    addSeparator();
    item(MMbeschriftung, "MMbeschriftung", tr("Beschriftung"), QKeySequence())->setCheckable(true);

    MMtafelmodus = addMenu(tr("Tafelmodus"));
    MMtafelmodus->setObjectName(QStringLiteral("MMtafelmodus"));
    boardFactors = new QActionGroup(this);
    // One checkable action per factor, all in one QActionGroup, which is exclusive unless told
    // otherwise, so one factor stays checked. The object name uses ten times the factor: 1.5 gives
    // MMtafel15 and 3.0 gives MMtafel30, so no two steps share a name.
    for (const qreal factor : boardFactorSteps()) {
        QAction *a = MMtafelmodus->addAction(
            factor == 1.0 ? tr("aus") : tr("%1-fach").arg(selvaro::programLocale().toString(factor)));
        a->setObjectName(QStringLiteral("MMtafel%1").arg(int(factor * 10)));
        // The stored factor is what boardFactorAction compares exactly, so a lookup must pass one
        // of the values from boardFactorSteps.
        a->setData(factor);
        a->setCheckable(true);
        a->setChecked(factor == 1.0);
        boardFactors->addAction(a);
    }

    MMfarben = addMenu(tr("Kontrast und Farben"));
    MMfarben->setObjectName(QStringLiteral("MMfarben"));
    colourSchemes = new QActionGroup(this);
    using selvaro::ColourScheme;
    const QList<std::pair<ColourScheme, QString>> schemes{
        {ColourScheme::Screen, tr("Bildschirm")},
        {ColourScheme::Projector, tr("Beamer (starker Kontrast)")},
        {ColourScheme::Print, tr("Druck (weiß, für Graustufen)")},
    };
    for (const auto &[scheme, caption] : schemes) {
        QAction *a = MMfarben->addAction(caption);
        // Object name and data both hold the enum's integer value, which colourSchemeAction
        // matches against.
        a->setObjectName(QStringLiteral("MMfarben%1").arg(int(scheme)));
        a->setData(int(scheme));
        a->setCheckable(true);
        a->setChecked(scheme == ColourScheme::Screen);
        colourSchemes->addAction(a);
    }
}

const QList<qreal> &LessonMenu::boardFactorSteps()
{
    // A function-local static, built on first call and shared by the menu and every caller, so
    // both see the same steps.
    static const QList<qreal> steps{1.0, 1.5, 2.0, 3.0};
    return steps;
}

// Linear search through the group; returns null for a factor that is not one of the steps.
QAction *LessonMenu::boardFactorAction(qreal factor) const
{
    for (QAction *a : boardFactors->actions())
        if (a->data().toReal() == factor)
            return a;
    return nullptr;
}

// Same search by scheme number; null when no action carries that number.
QAction *LessonMenu::colourSchemeAction(int scheme) const
{
    for (QAction *a : colourSchemes->actions())
        if (a->data().toInt() == scheme)
            return a;
    return nullptr;
}
