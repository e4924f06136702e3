// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_APPLICATION_H
#define SELVARO_UI_APPLICATION_H

class QApplication;

namespace selvaro {

// What the program sets on its application object before the window exists:
// its name, as error boxes and the task bar show it, and the style that
// gives hints their half-second delay.
void initializeApplication(QApplication &app);

} // namespace selvaro

#endif
