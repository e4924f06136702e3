// SPDX-License-Identifier: GPL-3.0-or-later
#include "Startup.h"
#include "USelvaro.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    selvaro::StartupGuard guard;
    QApplication app(argc, argv);
    // Released once the application object exists, so messages held while it was made go out.
    guard.release();
    selvaro::initializeApplication(app);
    TForm1 Form1;
    Form1.show();
    return app.exec();
}
