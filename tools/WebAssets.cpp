// SPDX-License-Identifier: GPL-3.0-or-later
// Makes what the web page draws and what its tests compare it with, with the
// window's own painters, so that the page shows the very pixels the window
// does and draws nothing by hand.
//
//   selvaro_web_assets sprites OUTPUT.json
//     each body, each trail dot and the logo on a transparent ground, at
//     each pixel ratio the window's zooms give on screens of ratio 1 and 2,
//     as PNG data addresses; the phase marks and their legend in every
//     language, with and without the note, at the ratios of the zooms on
//     the screen's ratio (QT_SCALE_FACTOR), each as opaque PNGs of its
//     premultiplied colours and of its alpha; the zooms;
//     the bodies in the other colour schemes at the same ratios as the
//     rest, with each scheme's ground;
//     the bodies' labels in every language at the same ratios, their
//     backing and their text apart, as the phase marks are;
//     and the "Info" menu's addresses and captions as the window has them,
//     in one JSON file;
//   selvaro_web_assets lesson FOLDER
//     what the lesson on the Moon's phases adds to the picture, at pixel
//     ratios 1 and 2, as JSON files of PNG data addresses that the page
//     fetches when an item is first switched on: the inset "Blick von der
//     Erde" for each phase angle the steps reach (inset-LANG-RATIO.json),
//     the Earth and the Moon lit from each direction (daynight-RATIO.json),
//     the arrow of the sunlight in frame "Erde" for each
//     (arrow-LANG-RATIO.json), and the line on a picture taken away
//     (note-LANG.json), each language the window speaks;
//   selvaro_web_assets picture OUTPUT.png FRAME STEPS TRAILS [WIDTH HEIGHT] [marks] [tagnacht] [blick]
//                      [labels] [beamer|druck] [zoom=Z]
//     the client area's picture as "Bild speichern" writes it, at the
//     screen's pixel ratio (QT_SCALE_FACTOR), after STEPS steps in FRAME
//     (erde or sonne) with TRAILS (keine, mond or beide), in a client area of
//     WIDTH x HEIGHT laid out afresh where given, with the phase marks on
//     from before the steps with "marks", the day and night sides with
//     "tagnacht", the view from the Earth with "blick", the bodies' labels
//     on with "labels", in the colour scheme for a projector with "beamer"
//     or for print with "druck", zoomed to Z after them with "zoom=Z";
//   selvaro_web_assets svg OUTPUT FRAME STEPS TRAILS [WIDTH HEIGHT] [marks] [tagnacht] [blick] [labels]
//                      [beamer|druck] [zoom=Z]
//     the same picture as "Bild speichern" writes it as SVG, titled with
//     OUTPUT's name without its suffix.
#include "Color.h"
#include "ColourScheme.h"
#include "LessonDisplay.h"
#include "LessonMenu.h"
#include "PhaseMarks.h"
#include "PictureExport.h"
#include "ScenePainter.h"
#include "SceneView.h"
#include "Startup.h"
#include "SvgWriter.h"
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
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <optional>

namespace {

// A picture as a PNG in a data address, at the given zlib effort (Qt's
// quality: 0 is the smallest file, -1 Qt's default).
QString pngAddress(const QImage &image, int quality)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", quality);
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

QString dataAddress(const QImage &image) { return pngAddress(image, 0); }

// A picture as the window's vector file holds it: at Qt's default, as the
// SVG writer saves it.
QString svgAddress(const QImage &image) { return pngAddress(image, -1); }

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
    return dataAddress(out);
}

// An opaque picture of few colours as a palette of them, which it matches
// exactly: a fifth of the size.
QImage paletted(const QImage &image)
{
    const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    return indexed.convertToFormat(image.format()) == image ? indexed : image;
}

// Every pixel the page copies is either the picture's own or the ground's;
// one with partly clear pixels (a body's outline below a ratio of 1, where
// its pen is thinner than a pixel) the page blends as the window does.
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

// A picture with partly clear pixels, which the page lays over what it has
// drawn with the window's own arithmetic: its premultiplied colours and its
// alpha as grey, two opaque pictures, so that no browser's decoding or
// blending touches them. Apart, each has few enough values for a palette
// or a grey scale: a third of the size of one picture of both.
QJsonObject premultipliedAndAlpha(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage color(image.size(), QImage::Format_RGB32);
    QImage alpha(image.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            color.setPixel(x, y, qRgb(qRed(p), qGreen(p), qBlue(p)));
            alpha.scanLine(y)[x] = uchar(qAlpha(p));
        }
    return QJsonObject{{QStringLiteral("color"), dataAddress(paletted(color))},
                       {QStringLiteral("alpha"), dataAddress(alpha)}};
}

// The same, and as the window's vector file holds it.
QJsonObject overlayPicture(const QImage &picture)
{
    QJsonObject both = premultipliedAndAlpha(picture);
    both.insert(QStringLiteral("svg"), svgAddress(picture));
    return both;
}

// The logo as the window's vector file holds it, taken from one that the
// window's painter writes.
QString logoInSvg(const QRect &place)
{
    ScenePainter painter;
    painter.setLogoGeometry(place);
    painter.setLogoPath(QStringLiteral(":/logo.bmp"));
    ScenePainter::Bodies bodies;
    for (selvaro::Body &b : bodies)
        b.Visible = false;
    QByteArray xml;
    QBuffer buffer(&xml);
    {
        SvgWriter svg(&buffer, QSize(place.right() + 1, place.bottom() + 1), QString(), QString());
        QPainter p(&svg);
        painter.paint(
            p, QRegion(place), bodies, 1.0, [](const QRect &) {}, ScenePainter::Dots::AfterTheBodies,
            [](const QRect &) {}, {}, 1.0);
    }
    static const QRegularExpression href(QStringLiteral("xlink:href=\"([^\"]*)\""));
    return href.match(QString::fromUtf8(xml)).captured(1);
}

QImage blank(QSize logical, qreal dpr)
{
    QImage image((QSizeF(logical) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(dpr);
    return image;
}

// A body's picture lit from that direction, at a ratio of 1 or 2, with its
// corner on a device pixel.
QImage litBodyImage(const selvaro::Body &body, qreal dpr, double sunlight)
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

// Below a ratio of 1, which Qt does not draw at, the window draws at 1
// scaled by its zoom; so does a picture for that ratio.
QImage blankAt(QSize logical, qreal dpr)
{
    if (dpr >= 1)
        return blank(logical, dpr);
    QImage image((QSizeF(logical) * dpr).toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void scaleBelowOne(QPainter &p, qreal dpr)
{
    if (dpr < 1)
        p.scale(dpr, dpr);
}

// The pixel ratios the page draws at: each of the window's zooms on screens
// of ratio 1 and 2.
QList<qreal> ratios()
{
    QList<qreal> all;
    for (const qreal zoom : SceneView::zooms())
        for (const qreal screen : {1.0, 2.0})
            if (!all.contains(zoom * screen))
                all.append(zoom * screen);
    std::sort(all.begin(), all.end());
    return all;
}

QString ratioKey(qreal ratio) { return QString::number(ratio); }

// Where a logical pixel k lies within a device pixel: the ratios are whole
// quarters, so four places give each fraction there is.
qreal fraction(int k, qreal ratio) { return k * ratio - std::floor(k * ratio); }

// A body's picture as the window's painter draws it with its corner at
// that fraction of a device pixel, from the device pixel below the corner.
QImage bodyImage(const selvaro::Body &body, qreal dpr, int kx, int ky,
                 selvaro::ColourScheme scheme = selvaro::ColourScheme::Screen)
{
    ScenePainter painter;
    painter.setOutline(selvaro::coloursOf(scheme).outline);
    selvaro::Body b = body;
    b.BrushColor = selvaro::fillOf(scheme, b.BrushColor);
    b.Left = kx;
    b.Top = ky;
    b.Visible = true;
    ScenePainter::Bodies bodies{b, b, b};
    bodies[1].Visible = bodies[2].Visible = false;
    QImage image = blankAt(QSize(kx + b.Width + 4, ky + b.Height + 4), dpr);
    QPainter p(&image);
    scaleBelowOne(p, dpr);
    painter.paint(
        p, QRegion(ScenePainter::rectOf(b)), bodies, dpr, [](const QRect &) {}, ScenePainter::Dots::AfterTheBodies,
        [](const QRect &) {}, {}, dpr);
    p.end();
    const QPointF at(kx * dpr, ky * dpr);
    const QPoint corner(int(std::floor(at.x())), int(std::floor(at.y())));
    return image.copy(QRect(corner,
                            QSize(int(std::ceil(b.Width * dpr + at.x() - corner.x())) + 1,
                                  int(std::ceil(b.Height * dpr + at.y() - corner.y())) + 1)));
}

QImage dotImage(selvaro::TColor color, qreal dpr)
{
    selvaro::TrailStore store;
    store.add({0, 0, color});
    TrailLayer layer(Qt::transparent);
    // Room around it: the dot's device pixels are its corner's and its
    // size's, rounded, and may reach past its logical box.
    const QRect box(0, 0, 2 * selvaro::TrailDot::Size, 2 * selvaro::TrailDot::Size);
    QImage image = blank(box.size(), dpr);
    QPainter p(&image);
    layer.paintDots(p, box, dpr, store);
    p.end();
    const int side = qRound(selvaro::TrailDot::Size * dpr);
    return image.copy(0, 0, side, side);
}

// The logo as the window draws it at its place, from the device pixel below
// its corner: drawn at a corner of the same fraction of a device pixel.
QImage logoImage(const QRect &place, qreal dpr)
{
    int kx = 0, ky = 0;
    while (fraction(kx, dpr) != fraction(place.left(), dpr))
        ++kx;
    while (fraction(ky, dpr) != fraction(place.top(), dpr))
        ++ky;
    ScenePainter painter;
    const QRect box(QPoint(kx, ky), place.size());
    painter.setLogoGeometry(box);
    painter.setLogoPath(QStringLiteral(":/logo.bmp"));
    ScenePainter::Bodies bodies;
    for (selvaro::Body &b : bodies)
        b.Visible = false;
    QImage image = blankAt(QSize(kx + box.width() + 2, ky + box.height() + 2), dpr);
    QPainter p(&image);
    scaleBelowOne(p, dpr);
    painter.paint(
        p, QRegion(box), bodies, dpr, [](const QRect &) {}, ScenePainter::Dots::AfterTheBodies, [](const QRect &) {},
        {}, dpr);
    p.end();
    const QPoint corner(int(std::floor(kx * dpr)), int(std::floor(ky * dpr)));
    return image.copy(QRect(
        corner, QPoint(int(std::ceil((kx + box.width()) * dpr)) - 1, int(std::ceil((ky + box.height()) * dpr)) - 1)));
}

// The marks at each ratio the zooms give on this screen, and the legend in
// each language with the note ("off", while the Moon's trail is off) and
// without ("on"): its logical size and its pictures. Its text is drawn
// otherwise on a screen of a higher ratio (QT_SCALE_FACTOR), where Qt hints
// no glyphs, even where the picture's own ratio is 1.
QJsonObject phases(TForm1 &form)
{
    const qreal screen = qApp->devicePixelRatio();
    QList<qreal> ratios;
    for (const qreal zoom : SceneView::zooms())
        ratios.append(zoom * screen);
    QJsonObject marks;
    for (const qreal dpr : ratios) {
        QJsonArray ratio;
        for (int phase = 0; phase < 4; ++phase)
            ratio.append(overlayPicture(PhaseMarks::markPicture(PhaseMarks::Phase(phase), dpr)));
        marks.insert(ratioKey(dpr), ratio);
    }
    QJsonObject legends;
    const bool trail = form.CBMondspur->isChecked();
    for (const QString &language : selvaro::languages()) {
        selvaro::installLanguage(*QCoreApplication::instance(), language);
        QJsonObject states;
        for (const bool on : {true, false}) {
            form.CBMondspur->setChecked(on);
            const QString note = form.lessonDisplay()->legendNote();
            const QSizeF size = PhaseMarks::legendRect(QPointF(0, 0), note).size();
            QJsonObject legend{{QStringLiteral("width"), size.width()}, {QStringLiteral("height"), size.height()}};
            for (const qreal dpr : ratios)
                legend.insert(ratioKey(dpr), overlayPicture(PhaseMarks::legendPicture(size, note, dpr)));
            states.insert(on ? QStringLiteral("on") : QStringLiteral("off"), legend);
        }
        legends.insert(language, states);
    }
    form.CBMondspur->setChecked(trail);
    return QJsonObject{
        {QStringLiteral("screen"), screen}, {QStringLiteral("marks"), marks}, {QStringLiteral("legends"), legends}};
}

// Room around a label's picture, in device pixels, for any glyph that
// reaches past its box.
constexpr int LabelMargin = 2;

// A body's label, its backing and its text apart, each as the window's
// painter draws it with the label's corner at that fraction of a device
// pixel, from LabelMargin device pixels before the one below the corner.
QJsonObject labelPictures(const selvaro::Body &body, int index, qreal dpr, int kx, int ky)
{
    const QRect at0 = SceneView::labelRect(body, SceneView::labelText(index));
    selvaro::Body b = body;
    b.Left = kx + 4 - (at0.left() - body.Left);
    b.Top = ky + 4 - (at0.top() - body.Top);
    b.Visible = true;
    ScenePainter::Bodies bodies{b, b, b};
    for (std::size_t i = 0; i < bodies.size(); ++i)
        bodies[i].Visible = int(i) == index;
    const QRect label(QPoint(kx + 4, ky + 4), at0.size());
    const QPoint corner(int(std::floor(label.left() * dpr)) - LabelMargin,
                        int(std::floor(label.top() * dpr)) - LabelMargin);
    const QRect device(corner,
                       QPoint(int(std::ceil((label.right() + 1) * dpr)) + LabelMargin - 1,
                              int(std::ceil((label.bottom() + 1) * dpr)) + LabelMargin - 1));
    QJsonObject parts;
    for (const auto part : {SceneView::LabelParts::Backing, SceneView::LabelParts::Text}) {
        QImage image = blankAt(QSize(label.right() + 8, label.bottom() + 8), dpr);
        QPainter p(&image);
        scaleBelowOne(p, dpr);
        SceneView::paintLabels(p, bodies, part);
        p.end();
        parts.insert(part == SceneView::LabelParts::Backing ? QStringLiteral("backing") : QStringLiteral("text"),
                     premultipliedAndAlpha(image.copy(device)));
    }
    return parts;
}

// The bodies' labels in each language at each ratio the zooms give on this
// screen, where their text is drawn as the legend's is: where each lies
// from its body's corner, its size, and its pictures for each fraction of
// a device pixel its corner can lie at.
QJsonObject labels(const selvaro::Scene &scene)
{
    const qreal screen = qApp->devicePixelRatio();
    const QList<QPair<QString, int>> names{
        {QStringLiteral("erde"), 0}, {QStringLiteral("sonne"), 1}, {QStringLiteral("mond"), 2}};
    QJsonObject languages;
    for (const QString &language : selvaro::languages()) {
        selvaro::installLanguage(*QCoreApplication::instance(), language);
        QJsonObject places;
        for (const auto &[name, index] : names) {
            const selvaro::Body &body = *scene.Bodies()[std::size_t(index)];
            const QRect r = SceneView::labelRect(body, SceneView::labelText(index));
            places.insert(name, QJsonArray{r.left() - body.Left, r.top() - body.Top, r.width(), r.height()});
        }
        QJsonObject pictures;
        for (const qreal zoom : SceneView::zooms()) {
            const qreal dpr = zoom * screen;
            QJsonObject ratio;
            for (const auto &[name, index] : names) {
                const selvaro::Body &body = *scene.Bodies()[std::size_t(index)];
                for (int kx = 0; kx < 4; ++kx)
                    for (int ky = 0; ky < 4; ++ky) {
                        const QString key
                            = QStringLiteral("%1@%2x%3")
                                  .arg(name, QString::number(fraction(kx, dpr)), QString::number(fraction(ky, dpr)));
                        if (!ratio.contains(key))
                            ratio.insert(key, labelPictures(body, index, dpr, kx, ky));
                    }
            }
            pictures.insert(ratioKey(dpr), ratio);
        }
        languages.insert(language,
                         QJsonObject{{QStringLiteral("places"), places}, {QStringLiteral("pictures"), pictures}});
    }
    return QJsonObject{{QStringLiteral("screen"), screen}, {QStringLiteral("languages"), languages}};
}

// Each body for each fraction of a device pixel its corner can lie at, in
// a colour scheme.
QList<QPair<QString, QImage>> bodyImages(const selvaro::Scene &scene, qreal dpr, selvaro::ColourScheme scheme)
{
    const QList<QPair<QString, const selvaro::Body *>> bodies{{QStringLiteral("erde"), &scene.Erde()},
                                                              {QStringLiteral("sonne"), &scene.Sonne()},
                                                              {QStringLiteral("mond"), &scene.Mond()}};
    QList<QPair<QString, QImage>> images;
    for (const auto &[name, body] : bodies)
        for (int kx = 0; kx < 4; ++kx)
            for (int ky = 0; ky < 4; ++ky) {
                const QString key
                    = QStringLiteral("%1@%2x%3")
                          .arg(name, QString::number(fraction(kx, dpr)), QString::number(fraction(ky, dpr)));
                if (std::none_of(images.cbegin(), images.cend(), [&](const auto &i) { return i.first == key; }))
                    images.append({key, bodyImage(*body, dpr, kx, ky, scheme)});
            }
    return images;
}

QJsonObject spriteObject(const QList<QPair<QString, QImage>> &images)
{
    QJsonObject ratio;
    for (const auto &[name, image] : images) {
        if (opaqueOrClear(image))
            ratio.insert(name, dataAddress(image));
        else
            ratio.insert(name, premultipliedAndAlpha(image));
    }
    return ratio;
}

int sprites(const char *output)
{
    // The bodies as the layout makes them, in frame "Sonne", where all show.
    selvaro::Scene scene;
    scene.MMneuClick(792, 554, 19, selvaro::FrameSonne);
    const selvaro::Body &erde = scene.Erde();
    const selvaro::Body &mond = scene.Mond();
    TForm1 form;
    const QRect logo = form.ClientArea->image1Geometry();
    QJsonObject all;
    for (const qreal dpr : ratios()) {
        QList<QPair<QString, QImage>> images{
            {QStringLiteral("dot%1").arg(erde.BrushColor), dotImage(erde.BrushColor, dpr)},
            {QStringLiteral("dot%1").arg(mond.BrushColor), dotImage(mond.BrushColor, dpr)},
            {QStringLiteral("logo"), logoImage(logo, dpr)},
        };
        images.append(bodyImages(scene, dpr, selvaro::ColourScheme::Screen));
        all.insert(ratioKey(dpr), spriteObject(images));
    }
    // The bodies as the other colour schemes draw them, and their grounds.
    QJsonObject schemes;
    for (const auto scheme : {selvaro::ColourScheme::Projector, selvaro::ColourScheme::Print}) {
        QJsonObject byRatio;
        for (const qreal dpr : ratios())
            byRatio.insert(ratioKey(dpr), spriteObject(bodyImages(scene, dpr, scheme)));
        byRatio.insert(QStringLiteral("ground"), selvaro::toQColor(selvaro::coloursOf(scheme).ground).name());
        schemes.insert(QString::number(int(scheme)), byRatio);
    }
    all.insert(QStringLiteral("schemes"), schemes);
    QJsonArray zooms;
    for (const qreal zoom : SceneView::zooms())
        zooms.append(zoom);
    all.insert(QStringLiteral("zooms"), zooms);
    all.insert(QStringLiteral("logo"),
               QJsonObject{{QStringLiteral("left"), logo.left()},
                           {QStringLiteral("top"), logo.top()},
                           {QStringLiteral("width"), logo.width()},
                           {QStringLiteral("height"), logo.height()},
                           {QStringLiteral("svg"), logoInSvg(logo)}});
    all.insert(QStringLiteral("links"),
               QJsonObject{{QStringLiteral("home"), TForm1::homeAddress().toString(QUrl::FullyEncoded)},
                           {QStringLiteral("mail"), TForm1::mailAddress().toString(QUrl::FullyEncoded)},
                           {QStringLiteral("homeCaption"), form.MMhome->text()},
                           {QStringLiteral("copyright"), form.MMcopyright->text()}});
    all.insert(QStringLiteral("phases"), phases(form));
    all.insert(QStringLiteral("labels"), labels(scene));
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
                    images.insert(degrees(light), smallDataAddress(litBodyImage(*body, dpr, light)));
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

int picture(int argc, char *argv[], bool svg)
{
    const char *output = argv[2];
    const bool sonne = std::strcmp(argv[3], "sonne") == 0;
    const long steps = std::atol(argv[4]);
    const QString trails = QString::fromLatin1(argv[5]);
    int next = 6;
    const bool sized = argc >= 8 && std::isdigit(static_cast<unsigned char>(argv[6][0]));
    TForm1 form;
    form.show();
    if (sized) {
        const int w = std::atoi(argv[6]), h = std::atoi(argv[7]);
        next = 8;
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
    qreal zoom = 1.0;
    for (; next < argc; ++next) {
        if (std::strcmp(argv[next], "marks") == 0)
            form.MMUnterricht->MMphasen->setChecked(true);
        else if (std::strcmp(argv[next], "tagnacht") == 0)
            form.MMUnterricht->MMtagNacht->setChecked(true);
        else if (std::strcmp(argv[next], "blick") == 0)
            form.MMUnterricht->MMblick->setChecked(true);
        else if (std::strcmp(argv[next], "labels") == 0)
            form.MMUnterricht->MMbeschriftung->setChecked(true);
        else if (std::strcmp(argv[next], "beamer") == 0)
            form.MMUnterricht->colourSchemeAction(int(selvaro::ColourScheme::Projector))->trigger();
        else if (std::strcmp(argv[next], "druck") == 0)
            form.MMUnterricht->colourSchemeAction(int(selvaro::ColourScheme::Print))->trigger();
        else if (std::strncmp(argv[next], "zoom=", 5) == 0)
            zoom = std::atof(argv[next] + 5);
    }
    for (long i = 0; i < steps; ++i)
        form.TimerAnimationTimer(nullptr);
    form.ClientArea->setZoom(zoom);
    QApplication::processEvents();
    QString error;
    if (!PictureExport::write(form.PictureExporter->picture(), QString::fromLocal8Bit(output), &error,
                              svg ? std::optional<bool>(true) : std::nullopt)) {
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
    const bool isSvg = argc >= 6 && argc <= 15 && std::strcmp(argv[1], "svg") == 0;
    const bool isPicture = isSvg || (argc >= 6 && argc <= 15 && std::strcmp(argv[1], "picture") == 0);
    if (!isSprites && !isLesson && !isPicture) {
        std::fprintf(stderr,
                     "usage: %s sprites OUTPUT.json\n"
                     "       %s lesson FOLDER\n"
                     "       %s picture OUTPUT.png erde|sonne STEPS keine|mond|beide [WIDTH HEIGHT] [marks] [tagnacht] "
                     "[blick] [labels] [beamer|druck] [zoom=Z]\n"
                     "       %s svg OUTPUT erde|sonne STEPS keine|mond|beide [WIDTH HEIGHT] [marks] [tagnacht] [blick] "
                     "[labels] [beamer|druck] [zoom=Z]\n",
                     argv[0], argv[0], argv[0], argv[0]);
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
    return isSprites ? sprites(argv[2]) : picture(argc, argv, isSvg);
}
