// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_FORMSTYLE_H
#define SELVARO_UI_FORMSTYLE_H

#include <QProxyStyle>

// The platform's style, with hints that appear after the pointer has rested
// for half a second, and group boxes that are the window's own colour inside
// their frames.
class FormStyle : public QProxyStyle {
    Q_OBJECT

public:
    static constexpr int WakeUpDelay = 500;

    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};

#endif
