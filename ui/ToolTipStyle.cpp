// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolTipStyle.h"

int ToolTipStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                            QStyleHintReturn *returnData) const
{
    // Returns WakeUpDelay for the tooltip wake-up hint, whatever the widget; every other hint goes
    // to the wrapped style.
    if (hint == SH_ToolTip_WakeUpDelay)
        return WakeUpDelay;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
