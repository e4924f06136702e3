// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_BENCH_BENCHSUPPORT_H
#define SELVARO_BENCH_BENCHSUPPORT_H

#include "Startup.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace bench {

// The benchmarks draw real windows, but never on the desktop.
inline void useOffscreenPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // On X11, the program's own way of putting pixels on the screen.
    selvaro::useImagesWithoutSharedMemory();
}

// CLOCK_MONOTONIC is one clock for all processes, so a child can measure
// from a moment its parent took.
inline long long monotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Shows the window and waits until it is exposed and its first paint is done.
inline bool showExposed(QWidget &window, int timeoutMs = 5000)
{
    window.show();
    QElapsedTimer clock;
    clock.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed())) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return true;
}

// Takes "--name=value" out of the arguments, so that Google Benchmark does
// not refuse it; the fallback when it is absent.
inline std::string takeOption(int &argc, char **argv, const char *name, const std::string &fallback = {})
{
    const std::string prefix = std::string("--") + name + '=';
    std::string value = fallback;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0)
            value = argv[i] + prefix.size();
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return value;
}

// The middle of the figures, or the mean of the two middle ones: a burst of
// load from elsewhere on the machine moves it less than it moves the mean.
inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Runs this same program again with the given arguments and returns what
// it printed; empty, with the reason and what it wrote to its error channel
// in error, when it did not finish well.
inline QByteArray runSelf(const QStringList &arguments, QString &error, int timeoutMs = 600000)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    const bool finished = child.waitForFinished(timeoutMs);
    if (finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
        return child.readAllStandardOutput();
    if (!finished) {
        child.kill();
        child.waitForFinished();
    }
    error = (finished ? QStringLiteral("child failed with exit code %1").arg(child.exitCode())
                      : QStringLiteral("child did not finish: ") + child.errorString())
        + QStringLiteral(": ") + QString::fromLocal8Bit(child.readAllStandardError()).trimmed();
    return {};
}

} // namespace bench

#endif
