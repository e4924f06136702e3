// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormFixture.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>

// The static flag lets the program's application setup run on qApp once per process, however many
// fixtures are made.
void FormFixture::initialize()
{
    static bool initialized = false;
    if (!initialized) {
        selvaro::initializeApplication(*qApp);
        initialized = true;
    }
}

// Swaps the form's outside effects for recorders: opened addresses, timer intervals and the
// printer answer are read and steered through this fixture's own members.
FormFixture::FormFixture()
{
    initialize();
    form = std::make_unique<TForm1>();
    form->desktopOpener().setOpener([this](const QUrl &address) { opened << address; });
    form->TimerAnimation->setStarter([this](QObject *target, int interval) {
        timerRequests << interval;
        return refuseTimers ? 0 : target->startTimer(interval, Qt::PreciseTimer);
    });
    form->PictureExporter->setPrinterCheck([this] { return printersAvailable; });
}

// Polls every 5 ms for a modal message box; the timeout is checked only on those ticks.
QStringList FormFixture::takeMessageBox(int timeoutMs)
{
    QStringList seen;
    QTimer poll;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            seen << box->windowTitle() << box->text();
            box->close();
            loop.quit();
        } else if (clock.elapsed() > timeoutMs) {
            loop.quit();
        }
    });
    poll.start(5);
    loop.exec();
    return seen;
}
