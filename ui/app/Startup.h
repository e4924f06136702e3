// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_STARTUP_H
#define SELVARO_UI_STARTUP_H

#include <QString>
#include <QStringList>

#include <functional>

class QApplication;
class TForm1;

namespace selvaro {

// The program from start to end, as main() runs it: the checks of what it
// needs, the application object, the command line (--help, --version and
// Qt's own options), the window, and the event loop until the window
// closes. beforeShow, when given, sees the window once it exists and before
// it is first shown. Returns the exit status.
int runProgram(int &argc, char **argv, const std::function<void(TForm1 &)> &beforeShow = {});

// What the program sets up before the window exists: the application's
// name, as error boxes and the task bar show it, its version, the desktop
// entry it belongs to, the style that gives hints their half-second delay;
// and a write past the file size limit that fails with an error instead of
// ending the process.
void initializeApplication(QApplication &app);

// Qt takes any scale factor; 0, NaN, infinity or 1e9 leave it idling without
// a window, and -1 or 99 ask for a window far larger than any screen. A
// QT_SCALE_FACTOR, or a QT_SCREEN_SCALE_FACTORS with any factor, that is not
// a finite number from 0.1 to 10 is reported in one line and removed from
// the environment. Must run before the application object exists.
void ignoreUnusableScaleFactors();

// The X11 platform sends the window's pixels through its socket instead of
// shared memory, unless QT_XCB_NO_MITSHM says otherwise. Must run before the
// application object exists.
void useImagesWithoutSharedMemory();

// Where Arial is neither installed nor served by a face of its metrics, as
// on a Windows or Wine without it, the fonts in folder (the zip's fonts/,
// beside the program) are added to the application and stand in for Arial,
// so that the captions keep their designed widths. Returns the families
// added; none where Arial is there, or the folder is missing or holds no
// font.
QStringList useBundledFonts(const QString &folder);

// The line the program says when it finds no graphical desktop at all.
QString noDisplayMessage();

} // namespace selvaro

#endif
