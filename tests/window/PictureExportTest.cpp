// SPDX-License-Identifier: GPL-3.0-or-later
// The client area's picture taken away: copied, saved as PNG and SVG, printed,
// and the context menu that offers it.
#include "PictureExport.h"
#include "Color.h"
#include "ExpectedPicture.h"
#include "FormFixture.h"
#include "LessonDisplay.h"
#include "LessonMenu.h"
#include "PhaseMarks.h"
#include "SceneView.h"
#include "SvgWriter.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#ifdef SELVARO_RENDER_SVG
#include <QSvgRenderer>
#endif
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <array>
#include <cmath>
#include <optional>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <sys/stat.h>
#endif
#ifdef Q_OS_LINUX
#include <malloc.h>
#endif

namespace {

using namespace colors;

QImage rgb(const QImage &image) { return image.convertToFormat(QImage::Format_RGB32); }

// The first pixel where two pictures differ, for the message; none when they
// are the same size and alike everywhere outside the rectangles left out.
std::optional<QPoint> firstDifference(const QImage &a, const QImage &b, const QList<QRect> &leftOut = {})
{
    if (a.size() != b.size())
        return QPoint(-1, -1);
    const QImage ra = rgb(a), rb = rgb(b);
    for (int y = 0; y < ra.height(); ++y)
        for (int x = 0; x < ra.width(); ++x)
            if (ra.pixel(x, y) != rb.pixel(x, y)
                && std::none_of(leftOut.begin(), leftOut.end(), [&](const QRect &r) { return r.contains(x, y); }))
                return QPoint(x, y);
    return std::nullopt;
}

// Every file below a folder with its size: what a failed write must leave
// as it was.
QStringList listing(const QString &folder)
{
    QStringList all;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        all << QDir(folder).relativeFilePath(it.filePath()) + QLatin1Char(' ') + QString::number(it.fileInfo().size());
    }
    all.sort();
    return all;
}

// A null image where Qt Svg is not there to render it.
QImage renderSvg(const QByteArray &svg, const QSize &deviceSize)
{
#ifndef SELVARO_RENDER_SVG
    Q_UNUSED(svg);
    Q_UNUSED(deviceSize);
    return {};
#else
    QSvgRenderer renderer(svg);
    QImage image(deviceSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    renderer.render(&p, QRectF(QPointF(0, 0), deviceSize));
    p.end();
    return image;
#endif
}

QByteArray svgOf(const ScenePicture &picture, const QString &title = QStringLiteral("Bild"))
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!picture.writeSvg(&buffer, title))
        return {};
    return buffer.data();
}

// Where the panels and the status bar lie, in device pixels, with a pixel
// to spare for fractional ratios.
QList<QRect> panelsOf(const TForm1 &form)
{
    const qreal dpr = form.devicePixelRatioF();
    QList<QRect> panels;
    for (const QWidget *w : form.ClientArea->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->isHidden())
            panels << QRect((QPointF(w->pos()) * dpr).toPoint(), (QSizeF(w->size()) * dpr).toSize())
                          .adjusted(-1, -1, 1, 1);
    return panels;
}

// Runs handle on the next modal dialog of type T while the call that opens it
// runs; a dialog left open after the timeout is rejected, so a test fails
// instead of hanging.
template<typename T, typename Handle>
void whileOpen(Handle handle, int timeoutMs = 5000)
{
    auto *poll = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    auto handled = std::make_shared<bool>(false);
    QObject::connect(poll, &QTimer::timeout, [=] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (dialog && handle(dialog)) {
            *handled = true;
        } else if (clock->elapsed() > timeoutMs) {
            if (auto *open = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                open->reject();
        } else {
            return;
        }
        poll->stop();
        poll->deleteLater();
        delete clock;
    });
    poll->start(5);
}

#ifdef Q_OS_UNIX
// For the cases that need POSIX files or limits.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Saves the picture, or prints it into a PDF file, from the event loop, as
// the menu does; returns whether it succeeded, and the message box it
// showed (title and text) in box.
bool saveOrPrint(PictureExport &commands, const ScenePicture &picture, const QString &path, bool printed,
                 QStringList *box)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    bool done = true;
    QTimer::singleShot(0, [&] { done = printed ? commands.printOn(picture, &printer) : commands.save(picture, path); });
    *box = FormFixture::takeMessageBox();
    return done;
}
#endif

#ifdef Q_OS_LINUX
// Lowers the address space limit until the next event reaches the
// application: long enough for a picture to be made, but not for the
// message box that follows, which starts threads.
struct AddressSpaceLimit : QObject {
    rlimit was{};
    bool active = false;
    explicit AddressSpaceLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_AS, &was);
        rlimit tight = was;
        tight.rlim_cur = bytes;
        qApp->installEventFilter(this);
        active = setrlimit(RLIMIT_AS, &tight) == 0;
    }
    ~AddressSpaceLimit() override { lift(); }
    void lift()
    {
        if (active)
            setrlimit(RLIMIT_AS, &was);
        active = false;
    }
    bool eventFilter(QObject *, QEvent *) override
    {
        lift();
        return false;
    }
};
#endif

} // namespace

class PictureExportTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pngIsTheWindowsPicture();
    void svgAgreesWithPng();
    void svgWriterKeepsTheShapes();
    void phaseMarksInEveryPicture_data();
    void phaseMarksInEveryPicture();
    void svgGrowsWithDistinctDots();
    void failedWriteLeavesFolder_data();
    void failedWriteLeavesFolder();
    void specialFileIsKept_data();
    void specialFileIsKept();
    void folderRefusesNewFile_data();
    void folderRefusesNewFile();
    void copyWithoutMemory();
    void saveFromTheMenu();
    void saveDialogAsksAboutTheFileWritten_data();
    void saveDialogAsksAboutTheFileWritten();
    void svgTextIsXml_data();
    void svgTextIsXml();
    void printFitsThePage_data();
    void printFitsThePage();
    void printsToPdf();
    void noPrinter_data();
    void noPrinter();
    void contextMenu();
    void menuOnlyOverThePicture();

private:
    QTemporaryDir dir_;
};

void PictureExportTest::initTestCase() { QVERIFY(dir_.isValid()); }

// The saved PNG and the copied image are the client area's own picture at
// the screen's pixel ratio, pixel for pixel, without the panels on it.
void PictureExportTest::pngIsTheWindowsPicture()
{
    FormFixture f;
    QVERIFY(f.shown());
    f.sunWithBothTrails();
    f.step(100);
    const qreal dpr = f->devicePixelRatioF();
    const QSize deviceSize = (QSizeF(f->ClientArea->size()) * dpr).toSize();

    QTemporaryDir folder(dir_.filePath(QStringLiteral("png-XXXXXX")));
    const QString path = folder.filePath(QStringLiteral("Bild.png"));
    QVERIFY(f->PictureExporter->save(f->PictureExporter->picture(), path));
    // Only the picture itself is left, no temporary file beside it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Bild.png"});
    const QImage saved(path, "PNG");
    QCOMPARE(saved.size(), deviceSize);

    // Where no panel lies, as the window shows it.
    const QList<QRect> panels = panelsOf(*f.form);
    QVERIFY(panels.size() >= 3);
    const QImage window = f->ClientArea->grab().toImage();
    const auto outside = firstDifference(saved, window, panels);
    QVERIFY2(!outside, qPrintable(QString("differs at %1,%2").arg(outside->x()).arg(outside->y())));
    // And all of it as the window shows it without the panels.
    const QList<QWidget *> children = f->ClientArea->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *w : children)
        w->setVisible(false);
    const QImage bare = f->ClientArea->grab().toImage();
    f->ClientArea->findChild<QStatusBar *>()->setVisible(true);
    f->RGBezugssystem->setVisible(true);
    f->GBAnimation->setVisible(true);
    const auto anywhere = firstDifference(saved, bare);
    QVERIFY2(!anywhere, qPrintable(QString("differs at %1,%2").arg(anywhere->x()).arg(anywhere->y())));

    // The same picture on the clipboard, in device pixels.
    f->PictureExporter->copy();
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), deviceSize);
    QVERIFY(!firstDifference(copied, saved));
}

// Rendered back, the SVG shows what the PNG shows wherever the shapes decide
// a pixel: inside and outside each body's outline, on a wide outline, on
// every dot, and on the later of two overlapping dots.
void PictureExportTest::svgAgreesWithPng()
{
#ifndef SELVARO_RENDER_SVG
    QSKIP("no Qt Svg to render the picture back");
#endif
    FormFixture f;
    QVERIFY(f.shown());
    f.sunWithBothTrails();
    f.step(400);
    const qreal dpr = f->devicePixelRatioF();
    const ScenePicture picture = f->PictureExporter->picture();
    const QImage png = rgb(picture.image());
    const QByteArray svg = svgOf(picture);
    QVERIFY(!svg.isEmpty());
    const QImage back = renderSvg(svg, png.size());
    const DecidedPixels model(*f.form, dpr);
    QCOMPARE(model.size(), png.size());

    int decided = 0, earthOverMoon = 0, moonOverEarth = 0, ground = 0, outline = 0;
    std::vector<int> dotsSeen(f->scene().SpurPunkte().size(), 0);
    const std::vector<selvaro::TrailDot> dots = traildots::all(f->scene().SpurPunkte());
    for (int y = 0; y < png.height(); ++y) {
        for (int x = 0; x < png.width(); ++x) {
            const DecidedPixels::Pixel &p = model.at(x, y);
            if (!p.decided)
                continue;
            ++decided;
            const QColor inPng = png.pixelColor(x, y), inSvg = back.pixelColor(x, y);
            if (inPng != p.color || inSvg != p.color)
                QFAIL(qPrintable(QString("at %1,%2: the shapes say %3, the PNG shows %4, the SVG %5")
                                     .arg(x)
                                     .arg(y)
                                     .arg(p.color.name(), inPng.name(), inSvg.name())));
            ground += p.color == Cream;
            outline += p.color == Black;
            if (p.dot >= 0) {
                ++dotsSeen[std::size_t(p.dot)];
                if (p.coveredDot >= 0 && dots[std::size_t(p.coveredDot)].Color != dots[std::size_t(p.dot)].Color)
                    ++(dots[std::size_t(p.dot)].Color == selvaro::clBlue ? earthOverMoon : moonOverEarth);
            }
        }
    }
    // Most of the picture is decided, and so is some of nearly every dot
    // (later ones hide a few wholly).
    QVERIFY(decided > png.width() * png.height() * 9 / 10);
    QVERIFY(ground > 0);
    QVERIFY(std::count(dotsSeen.begin(), dotsSeen.end(), 0) < qsizetype(dots.size() / 10));
    QVERIFY2(earthOverMoon > 0 && moonOverEarth > 0,
             qPrintable(QString("%1 %2").arg(earthOverMoon).arg(moonOverEarth)));
    // At twice the pixels an outline is two device pixels wide, and parts of
    // it are decided.
    if (dpr >= 2)
        QVERIFY(outline > 0);

    // A 1-pixel outline decides no pixel wholly; where it crosses the axes
    // through the centre it covers nearly all of one, which the window shows
    // black and the smoothing renderer mostly black.
    int rims = 0;
    for (const selvaro::Body *b : f->scene().Bodies()) {
        const double cx = b->Left + b->Width / 2.0, cy = b->Top + b->Height / 2.0;
        for (const QPointF &edge : {QPointF(b->Left + 0.5, cy), QPointF(b->Left + b->Width - 0.5, cy),
                                    QPointF(cx, b->Top + 0.5), QPointF(cx, b->Top + b->Height - 0.5)}) {
            const QRectF aroundEdge(edge - QPointF(1, 1), QSizeF(2, 2));
            if (std::any_of(dots.begin(), dots.end(), [&](const selvaro::TrailDot &d) {
                    return aroundEdge.intersects(
                        QRectF(d.Left, d.Top, selvaro::TrailDot::Size, selvaro::TrailDot::Size));
                }))
                continue;
            const QPoint px(int(std::floor(edge.x() * dpr)), int(std::floor(edge.y() * dpr)));
            const QColor inPng = png.pixelColor(px), inSvg = back.pixelColor(px);
            QVERIFY2(inPng == Black && std::max({inSvg.red(), inSvg.green(), inSvg.blue()}) < 128,
                     qPrintable(QString("rim at %1,%2: the PNG shows %3, the SVG %4")
                                    .arg(px.x())
                                    .arg(px.y())
                                    .arg(inPng.name(), inSvg.name())));
            ++rims;
        }
    }
    QVERIFY(rims >= 6);
}

void PictureExportTest::phaseMarksInEveryPicture_data()
{
    QTest::addColumn<qreal>("zoom");
    QTest::newRow("100%") << 1.0;
    QTest::newRow("200%") << 2.0;
}

// The phase marks and their legend lie over the saved SVG and the printed
// page as over the PNG: drawn from the same pictures at the same device
// pixels, they show the same pixels wherever the picture below them does
// (it does not where a dot's edge is smoothed in the vector form). The page
// is painted as the printer's is, at the PNG's size.
void PictureExportTest::phaseMarksInEveryPicture()
{
#ifndef SELVARO_RENDER_SVG
    QSKIP("no Qt Svg to render the picture back");
#endif
    QFETCH(qreal, zoom);
    FormFixture f;
    QVERIFY(f.shown());
    f.sunWithBothTrails();
    f->ClientArea->setZoom(zoom);
    f->MMUnterricht->MMphasen->trigger();
    f.step(100);
    QVERIFY(f->lessonDisplay()->phaseMarks().marks().size() >= 12);
    // The PNG, the SVG rendered back and the page.
    const auto outputs = [](const ScenePicture &picture) {
        const QImage png = rgb(picture.image());
        QImage page(png.size(), QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter p(&page);
        picture.paintFitted(p, QRectF(QPointF(0, 0), png.size()));
        p.end();
        return std::array<QImage, 3>{png, renderSvg(svgOf(picture), png.size()), page};
    };
    const std::array<QImage, 3> marked = outputs(f->PictureExporter->picture());
    f->MMUnterricht->MMphasen->trigger();
    const std::array<QImage, 3> bare = outputs(f->PictureExporter->picture());

    const char *names[] = {"PNG", "SVG", "page"};
    int covered = 0, compared = 0;
    for (int y = 0; y < marked[0].height(); ++y) {
        for (int x = 0; x < marked[0].width(); ++x) {
            if (marked[0].pixel(x, y) == bare[0].pixel(x, y))
                continue;
            ++covered;
            for (int i = 1; i < 3; ++i) {
                if (bare[i].pixel(x, y) != bare[0].pixel(x, y))
                    continue;
                ++compared;
                if (marked[i].pixel(x, y) != marked[0].pixel(x, y))
                    QFAIL(qPrintable(
                        QString("at %1,%2 the PNG shows %3, the %4 %5")
                            .arg(x)
                            .arg(y)
                            .arg(marked[0].pixelColor(x, y).name(), names[i], marked[i].pixelColor(x, y).name())));
            }
        }
    }
    // The legend alone covers 130 x 80 pixels at 100%.
    QVERIFY2(covered > 10000 * zoom * zoom && compared > 2 * covered * 9 / 10,
             qPrintable(QString("%1 pixels under marks and legend, %2 compared").arg(covered).arg(compared)));
}

// What a painter draws into the writer comes out as the same shapes: a
// scaled group, the fills with their opacity, the outline's width, and a
// picture's chosen part embedded whole. Rendered back it shows what the
// same painting on a raster shows, away from the edges.
void PictureExportTest::svgWriterKeepsTheShapes()
{
    // Red on the left, blue on the right; the right half is drawn.
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QPainter(&picture).fillRect(4, 0, 4, 4, Qt::blue);
    const auto draw = [&](QPainter &p) {
        p.fillRect(QRect(0, 0, 40, 30), Qt::white);
        p.scale(2, 2);
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(QColor(0, 128, 0));
        p.drawEllipse(QRectF(2, 2, 8, 6));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 0, 0, 128));
        p.drawRect(QRectF(12, 1, 6, 4));
        p.drawImage(QRectF(12, 9, 4, 4), picture, QRectF(4, 0, 4, 4));
    };
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        SvgWriter svg(&buffer, QSize(40, 30), QStringLiteral("Bild <1> & \"2\""), QStringLiteral("Test"));
        QPainter p;
        QVERIFY(p.begin(&svg));
        draw(p);
        QVERIFY(p.end());
    }

    QXmlStreamReader xml(buffer.data());
    QStringList shapes;
    QString title, transform, width, height, viewBox;
    QImage embedded;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("svg")) {
            width = a.value("width").toString();
            height = a.value("height").toString();
            viewBox = a.value("viewBox").toString();
        } else if (xml.name() == QLatin1String("title")) {
            title = xml.readElementText();
        } else if (xml.name() == QLatin1String("g")) {
            transform = a.value("transform").toString();
        } else if (xml.name() != QLatin1String("desc")) {
            QString shape = xml.name().toString();
            for (const char *key : {"fill", "fill-opacity", "stroke", "stroke-width"})
                if (a.hasAttribute(key))
                    shape += QStringLiteral(" %1=%2").arg(key, a.value(key));
            shapes << shape;
            const QString href = a.value("http://www.w3.org/1999/xlink", "href").toString();
            if (href.startsWith("data:image/png;base64,"))
                embedded.loadFromData(QByteArray::fromBase64(href.mid(22).toLatin1()), "PNG");
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(title, QStringLiteral("Bild <1> & \"2\""));
    QCOMPARE(QStringList({width, height, viewBox}), QStringList({"40", "30", "0 0 40 30"}));
    QCOMPARE(transform, QStringLiteral("matrix(2 0 0 2 0 0)"));
    QCOMPARE(shapes,
             QStringList({"rect fill=#ffffff stroke=none", "ellipse fill=#008000 stroke=#000000 stroke-width=1.5",
                          "rect fill=#ff0000 fill-opacity=0.502 stroke=none", "image"}));
    QCOMPARE(rgb(embedded), rgb(picture.copy(4, 0, 4, 4)));

#ifdef SELVARO_RENDER_SVG
    QImage raster(40, 30, QImage::Format_RGB32);
    raster.fill(Qt::white);
    QPainter p(&raster);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    p.end();
    const QImage back = renderSvg(buffer.data(), raster.size());
    // Blending the half-transparent red may round the other way.
    const auto alike = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 1 && std::abs(qGreen(a) - qGreen(b)) <= 1
            && std::abs(qBlue(a) - qBlue(b)) <= 1;
    };
    for (const QPoint at : {QPoint(12, 10), QPoint(4, 10), QPoint(30, 4), QPoint(28, 22), QPoint(38, 28)})
        QVERIFY2(alike(back.pixel(at), raster.pixel(at)),
                 qPrintable(QString("at %1,%2: %3 against %4")
                                .arg(at.x())
                                .arg(at.y())
                                .arg(QColor(back.pixel(at)).name(), QColor(raster.pixel(at)).name())));
#endif
}

// After the first orbit the trails repeat every 360 steps, and the file
// holds each distinct dot once.
void PictureExportTest::svgGrowsWithDistinctDots()
{
    QList<qsizetype> sizes;
    QList<std::size_t> distinct;
    for (int steps : {0, 180, 720, 3600}) {
        FormFixture f;
        f.sunWithBothTrails();
        f.step(steps);
        sizes << svgOf(f->PictureExporter->picture()).size();
        distinct << f->scene().SpurPunkte().size();
    }
    QCOMPARE(distinct[2], distinct[3]);
    QVERIFY(sizes[0] < sizes[1] && sizes[1] < sizes[2]);
    QVERIFY2(std::abs(sizes[3] - sizes[2]) <= 16, qPrintable(QString("%1 %2").arg(sizes[2]).arg(sizes[3])));
    // Each dot costs a few hundred bytes at most.
    QVERIFY2((sizes[2] - sizes[0]) / qsizetype(distinct[2]) < 400,
             qPrintable(QString::number((sizes[2] - sizes[0]) / qsizetype(distinct[2]))));
}

// Tests may run as root, whom permissions do not stop: these folders cannot
// be written for other reasons. A folder below a regular file, one removed
// between the dialog and the write, and a disk that fills up on the way (a
// file size limit makes the write fail halfway), where an older picture of
// the same name must stay whole. A PDF is the printer's, printing to a
// file. The program's own set-up lets a write past the limit fail, as it
// would in the program.
void PictureExportTest::failedWriteLeavesFolder_data()
{
    QTest::addColumn<QString>("folderKind");
    QTest::addColumn<QString>("name");
    for (const char *kind : {"under a file", "vanished", "disk full"})
        for (const char *name : {"Bild.png", "Bild.svg", "Bild.pdf"})
            QTest::addRow("%s, %s", kind, name) << QString(kind) << QString(name);
}

void PictureExportTest::failedWriteLeavesFolder()
{
    QFETCH(QString, folderKind);
    QFETCH(QString, name);
    FormFixture f;
    f.sunWithBothTrails();
    f.step(10);
    QTemporaryDir top(dir_.filePath(QStringLiteral("fail-XXXXXX")));
    const auto writeFile = [](const QString &path, const QByteArray &content) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    };
    QString folder = top.filePath(QStringLiteral("Bilder"));
    if (folderKind == "under a file") {
        QVERIFY(writeFile(folder, "kein Ordner\n"));
    } else {
        QVERIFY(QDir().mkdir(folder));
        if (folderKind == "vanished")
            QVERIFY(QDir(folder).removeRecursively());
        else
            QVERIFY(writeFile(QDir(folder).filePath(name), "das alte Bild\n"));
    }
    const QString path = QDir(folder).filePath(name);
    const QStringList before = listing(top.path());

    const ScenePicture picture = f->PictureExporter->picture();
    const bool printed = name.endsWith(".pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    bool saved = true;
#ifndef Q_OS_UNIX
    if (folderKind == "disk full")
        QSKIP("a full disk is simulated with a file size limit, which is POSIX only");
#endif
    QTimer::singleShot(0, [&] {
#ifdef Q_OS_UNIX
        rlimit was{};
        getrlimit(RLIMIT_FSIZE, &was);
        if (folderKind == "disk full") {
            rlimit full = was;
            full.rlim_cur = 1024;
            setrlimit(RLIMIT_FSIZE, &full);
        }
#endif
        saved = printed ? f->PictureExporter->printOn(picture, &printer) : f->PictureExporter->save(picture, path);
#ifdef Q_OS_UNIX
        setrlimit(RLIMIT_FSIZE, &was);
#endif
    });
    const QStringList box = FormFixture::takeMessageBox();
    QVERIFY(!saved);
    QCOMPARE(box.value(0), QString("Selvaro"));
    QVERIFY2(box.value(1).startsWith(printed ? "Das Bild konnte nicht gedruckt werden"
                                             : "Das Bild konnte nicht gespeichert werden"),
             qPrintable(box.value(1)));
    QVERIFY2(box.value(1).contains(QDir::toNativeSeparators(path)), qPrintable(box.value(1)));
    QCOMPARE(listing(top.path()), before);
    if (folderKind == "disk full") {
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("das alte Bild\n"));
    }
}

void PictureExportTest::specialFileIsKept_data()
{
    QTest::addColumn<bool>("printed");
    QTest::addColumn<bool>("link");
    for (const bool printed : {false, true})
        for (const bool link : {false, true})
            QTest::addRow("%s, %s", link ? "link to a FIFO" : "FIFO", printed ? "printed" : "saved") << printed << link;
}

// A name that is, or leads to, something other than a regular file (here a
// FIFO) is not replaced by a new file: the message names it and says what it
// is, and the folder is as it was.
void PictureExportTest::specialFileIsKept()
{
#ifndef Q_OS_UNIX
    QSKIP("FIFOs are POSIX only");
#else
    QFETCH(bool, printed);
    QFETCH(bool, link);
    FormFixture f;
    f.sunWithBothTrails();
    f.step(10);
    QTemporaryDir folder(dir_.filePath(QStringLiteral("special-XXXXXX")));
    const QString fifo = folder.filePath(printed ? QStringLiteral("Rohr.pdf") : QStringLiteral("Rohr.png"));
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    QString name = fifo;
    if (link) {
        name = folder.filePath(printed ? QStringLiteral("Verweis.pdf") : QStringLiteral("Verweis.png"));
        QVERIFY(QFile::link(QStringLiteral("Rohr") + fifo.right(4), name));
    }
    const QStringList before = listing(folder.path());

    QStringList box;
    QVERIFY(!saveOrPrint(*f->PictureExporter, f->PictureExporter->picture(), name, printed, &box));
    QCOMPARE(box.value(0), QString("Selvaro"));
    const QString cause = box.value(1).section(QStringLiteral("\n\n"), 1);
    QVERIFY2(cause.contains(QDir::toNativeSeparators(fifo)) && cause.contains(QStringLiteral("FIFO")),
             qPrintable(box.value(1)));
    struct stat st { };
    QCOMPARE(lstat(QFile::encodeName(fifo).constData(), &st), 0);
    QVERIFY(S_ISFIFO(st.st_mode));
    QCOMPARE(listing(folder.path()), before);
#endif
}

void PictureExportTest::folderRefusesNewFile_data()
{
    QTest::addColumn<bool>("printed");
    QTest::newRow("saved") << false;
    QTest::newRow("printed") << true;
}

// The file may be written while its folder takes no new file: the picture is
// written beside it under another name first, so the folder is what refuses,
// and the message says so.
void PictureExportTest::folderRefusesNewFile()
{
#ifndef Q_OS_UNIX
    QSKIP("a folder's permissions are POSIX ones here");
#else
    QFETCH(bool, printed);
    FormFixture f;
    f.sunWithBothTrails();
    f.step(10);
    QTemporaryDir top(dir_.filePath(QStringLiteral("refusing-XXXXXX")));
    const QString folder = top.filePath(QStringLiteral("Nur lesen"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = QDir(folder).filePath(printed ? QStringLiteral("Bild.pdf") : QStringLiteral("Bild.png"));
    QVERIFY(writeFile(path, "das alte Bild\n"));
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(folder, readOnly));
    const auto writable = qScopeGuard([&] { QFile::setPermissions(folder, readOnly | QFileDevice::WriteOwner); });
    if (writeFile(QDir(folder).filePath(QStringLiteral("Probe")), "")) {
        QFile::remove(QDir(folder).filePath(QStringLiteral("Probe")));
        QSKIP("permissions do not stop this user (root); ctest runs this case again in a user namespace, where "
              "they do");
    }

    QStringList box;
    QVERIFY(!saveOrPrint(*f->PictureExporter, f->PictureExporter->picture(), path, printed, &box));
    // The file is named as what was to be written, the folder as the cause.
    QVERIFY2(box.value(1).section(QStringLiteral("\n\n"), 0, 0).contains(QDir::toNativeSeparators(path)),
             qPrintable(box.value(1)));
    const QString cause = box.value(1).section(QStringLiteral("\n\n"), 1);
    QVERIFY2(cause.contains(QDir::toNativeSeparators(folder)) && !cause.contains(QDir::toNativeSeparators(path)),
             qPrintable(box.value(1)));
    QCOMPARE(contentOf(path), QByteArray("das alte Bild\n"));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QFileInfo(path).fileName()});
#endif
}

// Where the memory for the picture cannot be had (Linux's address space
// limit, as `ulimit -v` sets it, makes its allocation fail), copying says so
// as saving does, and leaves the clipboard as it was.
void PictureExportTest::copyWithoutMemory()
{
#if !defined(Q_OS_LINUX)
    QSKIP("needs Linux's address space limit");
#elif defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer ends the program where an allocation fails, instead of returning none");
#else
    FormFixture f;
    QVERIFY(f.shown());
    f.sunWithBothTrails();
    f.step(10);
    // A picture of some 13 MB or more, far beyond the little else that is
    // allocated while it is made. Of that size malloc would, after a large
    // block was freed, take it from memory it already holds, which no limit
    // stops: with a fixed threshold it maps every large block anew.
    f->resize(2400, 1500);
    QCoreApplication::processEvents();
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    const QSize deviceSize = f->PictureExporter->picture().image().size();
    const qint64 bytes = qint64(deviceSize.width()) * deviceSize.height() * 4;
    QVERIFY2(bytes > 10'000'000, qPrintable(QString::number(bytes)));
    const auto addressSpace = [] {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
            return qint64(0);
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmSize:"))
                return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
        return qint64(0);
    };
    QVERIFY(addressSpace() > 0);

    QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
    std::optional<ScenePicture> shot;
    bool enforced = false;
    QTimer::singleShot(0, [&] {
        AddressSpaceLimit limit(rlim_t(addressSpace() + bytes / 2));
        // An emulator may not keep the limit: the picture is then made.
        shot.emplace(f->PictureExporter->picture());
        enforced = shot->image().isNull();
        if (enforced)
            f->PictureExporter->copy();
    });
    const QStringList copied = FormFixture::takeMessageBox();
    if (!enforced)
        QSKIP("the address space limit is not kept here");
    QCOMPARE(copied.value(0), QString("Selvaro"));
    QVERIFY2(copied.value(1).startsWith(QStringLiteral("Das Bild konnte nicht kopiert werden")),
             qPrintable(copied.value(1)));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("vorher"));
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasImage());

    // Saved as a PNG, the same picture fails for the same reason.
    QTemporaryDir folder(dir_.filePath(QStringLiteral("memory-XXXXXX")));
    QStringList saved;
    QVERIFY(!saveOrPrint(*f->PictureExporter, *shot, folder.filePath(QStringLiteral("Bild.png")), false, &saved));
    const QString reason = saved.value(1).section(QStringLiteral("\n\n"), 1);
    QVERIFY(!reason.isEmpty());
    QCOMPARE(copied.value(1).section(QStringLiteral("\n\n"), 1), reason);
    QVERIFY(QDir(folder.path()).isEmpty());
#endif
}

// "Bild speichern …" proposes the frame and the day as the name, and saves
// the picture as it was when the command was given, while the animation
// runs on behind the dialog.
void PictureExportTest::saveFromTheMenu()
{
    FormFixture f;
    QVERIFY(f.activate());
    f.sunWithBothTrails();
    f.step(30);
    f->ScrollBarGeschw->setValue(f->ScrollBarGeschw->maximum());
    f->ButtonAnimStartClick(nullptr);

    QTemporaryDir folder(dir_.filePath(QStringLiteral("menu-XXXXXX")));
    const QString target = folder.filePath(QStringLiteral("Mondbahn.svg"));
    QString proposed;
    std::uint64_t madeAtCommand = 0;
    whileOpen<QFileDialog>([&](QFileDialog *dialog) {
        // Let the animation take ten steps with the dialog open.
        if (f->scene().MondSpurGemacht() < madeAtCommand + 10)
            return false;
        proposed = dialog->selectedFiles().value(0);
        // As the user types it: selectFile() leaves a focused name field alone.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!name)
            return false;
        name->setText(target);
        // QFileDialog hides accept(); QDialog's reaches it.
        static_cast<QDialog *>(dialog)->accept();
        return true;
    });
    const ScenePicture atCommand = f->PictureExporter->picture();
    madeAtCommand = f->scene().MondSpurGemacht();
    f->PictureExporter->saveAction()->trigger();
    f->ButtonAnimStopClick(nullptr);

    QCOMPARE(QFileInfo(proposed).fileName(),
             QString("Selvaro-Sonne-%1.png").arg(QDate::currentDate().toString("yyyy-MM-dd")));
    QVERIFY(f->scene().MondSpurGemacht() >= madeAtCommand + 10);
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    QCOMPARE(written, svgOf(atCommand, "Mondbahn"));
    QVERIFY(written != svgOf(f->PictureExporter->picture(), "Mondbahn"));
}

void PictureExportTest::saveDialogAsksAboutTheFileWritten_data()
{
    // Typed into the name field, with "SVG" chosen as the type or not;
    // files there before ("name" holds "alt", "link->target" is a symbolic
    // link); the answer to a question; the file the question must name
    // (none: no question), and the file then written.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("svg");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("written");
    QTest::newRow("no suffix onto c.png, kept") << "c" << false << QStringList{"c.png"} << false << "c.png"
                                                << "";
    QTest::newRow("no suffix onto c.svg, replaced") << "c" << true << QStringList{"c.svg"} << true << "c.svg"
                                                    << "c.svg";
    QTest::newRow("suffix typed onto c.png, replaced") << "c.png" << false << QStringList{"c.png"} << true << "c.png"
                                                       << "c.png";
    QTest::newRow("no suffix beside a file c") << "c" << false << QStringList{"c"} << true << ""
                                               << "c.png";
    QTest::newRow("PNG chosen, c.svg typed") << "c.svg" << false << QStringList{"c.svg.png"} << true << ""
                                             << "c.svg";
    QTest::newRow("another suffix, written as typed") << "c.txt" << true << QStringList{} << true << ""
                                                      << "c.txt";
#ifndef Q_OS_WIN
    // Windows' links are shortcut files that a save dialog does not follow.
    QTest::newRow("link to a missing file")
        << "Verweis.png" << false << QStringList{"Ziel/", "Verweis.png->Ziel/fehlt.png"} << true << "Ziel/fehlt.png"
        << "Ziel/fehlt.png";
    QTest::newRow("link to a missing file, not followed")
        << "Verweis.png" << false << QStringList{"Ziel/", "Verweis.png->Ziel/fehlt.png"} << false << "Ziel/fehlt.png"
        << "";
    QTest::newRow("link to a file, kept")
        << "Verweis" << false << QStringList{"alt.png", "Verweis.png->alt.png"} << false << "alt.png"
        << "";
    QTest::newRow("link to a file, replaced")
        << "Verweis.png" << false << QStringList{"alt.png", "Verweis.png->alt.png"} << true << "alt.png"
        << "alt.png";
#endif
}

// The save dialog driven by keys as a user does: the name typed, the type
// chosen in its list, Return. Whatever it then asks is about the file that
// is written, and no file is replaced without that question.
void PictureExportTest::saveDialogAsksAboutTheFileWritten()
{
    QFETCH(QString, typed);
    QFETCH(bool, svg);
    QFETCH(QStringList, before);
    QFETCH(bool, replace);
    QFETCH(QString, asked);
    QFETCH(QString, written);
    FormFixture f;
    QVERIFY(f.activate());
    f.sunWithBothTrails();
    f.step(5);
    QTemporaryDir folder(dir_.filePath(QStringLiteral("dialog-XXXXXX")));
    const QDir at(folder.path());
    QStringList plain;
    for (const QString &entry : before) {
        const qsizetype arrow = entry.indexOf("->");
        if (entry.endsWith('/')) {
            QVERIFY(at.mkdir(entry));
        } else if (arrow >= 0) {
            QVERIFY(QFile::link(at.filePath(entry.mid(arrow + 2)), at.filePath(entry.left(arrow))));
        } else {
            QFile file(at.filePath(entry));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("alt") == 3);
            plain << entry;
        }
    }

    QStringList questions;
    bool typedIn = false, answered = false;
    QElapsedTimer clock, seen;
    clock.start();
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            questions << box->text();
            answered = true;
            box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
        } else if (dialog && !typedIn) {
            // Once the dialog has settled: it fills in its proposal late.
            if (!seen.isValid())
                seen.start();
            if (seen.elapsed() < 200)
                return;
            typedIn = true;
            auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!types || !name) {
                dialog->reject();
                return;
            }
            if (svg) {
                types->setFocus();
                QTest::keyClick(types, Qt::Key_Down);
            }
            name->setFocus();
            name->selectAll();
            QTest::keyClicks(name, at.filePath(typed));
            // Queued: the question it brings is answered by this poll.
            QTimer::singleShot(0, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
        } else if (dialog && (answered || clock.elapsed() > 5000)) {
            // Still open after a "No": the user gives up.
            dialog->reject();
        }
    });
    poll.start(20);
    f->PictureExporter->saveAs();
    poll.stop();

    if (asked.isEmpty()) {
        QVERIFY2(questions.isEmpty(), qPrintable(questions.join(" | ")));
    } else {
        QCOMPARE(questions.size(), 1);
        QVERIFY2(questions[0].contains(QFileInfo(asked).fileName()), qPrintable(questions[0]));
        // A link's question names the whole path it leads to.
        if (before.join(' ').contains("->"))
            QVERIFY2(questions[0].contains(QDir::toNativeSeparators(at.filePath(asked))), qPrintable(questions[0]));
    }
    // Each file there before is as it was, unless it is the one written; a
    // link stays a link.
    for (const QString &name : plain) {
        if (name == written)
            continue;
        QFile file(at.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("alt"));
    }
    for (const QString &entry : before)
        if (entry.contains("->"))
            QVERIFY(QFileInfo(at.filePath(entry.left(entry.indexOf("->")))).isSymLink());
    if (!written.isEmpty()) {
        QFile file(at.filePath(written));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(written));
        const QString suffix = QFileInfo(written).suffix();
        const bool asSvg = suffix == "svg" || (suffix != "png" && svg);
        QCOMPARE(file.read(5), asSvg ? QByteArray("<?xml") : QByteArray("\x89PNG\r"));
    }
    // Nothing else is written: every entry is one of those there before or
    // the one written.
    for (const QString &line : listing(folder.path())) {
        const QString name = line.section(' ', 0, -2);
        const bool known = name == written || name == "Ziel"
            || std::any_of(before.begin(), before.end(),
                           [&](const QString &e) { return e.section("->", 0, 0) == name; });
        QVERIFY2(known, qPrintable(line));
    }
}

void PictureExportTest::svgTextIsXml_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("ampersand") << QByteArray("Sonne & Mond");
    QTest::newRow("bytes that are not UTF-8") << QByteArray("Bild\xff\xfe\xc3(");
#ifndef Q_OS_WIN
    // Names that Windows does not allow for a file.
    QTest::newRow("angle brackets") << QByteArray("<Erde> <title><script>");
    QTest::newRow("end of CDATA") << QByteArray("a]]>b");
    QTest::newRow("quotes") << QByteArray("\"Mond\" 'Bahn'");
    QTest::newRow("newline") << QByteArray("zwei\nZeilen");
    QTest::newRow("control characters") << QByteArray("Farbe\x1b[31m\x01");
#endif
    QTest::newRow("umlauts") << QByteArray("Erdb\xc3\xa4hn \xe2\x80\x93 \xf0\x9f\x8c\x99");
}

// Saved under a hostile name, the SVG is still XML: a real parser reads it
// to its end, and its title is the name, less what XML cannot hold.
void PictureExportTest::svgTextIsXml()
{
    QFETCH(QByteArray, name);
    FormFixture f;
    f.sunWithBothTrails();
    f.step(3);
    QTemporaryDir folder(dir_.filePath(QStringLiteral("xml-XXXXXX")));
    const QString path = QDir(folder.path()).filePath(QFile::decodeName(name + ".svg"));
    QString error;
    QVERIFY2(PictureExport::write(f->PictureExporter->picture(), path, &error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString title;
    int circles = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("title"))
                title = xml.readElementText();
            else if (xml.name() == QLatin1String("ellipse") || xml.name() == QLatin1String("circle")
                     || xml.name() == QLatin1String("path"))
                ++circles;
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(QString("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString())));
    QVERIFY(circles > 0);
    QString expected = QFileInfo(path).completeBaseName();
    expected.remove(QRegularExpression(QStringLiteral("[\\x00-\\x08\\x0b\\x0c\\x0e-\\x1f]")));
    QCOMPARE(title, expected);
}

void PictureExportTest::printFitsThePage_data()
{
    QTest::addColumn<QSize>("page");
    QTest::newRow("portrait") << QSize(1000, 1414);
    QTest::newRow("landscape") << QSize(3000, 1000);
}

// Printed, the picture fills the page's width or height, keeps its
// proportions and sits in the middle.
void PictureExportTest::printFitsThePage()
{
    QFETCH(QSize, page);
    FormFixture f;
    f->RGBezugssystemSonne->click();
    const ScenePicture picture = f->PictureExporter->picture();
    QImage sheet(page, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    picture.paintFitted(p, QRectF(QPointF(0, 0), page));
    p.end();
    QRect drawn;
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            if (sheet.pixel(x, y) != qRgb(255, 255, 255))
                drawn |= QRect(x, y, 1, 1);
    const QSizeF expected = QSizeF(picture.size()).scaled(QSizeF(page), Qt::KeepAspectRatio);
    QVERIFY2(std::abs(drawn.width() - expected.width()) <= 1 && std::abs(drawn.height() - expected.height()) <= 1,
             qPrintable(QString("%1x%2").arg(drawn.width()).arg(drawn.height())));
    QVERIFY(std::abs(drawn.center().x() - page.width() / 2) <= 1);
    QVERIFY(std::abs(drawn.center().y() - page.height() / 2) <= 1);
    // The Sun in the middle of the picture is in the middle of the page.
    const QPointF sun = QPointF(f->Sonne().Left + f->Sonne().Width / 2.0, f->Sonne().Top + f->Sonne().Height / 2.0);
    const qreal scale = expected.width() / picture.size().width();
    const QPointF onPage = QPointF(drawn.topLeft()) + sun * scale;
    QCOMPARE(sheet.pixelColor(onPage.toPoint()), Yellow);
}

void PictureExportTest::printsToPdf()
{
    FormFixture f;
    f.sunWithBothTrails();
    f.step(360);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = dir_.filePath(QStringLiteral("Arbeitsblatt.pdf"));
    printer.setOutputFileName(path);
    QString error;
    QVERIFY2(PictureExport::print(f->PictureExporter->picture(), &printer, &error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5) == "%PDF-");
    QVERIFY(file.size() > 10000);
}

void PictureExportTest::noPrinter_data()
{
    // The button pressed in the message, and the dialog that then opens.
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("opens");
    QTest::newRow("saved instead") << QString::fromUtf8("Bild speichern …") << "QFileDialog";
#ifndef Q_OS_WIN
    // Qt's own print dialog prints into a PDF file; Windows' has no such
    // choice.
    QTest::newRow("printed to a PDF file") << QString::fromUtf8("Als PDF drucken …") << "QPrintDialog";
#endif
    QTest::newRow("cancelled") << QString() << "";
}

// Without any printer, "Drucken …" says so and points to "Bild speichern …".
void PictureExportTest::noPrinter()
{
    QFETCH(QString, choice);
    QFETCH(QString, opens);
    FormFixture f;
    QVERIFY(f.activate());
    f.printersAvailable = false;
    QStringList message;
    QString opened;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal); box && message.isEmpty()) {
            message << box->windowTitle() << box->text() << box->informativeText();
            QAbstractButton *pressed = box->button(QMessageBox::Cancel);
            for (QAbstractButton *b : box->buttons())
                if (!choice.isEmpty() && b->text().remove(QLatin1Char('&')) == choice)
                    pressed = b;
            if (pressed)
                pressed->click();
            else
                box->reject();
        } else if (auto *dialog = qobject_cast<QDialog *>(modal); dialog && !qobject_cast<QMessageBox *>(modal)) {
            opened = QString::fromLatin1(dialog->metaObject()->className());
            dialog->reject();
        }
    });
    poll.start(10);
    f->PictureExporter->printWithDialog();
    poll.stop();

    QCOMPARE(message.value(0), QString("Selvaro"));
    const QString said = message.join(QLatin1Char(' '));
    QVERIFY2(said.contains(QStringLiteral("kein Drucker")) && said.contains(QString::fromUtf8("„Bild speichern …“")),
             qPrintable(said));
    QCOMPARE(opened, opens);
}

// The three commands with their captions (accelerators by the form's rule)
// and shortcuts, which work while the focus is in the client area.
void PictureExportTest::contextMenu()
{
    FormFixture f;
    QVERIFY(f.activate());
    QMenu *menu = f->PictureExporter->menu();
    QStringList captions;
    QList<QKeySequence> shortcuts;
    for (const QAction *a : menu->actions()) {
        captions << a->text();
        shortcuts << a->shortcut();
    }
    QCOMPARE(captions,
             (QStringList{"&Bild kopieren", QString::fromUtf8("B&ild speichern …"), QString::fromUtf8("&Drucken …")}));
    QCOMPARE(shortcuts, (QList<QKeySequence>{QKeySequence("Ctrl+C"), QKeySequence("Ctrl+S"), QKeySequence("Ctrl+P")}));

    f.sunWithBothTrails();
    f.step(5);
    QGuiApplication::clipboard()->clear();
    f->ButtonAnimStart->setFocus();
    QTest::keyClick(f->ButtonAnimStart, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(!firstDifference(QGuiApplication::clipboard()->image(), f->PictureExporter->picture().image()));

    // Ctrl+S and Ctrl+P open their dialogs.
    bool saveOpened = false, printOpened = false;
    whileOpen<QFileDialog>([&](QFileDialog *dialog) {
        saveOpened = true;
        dialog->reject();
        return true;
    });
    QTest::keyClick(f->ButtonAnimStart, Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(saveOpened);
    whileOpen<QDialog>([&](QDialog *dialog) {
        printOpened = dialog->inherits("QPrintDialog");
        dialog->reject();
        return true;
    });
#ifndef Q_OS_WIN
    // Windows' print dialog is the system's own, not one of the window's
    // widgets.
    // A closed dialog gives the activation back to the window only later.
    QVERIFY(f.activate());
    f->ButtonAnimStart->setFocus();
    QTest::keyClick(f->ButtonAnimStart, Qt::Key_P, Qt::ControlModifier);
    QTRY_VERIFY(printOpened);
#endif
}

// The menu opens with the right button on the picture, which leaves the
// focus where it was; not over the panels, nor with the Menu key on a
// focused control. The animation runs on while it is open.
void PictureExportTest::menuOnlyOverThePicture()
{
    FormFixture f;
    QVERIFY(f.activate());
    QMenu *menu = f->PictureExporter->menu();
    SceneView *view = f->ClientArea;
    f->CBMondspur->setChecked(true);

    // Through the window, as the platform delivers a click: it makes the
    // context menu event of it.
    const auto rightClick = [&](QWidget *w, const QPoint &p) {
        QTest::mouseClick(f->windowHandle(), Qt::RightButton, {}, w->mapTo(f.form.get(), p));
    };
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused);
    rightClick(view, QPoint(600, 400));
    QTRY_VERIFY(menu->isVisible());
    menu->close();
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(QApplication::focusWidget(), focused);
    rightClick(view, QPoint(600, 400));
    QTRY_VERIFY(menu->isVisible());
    f->ScrollBarGeschw->setValue(f->ScrollBarGeschw->maximum());
    f->ButtonAnimStartClick(nullptr);
    QTRY_VERIFY(f->scene().MondSpurGemacht() >= 10);
    QVERIFY(menu->isVisible());
    f->ButtonAnimStopClick(nullptr);
    menu->close();
    QTRY_VERIFY(!menu->isVisible());

    // The Menu key, as the platform hands it to the focused widget.
    const auto menuKey = [] {
        QWidget *focus = QApplication::focusWidget();
        const QPoint pos = focus->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, pos, focus->mapToGlobal(pos));
        QApplication::sendEvent(focus, &event);
    };
    // Each on its own: a click elsewhere would close a menu opened wrongly.
    f->ButtonAnimStart->setFocus();
    menuKey();
    QVERIFY(!menu->isVisible());
    rightClick(f->GBAnimation, QPoint(5, 5));
    QVERIFY(!menu->isVisible());
    rightClick(f->StatusBar, QPoint(300, 10));
    QVERIFY(!menu->isVisible());
}

QTEST_MAIN(PictureExportTest)
#include "PictureExportTest.moc"
