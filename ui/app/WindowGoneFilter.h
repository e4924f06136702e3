// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_WINDOWGONEFILTER_H
#define SELVARO_UI_WINDOWGONEFILTER_H

#include <QAbstractNativeEventFilter>

// Ends a top-level window whose native window another X client destroyed
// (xdotool windowclose, a crashed window manager) as the user would: the
// main window closes, which ends the program instead of animating on with
// nothing to show it; a dialog or message box ends as cancelled, so the
// window it blocked takes clicks and keys again. Qt's own passing windows,
// tool tips and menus, are left to Qt.
class WindowGoneFilter : public QAbstractNativeEventFilter {
public:
    WindowGoneFilter();
    ~WindowGoneFilter() override;
    WindowGoneFilter(const WindowGoneFilter &) = delete;
    WindowGoneFilter &operator=(const WindowGoneFilter &) = delete;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
};

#endif
