// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: from the moment a process is spawned to the end of the first
// paint of its window, for the program's window against a bare main window
// with a menu bar of the same size, shown the same way.
//
// Each iteration spawns this program twice more, once for each window, in
// turns so that drifts of the machine fall on both alike. The child runs as
// the program's main() does and, once the first paint of its client area is
// done and flushed, prints how long it took since the parent's clock reading
// just before the spawn, and quits. Its tear-down is not counted.
//
// --runs=N sets the number of iterations (30 by default).
#include "BenchSupport.h"
#include "RatioReporter.h"
#include "Startup.h"
#include "USelvaro.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Quits, printing the time since the spawn, once the first paint of the
// watched widget has been flushed: a zero timer fires only after the paint
// pass that delivered the event is over.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(long long spawnedNs) : spawnedNs_(spawnedNs) { }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, this, [this] {
                std::printf("%lld\n", bench::monotonicNs() - spawnedNs_);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    long long spawnedNs_;
    bool seen_ = false;
};

int programChild(int argc, char **argv, long long spawnedNs)
{
    return selvaro::runProgram(argc, argv, [spawnedNs](TForm1 &form) {
        auto *watch = new FirstPaint(spawnedNs);
        watch->setParent(&form);
        form.ClientArea->installEventFilter(watch);
    });
}

int bareChild(int argc, char **argv, long long spawnedNs)
{
    QApplication app(argc, argv);
    QMainWindow window;
    QMenu *menu = window.menuBar()->addMenu(QStringLiteral("&Datei"));
    menu->addAction(QStringLiteral("&Beenden"));
    auto *central = new QWidget;
    window.setCentralWidget(central);
    window.move(108, 166);
    window.resize(792, 554 + window.menuBar()->sizeHint().height());
    FirstPaint watch(spawnedNs);
    central->installEventFilter(&watch);
    window.show();
    return app.exec();
}

// Milliseconds from the spawn to the child's first painted frame; negative
// when the child failed.
double startUp(const char *kind, QString &error)
{
    const QString mode = QStringLiteral("--child=%1").arg(QLatin1String(kind));
    const QByteArray out
        = bench::runSelf({mode, QStringLiteral("--spawned=%1").arg(bench::monotonicNs())}, error, 60000);
    long long ns = 0;
    if (std::sscanf(out.constData(), "%lld", &ns) != 1)
        return -1;
    return ns / 1e6;
}

void BM_Startup(benchmark::State &state)
{
    std::vector<double> program, bare;
    QString error;
    // The first spawn of each pays for reading the libraries from disk.
    if (startUp("program", error) < 0 || startUp("bare", error) < 0) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    bool programFirst = true;
    for (auto _ : state) {
        double p = 0, b = 0;
        if (programFirst) {
            p = startUp("program", error);
            b = startUp("bare", error);
        } else {
            b = startUp("bare", error);
            p = startUp("program", error);
        }
        programFirst = !programFirst;
        if (p < 0 || b < 0) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        program.push_back(p);
        bare.push_back(b);
        state.SetIterationTime((p + b) / 1e3);
    }
    const double programMs = bench::median(program), bareMs = bench::median(bare);
    state.counters["program_ms"] = programMs;
    state.counters["bare_ms"] = bareMs;
    if (bareMs > 0)
        state.counters["ratio"] = programMs / bareMs;
    state.counters["program_min_ms"] = *std::min_element(program.begin(), program.end());
    state.counters["bare_min_ms"] = *std::min_element(bare.begin(), bare.end());
}

} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenPlatform();
    const std::string child = bench::takeOption(argc, argv, "child");
    const long long spawned = std::stoll(bench::takeOption(argc, argv, "spawned", "0"));
    if (child == "program")
        return programChild(argc, argv, spawned);
    if (child == "bare")
        return bareChild(argc, argv, spawned);

    const int runs = std::stoi(bench::takeOption(argc, argv, "runs", "30"));
    QCoreApplication app(argc, argv);
    benchmark::RegisterBenchmark("BM_Startup", BM_Startup)
        ->Iterations(runs)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return RatioReporter::run(argc, argv,
                              {RatioReporter::ratio("BM_Startup", "BM_Startup program_ms", "BM_Startup bare_ms",
                                                    RatioReporter::atMost(1.3))});
}
