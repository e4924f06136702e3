// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowGoneFilter.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define SELVARO_HAVE_XCB 1
#endif

namespace {

void endAsCancelled(QWidget *window)
{
    if (auto *box = qobject_cast<QMessageBox *>(window)) {
        // Closed, a box answers with its escape button ("No" to a question);
        // reject() alone would leave it without an answer, which a caller
        // comparing with "No" takes for yes.
        box->close();
        if (box->isVisible())
            box->done(QDialog::Rejected);
    } else if (auto *dialog = qobject_cast<QDialog *>(window)) {
        dialog->reject();
    } else {
        window->close();
    }
}

} // namespace

WindowGoneFilter::WindowGoneFilter() { QCoreApplication::instance()->installNativeEventFilter(this); }

WindowGoneFilter::~WindowGoneFilter()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

bool WindowGoneFilter::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
#ifdef SELVARO_HAVE_XCB
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
        return false;
    const auto *destroyed = static_cast<const xcb_destroy_notify_event_t *>(message);
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->internalWinId() != destroyed->window || !window->isVisible())
            continue;
        // Not from inside the platform's event handling, which is still
        // about the window.
        QTimer::singleShot(0, window, [w = QPointer<QWidget>(window)] {
            if (w)
                endAsCancelled(w);
        });
        break;
    }
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    return false;
}
