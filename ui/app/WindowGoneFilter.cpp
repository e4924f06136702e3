// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowGoneFilter.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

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

// The program's own windows, the main window and the dialogs the user works
// in. Not Qt's passing ones (tool tips, menus, popups), whose native windows
// Qt itself destroys and makes afresh as they come and go: a tip closed on
// that vanished as it showed.
bool endsWithItsNativeWindow(const QWidget *window)
{
    const Qt::WindowType type = window->windowType();
    return (type == Qt::Window || type == Qt::Dialog) && window->isVisible();
}

// The native window the widget has now. The widget's own id can be one that
// Qt has since replaced: a tip label gets a new native window as it shows,
// and the old one's end comes under the id the widget still holds.
WId nativeWindow(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle && handle->handle() ? handle->winId() : 0;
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
        if (!endsWithItsNativeWindow(window) || nativeWindow(window) != destroyed->window)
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
