// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_STARTUP_H
#define SELVARO_UI_STARTUP_H

#include <QString>
#include <QtGlobal>

#include <functional>

class QApplication;
class TForm1;

namespace selvaro {

// The program from start to end, as main() runs it: the application object,
// the command line (--help, --version and Qt's own options), the window,
// and the event loop until the window closes. beforeShow, when given, sees
// the window once it exists and before it is first shown. Returns the exit
// status.
int runProgram(int &argc, char **argv, const std::function<void(TForm1 &)> &beforeShow = {});

// What the program sets on its application object before the window exists:
// its name, as error boxes and the task bar show it, its version, the
// desktop entry it belongs to, and the style that gives hints their
// half-second delay.
void initializeApplication(QApplication &app);

// Qt takes any QT_SCALE_FACTOR; 0, NaN, infinity or 1e9 leave it idling
// without a window, and -1 asks for a window 65376 pixels wide. One that is
// not a finite number from 0.1 to 10 is reported in one line and removed
// from the environment. Must run before the application object exists.
void ignoreUnusableScaleFactor();

// While the application object is being made, holds back Qt's own messages.
// Should the platform fail to start, the program says in one line what is
// missing and ends with status 1, instead of Qt's abort: there is no display
// at all, or the named X11 display could not be reached. For any other
// cause (a platform plugin that does not exist, say) Qt's own messages are
// the ones that say what is wrong: they go out as they came, and the
// program ends with status 1 as well. Once released, whatever was held back
// goes out as usual.
class StartupGuard {
public:
    static constexpr int FailureStatus = 1;
    static QString noDisplayMessage();
    static QString noConnectionMessage(const QString &display);

    StartupGuard();
    ~StartupGuard();
    StartupGuard(const StartupGuard &) = delete;
    StartupGuard &operator=(const StartupGuard &) = delete;

    void release();

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message);

    bool active_ = false;
};

} // namespace selvaro

#endif
