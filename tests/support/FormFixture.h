// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_TESTS_FORMFIXTURE_H
#define SELVARO_TESTS_FORMFIXTURE_H

#include "PictureExport.h"
#include "Shared.h"
#include "Startup.h"
#include "TrailDots.h"
#include "USelvaro.h"

#include <QApplication>
#include <QColor>
#include <QPaintEvent>
#include <QRegion>
#include <QStringList>
#include <QTest>
#include <QUrl>

#include <memory>

// The colours of the picture.
namespace colors {
inline const QColor Cream(0xFF, 0xFB, 0xF0);
inline const QColor Blue(0, 0, 255);
inline const QColor Yellow(255, 255, 0);
inline const QColor Orange(255, 128, 0);
inline const QColor Black(0, 0, 0);
} // namespace colors

// Counts the paints a widget gets, and gathers what they covered.
struct PaintCounter : QObject {
    int paints = 0;
    QRegion painted;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }
};

// A main window whose shell requests and timer requests are recorded, and
// whose timer requests can be refused.
struct FormFixture {
    std::unique_ptr<TForm1> form;
    QList<QUrl> opened;
    QList<int> timerRequests;
    bool refuseTimers = false;
    // Whatever this machine has: "Drucken …" opens the print dialog.
    bool printersAvailable = true;

    // The application as the program sets it up, once.
    static void initialize();

    FormFixture();

    TForm1 *operator->() const { return form.get(); }

    // Shows the window and waits until it is on the screen.
    bool shown()
    {
        form->show();
        return QTest::qWaitForWindowExposed(form.get());
    }

    // Shows the window and makes it the active one, so keys reach it.
    bool activate()
    {
        form->show();
        QApplication::setActiveWindow(form.get());
        return QTest::qWaitForWindowActive(form.get());
    }

    void sunWithBothTrails() { shared::sunWithBothTrails(*form); }

    void step(int n)
    {
        for (int i = 0; i < n; ++i)
            form->TimerAnimationTimer(form->TimerAnimation);
    }

    // Runs the event loop until the next message box opens, closes it and
    // returns its title and text; empty when none opened in time.
    static QStringList takeMessageBox(int timeoutMs = 2000);
};

#endif
