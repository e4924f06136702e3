// SPDX-License-Identifier: GPL-3.0-or-later
// The program as a user starts it: its command line, what it says when it
// cannot start, an unusable scale factor, and its end when another X client
// destroys its window. Each case runs the program as a process of its own;
// the window cases need an X server (ctest runs this under xvfb-run).
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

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
// each line of the error output, blank lines aside.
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

    QTest::newRow("--version") << QStringList{"--version"} << offscreen << 0 << version << QStringList{};
    QTest::newRow("-v") << QStringList{"-v"} << offscreen << 0 << version << QStringList{};
    QTest::newRow("--help") << QStringList{"--help"} << offscreen << 0
                            << "^Aufruf: \\S*selvaro \\[Optionen\\]\n(.*\n)*  -v, --version .*\n"
                            << QStringList{};
    QTest::newRow("Qt's own options before --version")
        << QStringList{"-platform", "offscreen", "-style", "fusion", "-reverse", "--version"} << QStringList{} << 0
        << version << QStringList{};
    QTest::newRow("unknown option") << QStringList{"--bogus"} << offscreen << 1 << "^$"
                                    << QStringList{"^selvaro: Unbekannte Option 'bogus'\\.$"};

    // With no display at all, the one line of the no_display test; with one
    // named, the line says which.
    QTest::newRow("DISPLAY without an X server")
        << QStringList{} << (noDesktop + QStringList{"DISPLAY=:4321"}) << 1 << "^$"
        << QStringList{"^selvaro: could not connect to the X11 display :4321; .*$"};
    QTest::newRow("-display without an X server")
        << QStringList{"-display", ":4322"} << noDesktop << 1 << "^$"
        << QStringList{"^selvaro: could not connect to the X11 display :4322; .*$"};
    // A platform that does not exist is Qt's to explain: its own message,
    // with the list of those there are.
    QTest::newRow("QT_QPA_PLATFORM that does not exist")
        << QStringList{} << QStringList{"QT_QPA_PLATFORM=junkplatform"} << 1 << "^$"
        << QStringList{"Could not find the Qt platform plugin \"junkplatform\"", "failed to start",
                       "^Available platform plugins are: .*offscreen.*"};
    QTest::newRow("-platform that does not exist")
        << QStringList{"-platform", "junk"} << QStringList{"-QT_QPA_PLATFORM"} << 1 << "^$"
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
    QCOMPARE(r.exit, QProcess::NormalExit);
    const QString err = r.errLines.join('\n');
    QVERIFY2(QRegularExpression(expectedOut).match(QString::fromLocal8Bit(r.out)).hasMatch(), r.out.constData());
    QVERIFY2(r.errLines.size() == expectedErr.size(), qPrintable(err));
    for (qsizetype i = 0; i < expectedErr.size(); ++i)
        QVERIFY2(QRegularExpression(expectedErr[i]).match(r.errLines[i]).hasMatch(), qPrintable(err));
    QCOMPARE(r.status, status);
}

void ProgramTest::windowDestroyed_data()
{
    QTest::addColumn<QString>("scale");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("reported");

    // Without a scale factor the window is the design's 792 pixels wide
    // inside; an unusable one is reported and left out, a usable one kept.
    QTest::newRow("no scale factor") << "" << 792 << false;
    QTest::newRow("QT_SCALE_FACTOR=1.5") << "1.5" << 1188 << false;
    for (const char *scale : {"0", "NaN", "inf", "1e9", "-1", "0.05", "11", "zwei"})
        QTest::addRow("QT_SCALE_FACTOR=%s", scale) << scale << 792 << true;
}

// Destroyed by another X client, the window ends the program as closing it
// does: status 0, and nothing left running.
void ProgramTest::windowDestroyed()
{
    QFETCH(QString, scale);
    QFETCH(int, width);
    QFETCH(bool, reported);
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (ctest runs this test under xvfb-run)");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("needs xdotool");

    QProcess program;
    QStringList env{QStringLiteral("QT_QPA_PLATFORM=xcb")};
    if (!scale.isEmpty())
        env << QStringLiteral("QT_SCALE_FACTOR=") + scale;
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
    const QStringList expected = reported
        ? QStringList{QStringLiteral("selvaro: QT_SCALE_FACTOR=%1 ignored; it must be a number from 0.1 to 10")
                          .arg(scale)}
        : QStringList{};
    QCOMPARE(err, expected);
}

QTEST_GUILESS_MAIN(ProgramTest)
#include "ProgramTest.moc"
