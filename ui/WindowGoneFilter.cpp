// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowGoneFilter.h"

#include <QCoreApplication>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define SELVARO_HAVE_XCB 1
#endif

WindowGoneFilter::WindowGoneFilter(QWidget *window) : window_(window)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowGoneFilter::~WindowGoneFilter()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

bool WindowGoneFilter::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
#ifdef SELVARO_HAVE_XCB
    if (!window_ || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
        return false;
    const auto *destroyed = static_cast<const xcb_destroy_notify_event_t *>(message);
    if (destroyed->window == window_->internalWinId())
        window_->close();
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    return false;
}
