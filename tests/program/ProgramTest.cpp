// SPDX-License-Identifier: GPL-3.0-or-later
// The program as a user starts it: its command line, what it says when it
// cannot start, an unusable scale factor, and its end when another X client
// destroys its window. Each case runs the program as a process of its own;
// the window cases need an X server (ctest runs this under xvfb-run).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

constexpr int Aborted = -1;

struct Run {
    bool finished = false;
    int status = -1;
    QProcess::ExitStatus exit = QProcess::CrashExit;
    QByteArray out;
    QStringList errLines;
};

// The environment for the program: "NAME=value" sets, "-NAME" removes. A
// runtime folder of its own keeps Qt's note about a missing one out of the
// messages compared.
QProcessEnvironment environment(const QStringList &changes, const QString &runtimeDir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    env.remove(QStringLiteral("QT_SCREEN_SCALE_FACTORS"));
    for (const QString &change : changes) {
        if (change.startsWith(QLatin1Char('-'))) {
            env.remove(change.mid(1));
        } else {
            const qsizetype eq = change.indexOf(QLatin1Char('='));
            env.insert(change.left(eq), change.mid(eq + 1));
        }
    }
    return env;
}

QStringList lines(const QByteArray &text) { return QString::fromLocal8Bit(text).split('\n', Qt::SkipEmptyParts); }

// Runs a helper such as xdotool to its end, or gives up after timeoutMs.
QByteArray helper(const QString &program, const QStringList &args, int timeoutMs = 20000)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return p.readAllStandardOutput();
}

} // namespace

class ProgramTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void ends_data();
    void ends();
    void windowDestroyed_data();
    void windowDestroyed();
    void dialogTroubles_data();
    void dialogTroubles();

private:
    Run run(const QStringList &args, const QStringList &env, int timeoutMs = 20000);

    QTemporaryDir runtimeDir_;
};

void ProgramTest::initTestCase()
{
    QVERIFY(runtimeDir_.isValid());
    QVERIFY(QFile::setPermissions(runtimeDir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

Run ProgramTest::run(const QStringList &args, const QStringList &env, int timeoutMs)
{
    QProcess p;
    p.setProcessEnvironment(environment(env, runtimeDir_.path()));
    p.start(QStringLiteral(SELVARO_PROGRAM), args);
    Run r;
    r.finished = p.waitForFinished(timeoutMs);
    if (!r.finished) {
        p.kill();
        p.waitForFinished();
    }
    r.status = p.exitCode();
    r.exit = p.exitStatus();
    r.out = p.readAllStandardOutput();
    r.errLines = lines(p.readAllStandardError());
    return r;
}

// Runs that end by themselves: the command line's own answers, and the
// starts that cannot find what they need. expectedErr holds a pattern for
// each line of the error output, blank lines aside; a status of Aborted is
// Qt's own end when its platform fails.
void ProgramTest::ends_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("env");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("expectedOut");
    QTest::addColumn<QStringList>("expectedErr");

    const QStringList offscreen{QStringLiteral("QT_QPA_PLATFORM=offscreen")};
    const QString version = QStringLiteral("^selvaro " SELVARO_VERSION "\n$");
    const QStringList noDesktop{QStringLiteral("-DISPLAY"), QStringLiteral("-WAYLAND_DISPLAY"),
                                QStringLiteral("-QT_QPA_PLATFORM")};
    // The X server that ctest gives this test, where there is one.
    const QStringList x11{QStringLiteral("-QT_QPA_PLATFORM")};
    // --help lists the program's own options only, --help-all Qt's too, each
    // once.
    const QString help = QStringLiteral("^(?![\\s\\S]*--(display|style|platform) )"
                                        "Aufruf: \\S*selvaro \\[Optionen\\]\n(.*\n)*  -v, --version .*\n");
    QString helpAll = QStringLiteral("^(?![\\s\\S]*--display [\\s\\S]*--display )");
    for (const char *option : {"language <de\\|en>", "platform <", "style <", "display <", "name <", "reverse "})
        helpAll += QStringLiteral("(?=[\\s\\S]*\n  --%1)").arg(QLatin1String(option));
    helpAll += QStringLiteral("Aufruf: \\S*selvaro \\[Optionen\\]\n");

    QTest::newRow("--version") << QStringList{"--version"} << offscreen << 0 << version << QStringList{};
    QTest::newRow("-v") << QStringList{"-v"} << offscreen << 0 << version << QStringList{};
    QTest::newRow("--help") << QStringList{"--help"} << offscreen << 0 << help << QStringList{};
    QTest::newRow("--help-all") << QStringList{"--help-all"} << offscreen << 0 << helpAll << QStringList{};
    QTest::newRow("Qt's own options before --version")
        << QStringList{"-platform", "offscreen", "-style", "fusion", "-reverse", "--version"} << QStringList{} << 0
        << version << QStringList{};
    // Neither needs a window, so neither needs a desktop.
    QTest::newRow("--version without a desktop")
        << QStringList{"--version"} << noDesktop << 0 << version << QStringList{};
    QTest::newRow("X11's own options before --version, without a desktop")
        << QStringList{"-display", ":4323", "-name", "x", "-visual", "3", "-nograb", "--version"} << noDesktop << 0
        << version << QStringList{};
    QTest::newRow("--help without a desktop") << QStringList{"--help"} << noDesktop << 0 << help << QStringList{};
    QTest::newRow("--help-all without a desktop")
        << QStringList{"--help-all"} << noDesktop << 0 << helpAll << QStringList{};
    // Help and version answer where they are options, after options with
    // their values too.
    QTest::newRow("--language en --version")
        << QStringList{"--language", "en", "--version"} << x11 << 0 << version << QStringList{};
    QTest::newRow("-name x -h") << QStringList{"-name", "x", "-h"} << x11 << 0 << help << QStringList{};

    // An option without its value: at the end, or before a word that is an
    // option itself, which is never taken as a value. One line names the
    // option as typed and its value, and the program ends with status 2,
    // whatever else the line asks for and whether or not there is a desktop.
    const auto missing = [](const char *option, const char *value) {
        return QStringList{QStringLiteral("^selvaro: Der Option „%1“ fehlt ihr Wert <%2>\\.$")
                               .arg(QRegularExpression::escape(QLatin1String(option)),
                                    QRegularExpression::escape(QLatin1String(value)))};
    };
    const QStringList language = missing("--language", "de|en");
    const struct {
        const char *name;
        QStringList args;
        QStringList env;
        QStringList err;
    } missingValues[] = {
        {"--language", {"--language"}, x11, language},
        {"--language without a desktop", {"--language"}, noDesktop, language},
        {"--version --language", {"--version", "--language"}, x11, language},
        {"--help --language", {"--help", "--language"}, noDesktop, language},
        {"--language --version", {"--language", "--version"}, x11, language},
        {"--language -h", {"--language", "-h"}, x11, language},
        {"--language --help-all", {"--language", "--help-all"}, noDesktop, language},
        {"--language --", {"--language", "--"}, x11, language},
        {"--language en --language -v", {"--language", "en", "--language", "-v"}, x11, language},
        {"-display", {"-display"}, x11, missing("-display", "display")},
        {"-display without a desktop", {"-display"}, noDesktop, missing("-display", "display")},
        {"-display --version", {"-display", "--version"}, noDesktop, missing("-display", "display")},
        {"-name --help", {"-name", "--help"}, x11, missing("-name", "name")},
        {"--style -platform offscreen", {"--style", "-platform", "offscreen"}, x11, missing("--style", "style")},
        {"-platform", {"-platform"}, x11, missing("-platform", "platformName[:options]")},
        {"in English",
         {"--language", "en", "-display"},
         x11,
         {"^selvaro: option “-display” is missing its value <display>\\.$"}},
    };
    for (const auto &row : missingValues)
        QTest::addRow("missing value: %s", row.name) << row.args << row.env << 2 << "^$" << row.err;
    QTest::newRow("unknown option") << QStringList{"--bogus"} << offscreen << 1 << "^$"
                                    << QStringList{"^selvaro: Unbekannte Option 'bogus'\\.$"};
    QTest::newRow("value for an option without one") << QStringList{"--version=1"} << offscreen << 1 << "^$"
                                                     << QStringList{"^selvaro: Wert unerwartet nach '--version'\\.$"};

    // With no display at all, the one line of the no_display test.
    QTest::newRow("no desktop") << QStringList{} << noDesktop << 1 << "^$"
                                << QStringList{"^selvaro: no graphical desktop found \\(X11 or Wayland\\); .*$"};
    // A display that cannot be reached, or a platform that does not exist,
    // is Qt's to explain: its own messages, naming the display or listing
    // the platforms there are.
    const QStringList unreachable{"^qt\\.qpa\\.xcb: could not connect to display :432[12]$",
                                  "Could not load the Qt platform plugin \"xcb\"", "failed to start",
                                  "^Available platform plugins are: .*offscreen.*"};
    QTest::newRow("DISPLAY without an X server")
        << QStringList{} << (noDesktop + QStringList{"DISPLAY=:4321"}) << Aborted << "^$" << unreachable;
    QTest::newRow("-display without an X server")
        << QStringList{"-display", ":4322"} << noDesktop << Aborted << "^$" << unreachable;
    QTest::newRow("QT_QPA_PLATFORM that does not exist")
        << QStringList{} << QStringList{"QT_QPA_PLATFORM=junkplatform"} << Aborted << "^$"
        << QStringList{"Could not find the Qt platform plugin \"junkplatform\"", "failed to start",
                       "^Available platform plugins are: .*offscreen.*"};
    QTest::newRow("-platform that does not exist")
        << QStringList{"-platform", "junk"} << QStringList{"-QT_QPA_PLATFORM"} << Aborted << "^$"
        << QStringList{"Could not find the Qt platform plugin \"junk\"", "failed to start",
                       "^Available platform plugins are: .*offscreen.*"};
    // The scale factor is checked before the window platform starts.
    QTest::newRow("QT_SCALE_FACTOR=0 with --version")
        << QStringList{"--version"} << (offscreen + QStringList{"QT_SCALE_FACTOR=0"}) << 0 << version
        << QStringList{"^selvaro: QT_SCALE_FACTOR=0 ignored; it must be a number from 0\\.1 to 10$"};
}

void ProgramTest::ends()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, env);
    QFETCH(int, status);
    QFETCH(QString, expectedOut);
    QFETCH(QStringList, expectedErr);

    const Run r = run(args, env);
    QVERIFY2(r.finished, "the program did not end by itself");
    QCOMPARE(r.exit, status == Aborted ? QProcess::CrashExit : QProcess::NormalExit);
    const QString err = r.errLines.join('\n');
    QVERIFY2(QRegularExpression(expectedOut).match(QString::fromLocal8Bit(r.out)).hasMatch(), r.out.constData());
    QVERIFY2(r.errLines.size() == expectedErr.size(), qPrintable(err));
    for (qsizetype i = 0; i < expectedErr.size(); ++i)
        QVERIFY2(QRegularExpression(expectedErr[i]).match(r.errLines[i]).hasMatch(), qPrintable(err));
    if (status != Aborted)
        QCOMPARE(r.status, status);
}

void ProgramTest::windowDestroyed_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("reported");

    // Without a scale factor the window is the design's 792 pixels wide
    // inside; an unusable one is reported and left out, a usable one kept.
    const QString scaleRule = QStringLiteral("it must be a number from 0.1 to 10");
    const QString screensRule = QStringLiteral("each factor must be a number from 0.1 to 10");
    QTest::newRow("no scale factor") << "" << 792 << "";
    QTest::newRow("QT_SCALE_FACTOR=1.5") << "QT_SCALE_FACTOR=1.5" << 1188 << "";
    for (const char *scale : {"0", "NaN", "inf", "1e9", "-1", "0.05", "11", "zwei"})
        QTest::addRow("QT_SCALE_FACTOR=%s", scale) << QString("QT_SCALE_FACTOR=%1").arg(scale) << 792 << scaleRule;
    QTest::newRow("QT_SCREEN_SCALE_FACTORS=1.25") << "QT_SCREEN_SCALE_FACTORS=1.25" << 990 << "";
    // A name that no screen has is Qt's to pass over.
    QTest::newRow("QT_SCREEN_SCALE_FACTORS for another screen") << "QT_SCREEN_SCALE_FACTORS=HDMI-9=2" << 792 << "";
    for (const char *scale : {"inf", "1e9", "1e-9", "99", "0", "zwei", "1.5;inf", "screen=99", "HDMI-1=1.5;DP-1=1e9"})
        QTest::addRow("QT_SCREEN_SCALE_FACTORS=%s", scale)
            << QString("QT_SCREEN_SCALE_FACTORS=%1").arg(scale) << 792 << screensRule;
}

// Destroyed by another X client, the window ends the program as closing it
// does: status 0, and nothing left running.
void ProgramTest::windowDestroyed()
{
    QFETCH(QString, setting);
    QFETCH(int, width);
    QFETCH(QString, reported);
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (ctest runs this test under xvfb-run)");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("needs xdotool");

    QProcess program;
    QStringList env{QStringLiteral("QT_QPA_PLATFORM=xcb")};
    if (!setting.isEmpty())
        env << setting;
    program.setProcessEnvironment(environment(env, runtimeDir_.path()));
    program.start(QStringLiteral(SELVARO_PROGRAM), QStringList{});
    QVERIFY(program.waitForStarted());
    const auto stop = qScopeGuard([&program] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    });

    const QString pid = QString::number(program.processId());
    const QByteArray found
        = helper(QStringLiteral("xdotool"), {"search", "--sync", "--onlyvisible", "--pid", pid}).trimmed();
    QVERIFY2(!found.isEmpty(), "the window never showed");
    const QString window = QString::fromLatin1(found.split('\n').first());
    const QString geometry = QString::fromLatin1(helper(QStringLiteral("xdotool"), {"getwindowgeometry", window}));
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)")).match(geometry);
    QVERIFY2(size.hasMatch(), qPrintable(geometry));
    QCOMPARE(size.captured(1).toInt(), width);

    helper(QStringLiteral("xdotool"), {"windowclose", window});
    QVERIFY2(program.waitForFinished(10000), "the program went on without its window");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QStringList err = lines(program.readAllStandardError());
    const QStringList expected = reported.isEmpty()
        ? QStringList{}
        : QStringList{QStringLiteral("selvaro: %1 ignored; %2").arg(setting, reported)};
    QCOMPARE(err, expected);
}

namespace {

// The program's visible windows on the X server, by another client.
QStringList windowsOf(qint64 pid)
{
    const QByteArray found
        = helper(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--pid", QString::number(pid)}).trimmed();
    return found.isEmpty() ? QStringList{} : QString::fromLatin1(found).split('\n');
}

// Waits for a visible window of the program other than those known: on a
// busy machine, the program under the sanitizers takes many seconds to show
// one.
QString newWindowOf(qint64 pid, const QStringList &known, int timeoutMs = 30000)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        for (const QString &w : windowsOf(pid))
            if (!known.contains(w))
                return w;
        QThread::msleep(50);
    }
    return {};
}

// Keys as a user types them: to the window that has the X input focus.
void keys(const QString &window, const QStringList &sequence)
{
    helper(QStringLiteral("xdotool"), {"windowfocus", "--sync", window});
    for (const QString &k : sequence)
        helper(QStringLiteral("xdotool"), {"key", "--delay", "50", k});
}

// Why a window never showed: whether the program still ran, and what it
// said.
QByteArray noWindow(QProcess &program)
{
    QString state = QStringLiteral("still running");
    if (program.state() == QProcess::NotRunning || program.waitForFinished(0)) {
        state = program.exitStatus() == QProcess::CrashExit
            ? QStringLiteral("ended by a signal")
            : QStringLiteral("ended with status %1").arg(program.exitCode());
    }
    return QStringLiteral("the window never showed; the program %1; it wrote: %2")
        .arg(state, QString::fromLocal8Bit(program.readAllStandardError()))
        .toLocal8Bit();
}

enum class Trouble { SaveDialogDestroyed, PrintDialogDestroyed, MessageBoxDestroyed, SavePastFileSizeLimit };

} // namespace

Q_DECLARE_METATYPE(Trouble)

void ProgramTest::dialogTroubles_data()
{
    QTest::addColumn<Trouble>("trouble");
    QTest::newRow("save dialog destroyed") << Trouble::SaveDialogDestroyed;
    QTest::newRow("print dialog destroyed") << Trouble::PrintDialogDestroyed;
    QTest::newRow("message box destroyed") << Trouble::MessageBoxDestroyed;
    QTest::newRow("save past the file size limit") << Trouble::SavePastFileSizeLimit;
}

// The real program, driven through the X server as a user and another X
// client would: a dialog or a message box that another client destroys
// ends as cancelled, and a save past `ulimit -f` fails with the program's
// message, leaving nothing behind. Either way the window then takes clicks
// and keys again: Alt+A, B ends the program.
void ProgramTest::dialogTroubles()
{
    QFETCH(Trouble, trouble);
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (ctest runs this test under xvfb-run)");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("needs xdotool");

    // A home of its own, where the save dialog proposes its name.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const bool limited = trouble == Trouble::MessageBoxDestroyed || trouble == Trouble::SavePastFileSizeLimit;
    QProcess program;
    program.setProcessEnvironment(environment(
        {QStringLiteral("QT_QPA_PLATFORM=xcb"), "HOME=" + home.path(), "XDG_CONFIG_HOME=" + home.filePath("config")},
        runtimeDir_.path()));
    // The limit is the shell's, so the program runs with the signal handling
    // it sets up itself. One block is less than any picture.
    program.start(QStringLiteral("sh"),
                  {"-c", limited ? "ulimit -f 1 && exec \"$0\"" : "exec \"$0\"", QStringLiteral(SELVARO_PROGRAM)});
    QVERIFY(program.waitForStarted());
    const auto stop = qScopeGuard([&program] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    });
    const qint64 pid = program.processId();
    const QString window = newWindowOf(pid, {});
    QVERIFY2(!window.isEmpty(), noWindow(program).constData());

    keys(window, {trouble == Trouble::PrintDialogDestroyed ? "ctrl+p" : "ctrl+s"});
    QString dialog = newWindowOf(pid, {window});
    QVERIFY2(!dialog.isEmpty(), "no dialog opened");
    const auto nameOf = [](const QString &id) {
        return QString::fromLatin1(helper(QStringLiteral("xdotool"), {"getwindowname", id}).trimmed());
    };
    if (trouble == Trouble::PrintDialogDestroyed && nameOf(dialog) == QStringLiteral("Selvaro")) {
        // No printer here: the message says so, and its default button
        // opens the print dialog for a PDF file.
        const QString box = dialog;
        keys(box, {"Return"});
        dialog = newWindowOf(pid, {window, box});
        QVERIFY2(!dialog.isEmpty(), "no print dialog opened");
    }
    if (limited) {
        // Saved under the proposed name, in the home.
        keys(dialog, {"Return"});
        const QString box = newWindowOf(pid, {window, dialog});
        QVERIFY2(!box.isEmpty(), "no message box opened");
        QCOMPARE(program.state(), QProcess::Running);
        QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
        QCOMPARE(nameOf(box), QStringLiteral("Selvaro"));
        if (trouble == Trouble::MessageBoxDestroyed)
            helper(QStringLiteral("xdotool"), {"windowclose", box});
        else
            keys(box, {"Return"});
    } else {
        helper(QStringLiteral("xdotool"), {"windowclose", dialog});
    }
    QTRY_COMPARE_WITH_TIMEOUT(windowsOf(pid), QStringList{window}, 10000);

    // A click on the window, then its menu by keys.
    helper(QStringLiteral("xdotool"), {"mousemove", "--window", window, "400", "300", "click", "1"});
    keys(window, {"alt+a", "b"});
    QVERIFY2(program.waitForFinished(10000), "the window took no keys");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

QTEST_GUILESS_MAIN(ProgramTest)
#include "ProgramTest.moc"
