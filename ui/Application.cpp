// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"

#include "ToolTipStyle.h"

#include <QApplication>

namespace selvaro {

void initializeApplication(QApplication &app)
{
    app.setApplicationName(QStringLiteral("selvaro"));
    app.setApplicationDisplayName(QStringLiteral("Selvaro"));
    // Lets Linux desktops match the window to its desktop entry for the task bar icon.
    app.setDesktopFileName(QStringLiteral("selvaro"));
    // QApplication takes ownership of the style object, so nothing here deletes it.
    QApplication::setStyle(new ToolTipStyle);
}

} // namespace selvaro
