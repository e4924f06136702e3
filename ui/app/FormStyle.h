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

    // Every length the style gives, scaled by the board mode's factor, so
    // that indicators, scroll bars, margins and frames grow with the fonts;
    // 1 by default.
    qreal scale() const { return scale_; }
    void setScale(qreal scale) { scale_ = scale; }

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    // Scaled, an item of a menu or the menu bar, a button or a box is at
    // least 22 pixels times the factor high: a finger's 44 at 2x, where
    // the style's own paddings, fixed pixels, would leave it short.
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget = nullptr) const override;
    static constexpr int TouchHeight = 22;

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

private:
    qreal scale_ = 1.0;
};

#endif
