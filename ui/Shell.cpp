// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <utility>

Shell::Shell() : opener_(&Shell::openWithDesktop) { }

void Shell::open(const QString &address) const
{
    if (opener_)
        opener_(address);
}

void Shell::setOpener(Opener opener) { opener_ = std::move(opener); }

void Shell::openWithDesktop(const QString &address)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The address is one argument of xdg-open; no shell ever sees it. A
    // desktop without xdg-open, a browser or a mail program simply gets nothing.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty())
        QProcess::startDetached(opener, {address});
#else
    QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
#endif
}
