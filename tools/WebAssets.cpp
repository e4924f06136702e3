// SPDX-License-Identifier: GPL-3.0-or-later
// Makes what the web page draws and what its tests compare it with, with the
// window's own painters, so that the page shows the very pixels the window
// does and draws nothing by hand.
//
//   selvaro_web_assets sprites OUTPUT.json
//     each body, each trail dot and the logo on a transparent ground, at
//     pixel ratios 1 and 2, as PNG data addresses, and the "Info" menu's
//     addresses and captions as the window has them, in one JSON file;
//   selvaro_web_assets lesson FOLDER
//     what the lesson on the Moon's phases adds to the picture, at pixel
//     ratios 1 and 2, as JSON files of PNG data addresses that the page
//     fetches when an item is first switched on: the inset "Blick von der
//     Erde" for each phase angle the steps reach (inset-LANG-RATIO.json),
//     the Earth and the Moon lit from each direction (daynight-RATIO.json),
//     the arrow of the sunlight in frame "Erde" for each
//     (arrow-LANG-RATIO.json), and the line on a picture taken away
//     (note-LANG.json), each language the window speaks;
//   selvaro_web_assets picture OUTPUT.png FRAME STEPS TRAILS [WIDTH HEIGHT]
//                      [LESSON]
//     the client area's picture as "Bild speichern" writes it, at the
//     screen's pixel ratio (QT_SCALE_FACTOR), after STEPS steps in FRAME
//     (erde or sonne) with TRAILS (keine, mond or beide), in a client area of
//     WIDTH x HEIGHT laid out afresh where given, with the lesson's items in
//     LESSON switched on (tagnacht, blick or tagnacht+blick).
#include "LessonDisplay.h"
#include "LessonMenu.h"
#include "PictureExport.h"
#include "ScenePainter.h"
#include "SceneView.h"
#include "Startup.h"
#include "TrailLayer.h"
#include "Translations.h"
#include "USelvaro.h"

#include "Body.h"
#include "Color.h"
#include "MoonPhase.h"
#include "Scene.h"
#include "TrailStore.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenuBar>
#include <QPainter>
#include <QRadioButton>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <optional>

namespace {

QString dataAddress(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

// The lesson's pictures are many: an opaque one of few colours is written
// with a palette of exactly its colours, a byte a pixel instead of four,
// and at the smallest size zlib makes. The pixels stay the same.
QString smallDataAddress(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QList<QRgb> colours;
    QHash<QRgb, bool> seen;
    for (int y = 0; y < argb.height() && colours.size() <= 256; ++y)
        for (int x = 0; x < argb.width() && colours.size() <= 256; ++x) {
            const QRgb c = argb.pixel(x, y);
            if (!seen.contains(c)) {
                seen.insert(c, true);
                colours.append(c);
            }
        }
    QImage out = image;
    if (colours.size() <= 256) {
        const QImage indexed
            = argb.convertToFormat(QImage::Format_Indexed8, colours, Qt::ThresholdDither | Qt::AvoidDither);
        if (indexed.convertToFormat(QImage::Format_ARGB32) == argb)
            out = indexed;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    out.save(&buffer, "PNG", 0);
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

// Every pixel the page copies is either the picture's own or the ground's:
// a sprite with partly transparent pixels would blend differently there.
bool opaqueOrClear(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(image.pixel(x, y));
            if (a != 0 && a != 255)
                return false;
        }
    return true;
}

QImage blank(QSize logical, qreal dpr)
{
    QImage image((QSizeF(logical) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(dpr);
    return image;
}

QImage bodyImage(const selvaro::Body &body, qreal dpr, std::optional<double> sunlight = std::nullopt)
{
    ScenePainter painter;
    ScenePainter::Lesson lesson;
    lesson.sunlight = sunlight;
    painter.setLesson(lesson);
    selvaro::Body b = body;
    b.Left = 0;
    b.Top = 0;
    b.Visible = true;
    ScenePainter::Bodies bodies{b, b, b};
    bodies[1].Visible = bodies[2].Visible = false;
    QImage image = blank(QSize(b.Width, b.Height), dpr);
    QPainter p(&image);
    painter.paint(
        p, QRegion(ScenePainter::rectOf(b)), bodies, dpr, [](const QRect &) {}, ScenePainter::Dots::AfterTheBodies,
        [](const QRect &) {}, {}, dpr);
    return image;
}

QImage dotImage(selvaro::TColor color, qreal dpr)
{
    selvaro::TrailStore store;
    store.add({0, 0, color});
    TrailLayer layer(Qt::transparent);
    const QRect box(0, 0, selvaro::TrailDot::Size, selvaro::TrailDot::Size);
    QImage image = blank(box.size(), dpr);
    QPainter p(&image);
    layer.paintDots(p, box, dpr, store);
    return image;
}

QImage logoImage(qreal dpr)
{
    ScenePainter painter;
    const QRect box(0, 0, 30, 30);
    painter.setLogoGeometry(box);
    painter.setLogoPath(QStringLiteral(":/logo.bmp"));
    ScenePainter::Bodies bodies;
    for (selvaro::Body &b : bodies)
        b.Visible = false;
    QImage image = blank(box.size(), dpr);
    QPainter p(&image);
    painter.paint(
        p, QRegion(box), bodies, dpr, [](const QRect &) {}, ScenePainter::Dots::AfterTheBodies, [](const QRect &) {},
        {}, dpr);
    return image;
}

int sprites(const char *output)
{
    // The bodies as the layout makes them, in frame "Sonne", where all show.
    selvaro::Scene scene;
    scene.MMneuClick(792, 554, 19, selvaro::FrameSonne);
    const selvaro::Body &erde = scene.Erde();
    const selvaro::Body &sonne = scene.Sonne();
    const selvaro::Body &mond = scene.Mond();
    QJsonObject all;
    for (const int dpr : {1, 2}) {
        const QList<QPair<QString, QImage>> images{
            {QStringLiteral("erde"), bodyImage(erde, dpr)},
            {QStringLiteral("sonne"), bodyImage(sonne, dpr)},
            {QStringLiteral("mond"), bodyImage(mond, dpr)},
            {QStringLiteral("dot%1").arg(erde.BrushColor), dotImage(erde.BrushColor, dpr)},
            {QStringLiteral("dot%1").arg(mond.BrushColor), dotImage(mond.BrushColor, dpr)},
            {QStringLiteral("logo"), logoImage(dpr)},
        };
        QJsonObject ratio;
        for (const auto &[name, image] : images) {
            if (!opaqueOrClear(image)) {
                std::fprintf(stderr, "selvaro_web_assets: the %s at ratio %d has partly clear pixels\n",
                             qPrintable(name), dpr);
                return 1;
            }
            ratio.insert(name, dataAddress(image));
        }
        all.insert(QString::number(dpr), ratio);
    }
    TForm1 form;
    all.insert(QStringLiteral("links"),
               QJsonObject{{QStringLiteral("home"), TForm1::homeAddress().toString(QUrl::FullyEncoded)},
                           {QStringLiteral("mail"), TForm1::mailAddress().toString(QUrl::FullyEncoded)},
                           {QStringLiteral("homeCaption"), form.MMhome->text()},
                           {QStringLiteral("copyright"), form.MMcopyright->text()}});
    QSaveFile file(QString::fromLocal8Bit(output));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(all).toJson(QJsonDocument::Compact)) < 0
        || !file.commit()) {
        std::fprintf(stderr, "selvaro_web_assets: cannot write %s\n", output);
        return 1;
    }
    return 0;
}

bool writeJson(const QString &name, const QJsonObject &json)
{
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(json).toJson(QJsonDocument::Compact)) < 0
        || !file.commit()) {
        std::fprintf(stderr, "selvaro_web_assets: cannot write %s\n", qPrintable(name));
        return false;
    }
    return true;
}

// An angle of the lesson in whole degrees, as the page's core names it: the
// steps turn the Moon by 12 and the Earth by 1 degree.
QString degrees(double angle) { return QString::number(std::lround(angle * 180 / std::numbers::pi) % 360); }

// What the painter draws of the lesson within rect (logical pixels) on the
// ground alone, the whole client area: nothing else of the picture lies
// where the lesson draws.
QImage lessonImage(const ScenePainter::Lesson &lesson, QRect rect, QSize client, qreal dpr, bool note = false)
{
    ScenePainter painter;
    painter.setLesson(lesson);
    ScenePainter::Bodies bodies;
    for (selvaro::Body &b : bodies)
        b.Visible = false;
    QImage image((QSizeF(client) * dpr).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(selvaro::toQColor(selvaro::clCream));
    QPainter p(&image);
    if (note)
        painter.paintScaleNote(p, QSizeF(client));
    else
        painter.paint(
            p, QRegion(rect), bodies, dpr, [](const QRect &) {}, ScenePainter::Dots::AfterTheBodies,
            [](const QRect &) {}, {}, dpr);
    return image;
}

// The whole logical pixels that hold the device pixels.
QRect logical(const QRect &device, qreal dpr)
{
    return QRect(
        QPoint(int(std::floor(device.left() / dpr)), int(std::floor(device.top() / dpr))),
        QPoint(int(std::ceil((device.right() + 1) / dpr)) - 1, int(std::ceil((device.bottom() + 1) / dpr)) - 1));
}

// The device pixels that are not the ground's.
QRect ink(const QImage &image)
{
    const QRgb ground = selvaro::toQColor(selvaro::clCream).rgb();
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != ground)
                box |= QRect(x, y, 1, 1);
    return box;
}

QImage cut(const QImage &image, const QRect &rect, qreal dpr)
{
    QImage part = image.copy(QRect(rect.topLeft() * dpr, rect.size() * dpr));
    part.setDevicePixelRatio(1);
    return part;
}

QJsonArray partOf(const QImage &image, const QRect &rect, qreal dpr)
{
    return QJsonArray{rect.left(), rect.top(), rect.width(), rect.height(), smallDataAddress(cut(image, rect, dpr))};
}

// The arrow and its label as two parts, each as small as its ink, where
// they do not overlap: the label's picture then repeats for many of the
// Sun's directions and is kept once. The shaft with its head is the
// largest connected ink; the label's letters are the rest.
QList<QRect> arrowParts(const QImage &image, const QRect &area, qreal dpr)
{
    const QRgb ground = selvaro::toQColor(selvaro::clCream).rgb();
    const QRect device = QRect(area.topLeft() * dpr, area.size() * dpr) & image.rect();
    QList<int> component(device.width() * device.height(), -1);
    QList<QRect> boxes;
    QList<int> sizes;
    for (int y = 0; y < device.height(); ++y)
        for (int x = 0; x < device.width(); ++x) {
            if (component[y * device.width() + x] >= 0 || image.pixel(device.left() + x, device.top() + y) == ground)
                continue;
            const int id = int(boxes.size());
            boxes.append(QRect());
            sizes.append(0);
            QList<QPoint> todo{{x, y}};
            component[y * device.width() + x] = id;
            while (!todo.isEmpty()) {
                const QPoint at = todo.takeLast();
                boxes[id] |= QRect(at + device.topLeft(), QSize(1, 1));
                ++sizes[id];
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint n = at + QPoint(dx, dy);
                        if (n.x() < 0 || n.y() < 0 || n.x() >= device.width() || n.y() >= device.height())
                            continue;
                        int &c = component[n.y() * device.width() + n.x()];
                        if (c < 0 && image.pixel(device.left() + n.x(), device.top() + n.y()) != ground) {
                            c = id;
                            todo.append(n);
                        }
                    }
            }
        }
    if (boxes.isEmpty())
        return {};
    const qsizetype shaft = std::max_element(sizes.begin(), sizes.end()) - sizes.begin();
    QRect label;
    for (qsizetype i = 0; i < boxes.size(); ++i)
        if (i != shaft)
            label |= boxes[i];
    const QRect a = logical(boxes[shaft], dpr), b = logical(label, dpr);
    if (label.isEmpty() || a.intersects(b))
        return {logical(boxes[shaft] | label, dpr)};
    return {a, b};
}

int lesson(const char *folder)
{
    const QDir out(QString::fromLocal8Bit(folder));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "selvaro_web_assets: cannot make %s\n", folder);
        return 1;
    }
    // The Earth and the Moon from the layout's sizes, lit from where the Sun
    // is at each step of a year.
    {
        selvaro::Scene scene;
        scene.MMneuClick(792, 554, 19, selvaro::FrameSonne);
        QJsonObject ratios[2];
        for (int step = 0; step < 360; ++step) {
            const double light = selvaro::MoonPhase::sunDirection(scene);
            for (const int dpr : {1, 2}) {
                QJsonObject &r = ratios[dpr - 1];
                for (const auto &[name, body] : {std::pair{QStringLiteral("erde"), &scene.Erde()},
                                                 std::pair{QStringLiteral("mond"), &scene.Mond()}}) {
                    QJsonObject images = r.value(name).toObject();
                    images.insert(degrees(light), smallDataAddress(bodyImage(*body, dpr, light)));
                    r.insert(name, images);
                }
            }
            scene.TimerAnimationTimer();
        }
        for (const int dpr : {1, 2})
            if (!writeJson(out.filePath(QStringLiteral("daynight-%1.json").arg(dpr)), ratios[dpr - 1]))
                return 1;
    }
    for (const QString &language : selvaro::languages()) {
        selvaro::installLanguage(*qApp, language);
        TForm1 form;
        form.show();
        QApplication::processEvents();
        const QSize client = form.ClientArea->size();
        LessonMenu *menu = form.MMUnterricht;
        menu->MMblick->setChecked(true);
        QJsonObject insets[2];
        for (int step = 0; step < 30; ++step) {
            ScenePainter::Lesson l = form.lessonDisplay()->lesson();
            l.scaleNote.clear();
            const QRect rect = l.inset.toAlignedRect() & QRect(QPoint(), client);
            for (const int dpr : {1, 2})
                insets[dpr - 1].insert(degrees(l.phaseAngle), partOf(lessonImage(l, rect, client, dpr), rect, dpr));
            form.TimerAnimationTimer(nullptr);
        }
        const ScenePainter::Lesson withNote = form.lessonDisplay()->lesson();
        menu->MMblick->setChecked(false);
        menu->MMtagNacht->setChecked(true);
        // Each angle's parts, by the index of their pictures, kept once.
        QJsonObject arrows[2];
        QJsonArray arrowImages[2];
        QHash<QString, int> arrowImageAt[2];
        for (int step = 0; step < 360; ++step) {
            ScenePainter::Lesson l = form.lessonDisplay()->lesson();
            l.scaleNote.clear();
            ScenePainter painter;
            painter.setLesson(l);
            // Only the arrow: the bodies come from their own pictures.
            const QRect rect = painter.arrowRect().toAlignedRect();
            for (const int dpr : {1, 2}) {
                const QImage image = lessonImage(l, rect, client, dpr);
                QJsonArray parts;
                for (const QRect &part : arrowParts(image, rect, dpr)) {
                    const QString address = smallDataAddress(cut(image, part, dpr));
                    auto at = arrowImageAt[dpr - 1].find(address);
                    if (at == arrowImageAt[dpr - 1].end()) {
                        at = arrowImageAt[dpr - 1].insert(address, int(arrowImages[dpr - 1].size()));
                        arrowImages[dpr - 1].append(address);
                    }
                    parts.append(QJsonArray{part.left(), part.top(), part.width(), part.height(), *at});
                }
                arrows[dpr - 1].insert(degrees(*l.sunlight), parts);
            }
            form.TimerAnimationTimer(nullptr);
        }
        QJsonObject note;
        for (const int dpr : {1, 2}) {
            // The text's own pixels only: the logo and the dots beside it stay.
            const QImage image = lessonImage(withNote, QRect(), client, dpr, true);
            note.insert(QString::number(dpr), partOf(image, logical(ink(image), dpr), dpr));
            arrows[dpr - 1].insert(QStringLiteral("images"), arrowImages[dpr - 1]);
            if (!writeJson(out.filePath(QStringLiteral("inset-%1-%2.json").arg(language).arg(dpr)), insets[dpr - 1])
                || !writeJson(out.filePath(QStringLiteral("arrow-%1-%2.json").arg(language).arg(dpr)), arrows[dpr - 1]))
                return 1;
        }
        if (!writeJson(out.filePath(QStringLiteral("note-%1.json").arg(language)), note))
            return 1;
    }
    return 0;
}

int picture(int argc, char *argv[])
{
    const char *output = argv[2];
    const bool sonne = std::strcmp(argv[3], "sonne") == 0;
    const long steps = std::atol(argv[4]);
    const QString trails = QString::fromLatin1(argv[5]);
    QString lessonItems;
    if (argc % 2 == 1)
        lessonItems = QString::fromLatin1(argv[--argc]);
    TForm1 form;
    form.show();
    if (argc == 8) {
        const int w = std::atoi(argv[6]), h = std::atoi(argv[7]);
        // A client area smaller than the panels brings up scroll bars, which
        // take from it: a second round makes up for them.
        for (int round = 0; round < 2; ++round) {
            form.resize(form.width() + w - form.ClientWidth(), form.height() + h - form.ClientHeight());
            QApplication::processEvents();
        }
        if (form.ClientWidth() != w || form.ClientHeight() != h) {
            std::fprintf(stderr, "selvaro_web_assets: the client area is %dx%d, not %dx%d\n", form.ClientWidth(),
                         form.ClientHeight(), w, h);
            return 1;
        }
        form.MMneuClick(nullptr);
    }
    if (sonne)
        form.RGBezugssystemSonne->click();
    form.CBMondspur->setChecked(trails != QLatin1String("keine"));
    form.CBErdspur->setChecked(trails == QLatin1String("beide"));
    const QStringList items = lessonItems.split(u'+', Qt::SkipEmptyParts);
    form.MMUnterricht->MMtagNacht->setChecked(items.contains(QLatin1String("tagnacht")));
    form.MMUnterricht->MMblick->setChecked(items.contains(QLatin1String("blick")));
    for (long i = 0; i < steps; ++i)
        form.TimerAnimationTimer(nullptr);
    QApplication::processEvents();
    QString error;
    if (!PictureExport::write(form.PictureExporter->picture(), QString::fromLocal8Bit(output), &error)) {
        std::fprintf(stderr, "selvaro_web_assets: cannot write %s: %s\n", output, qPrintable(error));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool isSprites = argc == 3 && std::strcmp(argv[1], "sprites") == 0;
    const bool isLesson = argc == 3 && std::strcmp(argv[1], "lesson") == 0;
    const bool isPicture = argc >= 6 && argc <= 9 && std::strcmp(argv[1], "picture") == 0;
    if (!isSprites && !isLesson && !isPicture) {
        std::fprintf(stderr,
                     "usage: %s sprites OUTPUT.json\n"
                     "       %s lesson FOLDER\n"
                     "       %s picture OUTPUT.png erde|sonne STEPS keine|mond|beide [WIDTH HEIGHT] "
                     "[tagnacht|blick|tagnacht+blick]\n",
                     argv[0], argv[0], argv[0]);
        return 2;
    }
    // A screen large enough for the window at its designed place at any
    // ratio the page is checked at, as the window tests have.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" SELVARO_DESKTOP_SCREEN);
    QApplication app(argc, argv);
    selvaro::initializeApplication(app);
    if (isLesson)
        return lesson(argv[2]);
    return isSprites ? sprites(argv[2]) : picture(argc, argv);
}
