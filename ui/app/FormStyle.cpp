// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormStyle.h"

#include <QPainter>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

int FormStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                         QStyleHintReturn *returnData) const
{
    if (hint == SH_ToolTip_WakeUpDelay)
        return WakeUpDelay;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

int FormStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    const int length = QProxyStyle::pixelMetric(metric, option, widget);
    return scale_ == 1.0 ? length : int(std::lround(length * scale_));
}

QSize FormStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                  const QWidget *widget) const
{
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (scale_ == 1.0)
        return result;
    switch (type) {
    case CT_MenuItem:
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
            item && item->menuItemType == QStyleOptionMenuItem::Separator)
            break;
        [[fallthrough]];
    case CT_MenuBarItem:
    case CT_PushButton:
    case CT_CheckBox:
    case CT_RadioButton:
        result.setHeight(std::max(result.height(), int(std::lround(TouchHeight * scale_))));
        break;
    default:
        break;
    }
    return result;
}

void FormStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                              const QWidget *widget) const
{
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    // Fusion lays a faint shade over the inside of a group box's frame, a
    // shade off the window's colour. Its frame, a line and a soft edge two
    // pixels wide, starts below the caption's line as Fusion places it; the
    // inside is filled again in the colour the box has.
    if (element != PE_FrameGroupBox || baseStyle()->name() != QLatin1String("fusion"))
        return;
    constexpr int FusionTopMargin = 3;
    const int caption = std::max(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget), option->fontMetrics.height())
        + FusionTopMargin;
    const QRect inside = option->rect.adjusted(2, caption + 2, -1, -1);
    if (inside.isValid())
        painter->fillRect(inside, option->palette.window());
}
