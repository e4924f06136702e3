// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the README's pictures: the window in frame "Sonne" with both trails
// after one orbit of the Earth. With --picture, the client area's picture as
// "Bild speichern" writes it, PNG or SVG after the name's suffix.
// Usage: selvaro_screenshot [--picture] OUTPUT
#include "PictureExport.h"
#include "Startup.h"
#include "USelvaro.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    const bool picture = argc == 3 && std::strcmp(argv[1], "--picture") == 0;
    if (argc != 2 && !picture) {
        std::fprintf(stderr, "usage: %s [--picture] OUTPUT\n", argv[0]);
        return 2;
    }
    const char *output = argv[argc - 1];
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
    const QString path = QString::fromLocal8Bit(output);
    QString error;
    const bool written
        = picture ? PictureExport::write(form.PictureCommands->picture(), path, &error) : form.grab().save(path);
    if (!written) {
        std::fprintf(stderr, "%s: cannot write %s %s\n", argv[0], output, qPrintable(error));
        return 1;
    }
    return 0;
}
