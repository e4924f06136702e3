// SPDX-License-Identifier: GPL-3.0-or-later
#include "Startup.h"

#include "Settings.h"
#include "ToolTipStyle.h"
#include "Translations.h"
#include "USelvaro.h"
#include "WindowGoneFilter.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace selvaro {

namespace {

// Lines the program writes to the terminal itself, before or without a
// window.
void printLine(const QString &line)
{
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
    // Flushed at once, since the fatal handler ends the program with _Exit, which flushes no stdio
    // streams.
    std::fflush(stderr);
}

} // namespace

int runProgram(int &argc, char **argv, const std::function<void(TForm1 &)> &beforeShow)
{
    ignoreUnusableScaleFactor();
    StartupGuard guard;
    QApplication app(argc, argv);
    // Released as soon as the application object exists, so what was held while it was made goes
    // out first.
    guard.release();
    initializeApplication(app);
    // Installed before the parser's description is translated below, so it appears in the chosen
    // language.
    installTranslations(app);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("selvaro",
                                    "Animation der Selvaro: die Bewegung des Mondes um die Erde "
                                    "und mit ihr um die Sonne."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(languageOption());
    // process() ends the program for --help, --version or a bad option, before any window is made.
    parser.process(app);

    TForm1 Form1;
    if (beforeShow)
        beforeShow(Form1);
    Form1.show();
    const WindowGoneFilter windowGone(&Form1);
    return app.exec();
}

void initializeApplication(QApplication &app)
{
    app.setApplicationName(QStringLiteral("selvaro"));
    app.setApplicationDisplayName(QStringLiteral("Selvaro"));
    app.setApplicationVersion(QString::fromUtf8(settings::Version));
    app.setDesktopFileName(QString::fromUtf8(settings::AppId));
    QApplication::setStyle(new ToolTipStyle);
}

void ignoreUnusableScaleFactor()
{
    const char *name = "QT_SCALE_FACTOR";
    // Empty is as good as unset, for Qt too.
    if (qEnvironmentVariableIsEmpty(name))
        return;
    const QString value = qEnvironmentVariable(name);
    // Read as Qt reads it.
    bool ok = false;
    // A value that does not parse, or parses to NaN or infinity, is rejected; 0.05 and 20 fail the
    // range, 1.5 passes.
    const double factor = value.toDouble(&ok);
    if (ok && std::isfinite(factor) && factor >= 0.1 && factor <= 10)
        return;
    printLine(QCoreApplication::translate("selvaro",
                                          "selvaro: QT_SCALE_FACTOR=%1 ignored; it must be a number from 0.1 to 10")
                  .arg(value));
    qunsetenv(name);
}

namespace {

// Copied into its own bytes, so a held message does not rely on the context it came with.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

// A function-local static, shared by the handler, which as a plain function pointer has no object
// to hold state in.
std::vector<HeldMessage> &held()
{
    static std::vector<HeldMessage> messages;
    return messages;
}

QtMessageHandler &previousHandler()
{
    static QtMessageHandler previous = nullptr;
    return previous;
}

void passOn(QtMsgType type, const QByteArray &category, const QString &text)
{
    const QMessageLogContext context(nullptr, 0, nullptr, category.isEmpty() ? nullptr : category.constData());
    if (QtMessageHandler previous = previousHandler())
        previous(type, context, text);
}

// Qt's xcb platform says which display it tried in this warning, whether
// the name came from DISPLAY or from -display; empty when neither gave one.
bool failedX11Display(QString &display)
{
    // The first matching message wins: 'could not connect to display :1' gives ':1', the bare
    // prefix gives an empty name.
    static const QString prefix = QStringLiteral("could not connect to display");
    for (const HeldMessage &m : held()) {
        if (m.category == "qt.qpa.xcb" && m.text.startsWith(prefix)) {
            display = m.text.mid(prefix.size()).trimmed();
            return true;
        }
    }
    return false;
}

} // namespace

QString StartupGuard::noDisplayMessage()
{
    return QCoreApplication::translate(
        "selvaro", "selvaro: no graphical desktop found (X11 or Wayland); Selvaro needs one to show its window.");
}

QString StartupGuard::noConnectionMessage(const QString &display)
{
    return QCoreApplication::translate(
               "selvaro", "selvaro: could not connect to the X11 display %1; Selvaro needs it to show its window.")
        .arg(display);
}

StartupGuard::StartupGuard()
{
    previousHandler() = qInstallMessageHandler(&StartupGuard::handler);
    active_ = true;
}

StartupGuard::~StartupGuard() { release(); }

void StartupGuard::release()
{
    // The usual path releases twice, by hand and in the destructor; the flag makes the second call
    // do nothing.
    if (!active_)
        return;
    active_ = false;
    // The previous handler is restored before the replay, so qt_message_output hands the held
    // messages to it instead of holding them again.
    qInstallMessageHandler(previousHandler());
    for (const HeldMessage &m : held()) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.isEmpty() ? nullptr : m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
    held().clear();
}

// The only fatal error while the application object is made is a platform
// that cannot start. Qt would abort, with a list of plugins and the advice
// to reinstall.
void StartupGuard::handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Non-fatal messages are only held; just a fatal one ends the program here.
    if (type != QtFatalMsg) {
        held().push_back({type, QByteArray(context.category), message});
        return;
    }
    QString display;
    const bool x11Failed = failedX11Display(display);
    // A named display gives the connection line; a nameless xcb failure without WAYLAND_DISPLAY
    // gives the no-desktop line; else Qt's messages replay, the fatal one as critical so passing
    // it on does not abort.
    if (x11Failed && !display.isEmpty()) {
        printLine(noConnectionMessage(display));
    } else if (x11Failed && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        printLine(noDisplayMessage());
    } else {
        for (const HeldMessage &m : held())
            passOn(m.type, m.category, m.text);
        passOn(QtCriticalMsg, QByteArray(context.category), message);
    }
    // Ends at once with FailureStatus, so Qt's abort never follows; no destructors or atexit
    // handlers run.
    std::_Exit(FailureStatus);
}

} // namespace selvaro
