// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_ACCELERATORS_H
#define SELVARO_UI_ACCELERATORS_H

#include <QStringList>

namespace selvaro {

// Marks the accelerators of one menu's captions, item by item in menu order:
// each gets the first digit or letter A-Z (compared in upper case) of its
// caption that no earlier item has taken. A caption with none left gets no
// accelerator. Ampersands already in a caption are shown as they are.
QStringList withAccelerators(const QStringList &captions);

} // namespace selvaro

#endif
