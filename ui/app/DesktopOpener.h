// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_DESKTOPOPENER_H
#define SELVARO_UI_DESKTOPOPENER_H

#include <QUrl>

#include <functional>

// Hands an address (a web page, a mailto) to the desktop's opener and
// ignores whether anything came of it.
class DesktopOpener {
public:
    using Opener = std::function<void(const QUrl &address)>;

    DesktopOpener();

    void open(const QUrl &address) const;
    void setOpener(Opener opener);

    // The desktop's own opener, through Qt's desktop services.
    static void openWithDesktop(const QUrl &address);

private:
    Opener opener_;
};

#endif
