// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_STARTUP_H
#define SELVARO_UI_STARTUP_H

#include <QString>
#include <QtGlobal>

class QApplication;

namespace selvaro {

// What the program sets on its application object before the window exists:
// its name, as error boxes and the task bar show it, and the style that
// gives hints their half-second delay.
void initializeApplication(QApplication &app);

// While the application object is being made, holds back Qt's own messages.
// Should it find no display to open (no X11 or Wayland session), the program
// says so in one line and ends with status 1, instead of Qt's abort. Once
// released, whatever was held back goes out as usual.
class StartupGuard {
public:
    static constexpr int NoDisplayStatus = 1;
    static const char *noDisplayMessage();

    StartupGuard();
    ~StartupGuard();
    StartupGuard(const StartupGuard &) = delete;
    StartupGuard &operator=(const StartupGuard &) = delete;

    void release();

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QtMessageHandler previous_ = nullptr;
    bool active_ = false;
};

} // namespace selvaro

#endif
