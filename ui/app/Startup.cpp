// SPDX-License-Identifier: GPL-3.0-or-later
#include "Startup.h"

#include "CommandLine.h"
#include "FormStyle.h"
#include "Settings.h"
#include "Translations.h"
#include "USelvaro.h"
#include "WindowGoneFilter.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <vector>

namespace selvaro {

namespace {

constexpr int FailureStatus = 1;

// Read as Qt reads a factor.
bool usableFactor(QStringView text)
{
    bool ok = false;
    const double factor = text.toDouble(&ok);
    return ok && std::isfinite(factor) && factor >= 0.1 && factor <= 10;
}

// No platform named, and neither an X11 nor a Wayland display to be found:
// Qt would abort, with a list of plugins and the advice to reinstall. Any
// other failure of the platform is Qt's to explain.
bool noDesktop(const CommandLine &commandLine)
{
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !commandLine.namesPlatform();
}

} // namespace

void useImagesWithoutSharedMemory()
{
    // With shared memory, Qt's X11 platform waits for the X server before
    // each paint that touches the last one's pixels, which is every frame
    // of the animation: a round trip and two thread switches a frame.
    // Measured at 1 ms, frame "Sonne", both trails: a fifth less CPU
    // without. A whole window's pixels through the socket take a few
    // milliseconds, on a resize or an expose.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

int runProgram(int &argc, char **argv, const std::function<void(TForm1 &)> &beforeShow)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments += QString::fromLocal8Bit(argv[i]);
    const CommandLine commandLine(arguments);
    ignoreUnusableScaleFactors();
    useImagesWithoutSharedMemory();
    if (commandLine.showsWindow() && noDesktop(commandLine)) {
        printLine(noDisplayMessage());
        return FailureStatus;
    }
    // Help, version and a line that cannot be used show no window, so they
    // need no desktop: they run on the platform without a screen, whatever
    // the line and the environment name.
    char platformOption[] = "-platform";
    char minimal[] = "minimal";
    std::vector<char *> withoutWindow{argv[0], platformOption, minimal, nullptr};
    int withoutWindowCount = 3;
    const bool window = commandLine.showsWindow();

    QApplication app(window ? argc : withoutWindowCount, window ? argv : withoutWindow.data());
    initializeApplication(app);
    installTranslations(app, commandLine.language());
    if (!window)
        return commandLine.answer();
    useBundledFonts(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("fonts")));

    TForm1 Form1;
    if (beforeShow)
        beforeShow(Form1);
    Form1.show();
    const WindowGoneFilter windowGone;
    return app.exec();
}

void initializeApplication(QApplication &app)
{
    app.setApplicationName(QStringLiteral("selvaro"));
    app.setApplicationDisplayName(QStringLiteral("Selvaro"));
    app.setApplicationVersion(QString::fromUtf8(settings::Version));
    app.setDesktopFileName(QString::fromUtf8(settings::AppId));
    QApplication::setStyle(new FormStyle);
#ifdef SIGXFSZ
    // A save past `ulimit -f` then fails with EFBIG, which the program
    // reports, instead of the signal ending it with every trail lost.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

void ignoreUnusableScaleFactors()
{
    const auto ignore = [](const char *name, const QString &value, const char *rule) {
        printLine(QStringLiteral("selvaro: %1=%2 ignored; %3").arg(QLatin1String(name), value, QLatin1String(rule)));
        qunsetenv(name);
    };
    // Empty is as good as unset, for Qt too.
    if (!qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) {
        const QString value = qEnvironmentVariable("QT_SCALE_FACTOR");
        if (!usableFactor(value))
            ignore("QT_SCALE_FACTOR", value, "it must be a number from 0.1 to 10");
    }
    // "1.5;2" by screen order, or "HDMI-1=1.5;DP-1=2" by screen name.
    if (!qEnvironmentVariableIsEmpty("QT_SCREEN_SCALE_FACTORS")) {
        const QString value = qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS");
        for (QStringView entry : QStringView(value).split(u';', Qt::SkipEmptyParts)) {
            if (!usableFactor(entry.mid(entry.lastIndexOf(u'=') + 1))) {
                ignore("QT_SCREEN_SCALE_FACTORS", value, "each factor must be a number from 0.1 to 10");
                break;
            }
        }
    }
}

QStringList useBundledFonts(const QString &folder)
{
    // The captions were laid out for Arial's widths: in a wider fallback
    // face "Geschwindigkeit" loses its last letter. Liberation Sans has
    // Arial's metrics, and fontconfig serves it for Arial where it is
    // installed.
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(13);
    const QString resolved = QFontInfo(arial).family();
    if (resolved == QLatin1String("Arial") || resolved == QLatin1String("Liberation Sans"))
        return {};
    QStringList families;
    const QFileInfoList files
        = QDir(folder).entryInfoList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        const int id = QFontDatabase::addApplicationFont(file.filePath());
        if (id >= 0)
            families += QFontDatabase::applicationFontFamilies(id);
    }
    families.removeDuplicates();
    // An application font is found by its own name only.
    if (!families.isEmpty())
        QFont::insertSubstitutions(QStringLiteral("Arial"), families);
    return families;
}

QString noDisplayMessage()
{
    return QCoreApplication::translate(
        "selvaro", "selvaro: no graphical desktop found (X11 or Wayland); Selvaro needs one to show its window.");
}

} // namespace selvaro
