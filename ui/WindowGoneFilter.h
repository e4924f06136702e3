// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_WINDOWGONEFILTER_H
#define SELVARO_UI_WINDOWGONEFILTER_H

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>

// Closes a top-level window whose native window another X client destroyed
// (xdotool windowclose, a crashed window manager), as if the user had closed
// it: otherwise the program would go on animating with nothing to show it.
class WindowGoneFilter : public QAbstractNativeEventFilter {
public:
    explicit WindowGoneFilter(QWidget *window);
    ~WindowGoneFilter() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    QPointer<QWidget> window_;
};

#endif
