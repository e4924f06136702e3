// SPDX-License-Identifier: GPL-3.0-or-later
#include "Startup.h"

#include "ToolTipStyle.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace selvaro {

void initializeApplication(QApplication &app)
{
    app.setApplicationName(QStringLiteral("selvaro"));
    app.setApplicationDisplayName(QStringLiteral("Selvaro"));
    app.setDesktopFileName(QStringLiteral("selvaro"));
    QApplication::setStyle(new ToolTipStyle);
}

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

std::vector<HeldMessage> &held()
{
    static std::vector<HeldMessage> messages;
    return messages;
}

} // namespace

const char *StartupGuard::noDisplayMessage()
{
    return "selvaro: no graphical desktop found (X11 or Wayland); Selvaro needs one to show its window.";
}

StartupGuard::StartupGuard()
{
    previous_ = qInstallMessageHandler(&StartupGuard::handler);
    active_ = true;
}

StartupGuard::~StartupGuard() { release(); }

void StartupGuard::release()
{
    if (!active_)
        return;
    active_ = false;
    qInstallMessageHandler(previous_);
    for (const HeldMessage &m : held()) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.isEmpty() ? nullptr : m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
    held().clear();
}

void StartupGuard::handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg) {
        // The only fatal error while the application object is made is a
        // platform that cannot start, which on a desktop system means that
        // there is no display to connect to.
        std::fputs(noDisplayMessage(), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
        std::_Exit(NoDisplayStatus);
    }
    held().push_back({type, QByteArray(context.category), message});
}

} // namespace selvaro
