// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the README's pictures: the window in frame "Sonne" with both trails
// after one orbit of the Earth. With --picture, the client area's picture as
// "Bild speichern" writes it, PNG or SVG after the name's suffix. With
// --phases, the window with the Moon's phases marked on its trail; with
// --path RATIO, the window "Mondbahn bei jedem Abstand" at that ratio of the
// Moon's distance to the Earth's. With --lesson, the window after a year in
// frame "Sonne" with the day and night sides and the Moon as seen from the
// Earth; with --lesson-erde, the same in frame "Erde" after 23 days, at the
// first quarter, with the arrow of the sunlight.
// Usage: selvaro_screenshot [--picture | --phases | --lesson | --lesson-erde | --path RATIO] OUTPUT
#include "LessonMenu.h"
#include "PathWindow.h"
#include "PictureExport.h"
#include "Startup.h"
#include "USelvaro.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QSlider>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char *argv[])
{
    const bool picture = argc == 3 && std::strcmp(argv[1], "--picture") == 0;
    const bool phases = argc == 3 && std::strcmp(argv[1], "--phases") == 0;
    const bool lesson = argc == 3 && std::strcmp(argv[1], "--lesson") == 0;
    const bool lessonErde = argc == 3 && std::strcmp(argv[1], "--lesson-erde") == 0;
    const bool path = argc == 4 && std::strcmp(argv[1], "--path") == 0;
    if (argc != 2 && !picture && !phases && !lesson && !lessonErde && !path) {
        std::fprintf(stderr, "usage: %s [--picture | --phases | --lesson | --lesson-erde | --path RATIO] OUTPUT\n",
                     argv[0]);
        return 2;
    }
    const char *output = argv[argc - 1];
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    selvaro::initializeApplication(app);
    const QString target = QString::fromLocal8Bit(output);
    if (path) {
        PathWindow window;
        window.resize(640, 760);
        window.slider()->setValue(PathWindow::position(std::atof(argv[2])));
        window.show();
        QApplication::processEvents();
        if (!window.grab().save(target)) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], output);
            return 1;
        }
        return 0;
    }
    TForm1 form;
    form.show();
    if (phases)
        form.MMUnterricht->MMphasen->trigger();
    if (lesson || lessonErde) {
        form.MMUnterricht->MMtagNacht->trigger();
        form.MMUnterricht->MMblick->trigger();
    }
    if (!lessonErde) {
        form.RGBezugssystemSonne->click();
        form.CBErdspur->setChecked(true);
    }
    form.CBMondspur->setChecked(true);
    for (int i = 0, steps = lessonErde ? 23 : 360; i < steps; ++i)
        form.TimerAnimationTimer(nullptr);
    QApplication::processEvents();
    QString error;
    const bool written
        = picture ? PictureExport::write(form.PictureExporter->picture(), target, &error) : form.grab().save(target);
    if (!written) {
        std::fprintf(stderr, "%s: cannot write %s %s\n", argv[0], output, qPrintable(error));
        return 1;
    }
    return 0;
}
