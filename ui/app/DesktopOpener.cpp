// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopOpener.h"

#include <QDesktopServices>

#include <utility>

DesktopOpener::DesktopOpener() : opener_(&DesktopOpener::openWithDesktop) { }

void DesktopOpener::open(const QUrl &address) const
{
    if (opener_)
        opener_(address);
}

void DesktopOpener::setOpener(Opener opener) { opener_ = std::move(opener); }

// Qt hands the address to the desktop portal in a sandbox (Flatpak, Snap),
// and elsewhere to xdg-open as one argument of its own; no command shell
// ever sees it. A desktop without a browser or a mail program simply gets
// nothing.
void DesktopOpener::openWithDesktop(const QUrl &address) { QDesktopServices::openUrl(address); }
