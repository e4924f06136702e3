// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the README's picture: the window in frame "Sonne" with both trails
// after one orbit of the Earth. Usage: selvaro_screenshot OUTPUT.png
#include "Startup.h"
#include "USelvaro.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    selvaro::initializeApplication(app);
    TForm1 form;
    form.show();
    form.RGBezugssystemSonne->click();
    form.CBErdspur->setChecked(true);
    form.CBMondspur->setChecked(true);
    for (int i = 0; i < 360; ++i)
        form.TimerAnimationTimer(nullptr);
    QApplication::processEvents();
    if (!form.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
