// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_ACCELERATORS_H
#define SELVARO_UI_ACCELERATORS_H

#include <QList>
#include <QStringList>

class QAction;

namespace selvaro {

// Marks the accelerators of one menu's captions, item by item in menu order:
// each gets the first digit or letter A-Z (compared in upper case) of its
// caption that no earlier item has taken. A caption with none left gets no
// accelerator. Ampersands already in a caption are shown as they are.
QStringList withAccelerators(const QStringList &captions);

// The same for the actions of one menu, in their order: each gets its
// caption with its accelerator marked.
void markAccelerators(const QList<QAction *> &actions);

} // namespace selvaro

#endif
