// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "Translations.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace selvaro {

namespace {

constexpr int MissingValueStatus = 2;

// The end of the options. Appended to the line, it is also what an option
// at the end takes for its value: Qt's parser takes whatever word follows an
// option that needs a value, and has no way to say which option lacked one.
const QString EndOfOptions = QStringLiteral("--");

struct QtOption {
    const char *name;
    const char *valueName; // nullptr for a switch
    const char *context; // where the description's translation is
    const char *description;
};

// The options that Qt itself reads from the command line before the
// program sees it. The parser must know them to tell their values from the
// program's options. Where Qt describes an option, the description is Qt's,
// word for word, so that Qt's translation has it; Qt describes neither its
// widget options nor, outside an X11 session, its X11 ones.
const QtOption QtOptions[] = {
    {"qmljsdebugger", "value", "QCoreApplication",
     "Activates the QML/JS debugger with a specified port. The value must be of format port:1234[,block]. "
     "\"block\" makes the application wait for a connection."},
    {"platform", "platformName[:options]", "QGuiApplication",
     "QPA plugin. See QGuiApplication documentation for available options for each plugin."},
    {"platformpluginpath", "path", "QGuiApplication", "Path to the platform plugins."},
    {"platformtheme", "theme", "QGuiApplication", "Platform theme."},
    {"plugin", "plugin", "QGuiApplication", "Additional plugins to load, can be specified multiple times."},
    {"qwindowgeometry", "geometry", "QGuiApplication",
     "Window geometry for the main window, using the X11-syntax, like 100x100+50+50."},
    {"qwindowicon", "icon", "QGuiApplication", "Default window icon."},
    {"qwindowtitle", "title", "QGuiApplication", "Title of the first window."},
    {"reverse", nullptr, "QGuiApplication",
     "Sets the application's layout direction to Qt::RightToLeft (debugging helper)."},
    {"session", "session", "QGuiApplication", "Restores the application from an earlier session."},
    {"testability", nullptr, "selvaro",
     QT_TRANSLATE_NOOP("selvaro", "Lädt Qts Bibliothek für automatische Tests (qttestability).")},
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    {"display", "display", "QGuiApplication", "Display name, overrides $DISPLAY."},
    {"name", "name", "QGuiApplication", "Instance name according to ICCCM 4.1.2.5."},
    {"nograb", nullptr, "QGuiApplication", "Disable mouse grabbing (useful in debuggers)."},
    {"dograb", nullptr, "QGuiApplication", "Force mouse grabbing (even when running in a debugger)."},
    {"visual", "id", "QGuiApplication", "ID of the X11 Visual to use."},
    {"geometry", "geometry", "QGuiApplication", "Alias for --qwindowgeometry."},
    {"icon", "icon", "QGuiApplication", "Alias for --qwindowicon."},
    {"title", "title", "QGuiApplication", "Alias for --qwindowtitle."},
#endif
    {"style", "style", "selvaro",
     QT_TRANSLATE_NOOP("selvaro", "Stil der Bedienelemente, zum Beispiel Fusion oder Windows.")},
    {"stylesheet", "file", "selvaro", QT_TRANSLATE_NOOP("selvaro", "Style Sheet für die Bedienelemente.")},
    {"widgetcount", nullptr, "selvaro",
     QT_TRANSLATE_NOOP("selvaro", "Nennt am Ende, wie viele Widgets noch da sind (Hilfe zur Fehlersuche).")},
};

enum class QtOptionsInHelp { Hidden, Listed };

// The program's options after help and version, and Qt's; the descriptions
// in the language loaded at the time.
QList<QCommandLineOption> options(QtOptionsInHelp qtOptions)
{
    QList<QCommandLineOption> list{languageOption()};
    for (const QtOption &qt : QtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name), QCoreApplication::translate(qt.context, qt.description),
                                  qt.valueName ? QString::fromLatin1(qt.valueName) : QString());
        if (qtOptions == QtOptionsInHelp::Hidden)
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        list.append(option);
    }
    return list;
}

// Qt's options are words with one dash, so the parser reads every word as
// one long option; -h and -v are long options of one letter. Returns the
// names of all options.
QStringList setUp(QCommandLineParser &parser, const QList<QCommandLineOption> &options)
{
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    QStringList names = parser.addHelpOption().names();
    names += QStringLiteral("help-all");
    names += parser.addVersionOption().names();
    parser.addOptions(options);
    for (const QCommandLineOption &option : options)
        names += option.names();
    return names;
}

QString nameOf(const QString &word)
{
    return word.mid(word.startsWith(EndOfOptions) ? 2 : 1).section(QLatin1Char('='), 0, 0);
}

} // namespace

CommandLine::CommandLine(const QStringList &arguments) : arguments_(arguments + QStringList{EndOfOptions})
{
    QCommandLineParser parser;
    const QList<QCommandLineOption> known = options(QtOptionsInHelp::Hidden);
    const QStringList names = setUp(parser, known);
    if (!parser.parse(arguments_)) {
        request_ = Request::Unusable;
        return;
    }

    const auto isOption = [&names](const QString &word) {
        return word == EndOfOptions || (word.startsWith(QLatin1Char('-')) && names.contains(nameOf(word)));
    };

    const QStringList languages = parser.values(languageOption());
    if (!languages.isEmpty() && !isOption(languages.constLast()))
        language_ = languages.constLast();
    namesPlatform_ = parser.isSet(QStringLiteral("platform")) || parser.isSet(QStringLiteral("display"));

    for (const QCommandLineOption &option : known) {
        if (option.valueName().isEmpty())
            continue;
        const QStringList values = parser.values(option);
        if (std::none_of(values.cbegin(), values.cend(), isOption))
            continue;
        request_ = Request::MissingValue;
        valueName_ = option.valueName();
        // Named as typed, with one dash or two.
        optionWithoutValue_ = QStringLiteral("--") + option.names().constFirst();
        for (const QString &word : arguments) {
            if (word.startsWith(QLatin1Char('-')) && option.names().contains(nameOf(word))) {
                optionWithoutValue_ = word.section(QLatin1Char('='), 0, 0);
                break;
            }
        }
        return;
    }

    // In the order in which Qt's parser answers them.
    if (parser.isSet(QStringLiteral("version")))
        request_ = Request::Version;
    else if (parser.isSet(QStringLiteral("help")))
        request_ = Request::Help;
    else if (parser.isSet(QStringLiteral("help-all")))
        request_ = Request::HelpAll;
}

int CommandLine::answer() const
{
    if (request_ == Request::MissingValue) {
        printLine(QCoreApplication::translate("selvaro", "selvaro: Der Option „%1“ fehlt ihr Wert <%2>.")
                      .arg(optionWithoutValue_, valueName_));
        return MissingValueStatus;
    }

    // A parser of its own, made now for texts in the language loaded.
    QCommandLineParser parser;
    setUp(parser, options(request_ == Request::HelpAll ? QtOptionsInHelp::Listed : QtOptionsInHelp::Hidden));
    parser.setApplicationDescription(
        QCoreApplication::translate("selvaro",
                                    "Animation der Selvaro: die Bewegung des Mondes um die Erde "
                                    "und mit ihr um die Sonne."));
    if (request_ == Request::Version)
        parser.showVersion();
    if (request_ == Request::Help || request_ == Request::HelpAll)
        parser.showHelp(EXIT_SUCCESS);
    // The parser's own errors in its own words, which it finds only by
    // reading the line: the same line, with the same options, read again.
    parser.process(arguments_);
    return EXIT_FAILURE;
}

} // namespace selvaro
