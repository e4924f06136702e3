// SPDX-License-Identifier: GPL-3.0-or-later
// The client area's picture taken away: copied, saved as PNG and SVG, printed,
// and the context menu that offers it.
#include "PictureExport.h"
#include "Color.h"
#include "ExpectedPicture.h"
#include "FormFixture.h"
#include "SceneView.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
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
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <csignal>
#include <optional>
#include <vector>

#include <sys/resource.h>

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

QImage renderSvg(const QByteArray &svg, const QSize &deviceSize)
{
    QSvgRenderer renderer(svg);
    QImage image(deviceSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    renderer.render(&p, QRectF(QPointF(0, 0), deviceSize));
    p.end();
    return image;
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
bool whileOpen(Handle handle, int timeoutMs = 5000)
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
    return true;
}

} // namespace

class PictureExportTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pngIsTheWindowsPicture();
    void svgAgreesWithPng();
    void svgGrowsWithDistinctDots();
    void failedWriteLeavesFolder_data();
    void failedWriteLeavesFolder();
    void saveFromTheMenu();
    void printFitsThePage_data();
    void printFitsThePage();
    void printsToPdf();
    void contextMenu();
    void menuOnlyOverThePicture();
    void formMenusUnchanged();

private:
    QTemporaryDir dir_;
};

void PictureExportTest::initTestCase() { QVERIFY(dir_.isValid()); }

// The saved PNG and the copied image are the client area's own picture at
// the screen's pixel ratio, pixel for pixel, without the panels on it.
void PictureExportTest::pngIsTheWindowsPicture()
{
    FormFixture f;
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    f.sunWithBothTrails();
    f.step(100);
    const qreal dpr = f->devicePixelRatioF();
    const QSize deviceSize = (QSizeF(f->ClientArea->size()) * dpr).toSize();

    QTemporaryDir folder(dir_.filePath(QStringLiteral("png-XXXXXX")));
    const QString path = folder.filePath(QStringLiteral("Bild.png"));
    QVERIFY(f->PictureCommands->save(f->PictureCommands->picture(), path));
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
    f->PictureCommands->copy();
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), deviceSize);
    QVERIFY(!firstDifference(copied, saved));
}

// Rendered back, the SVG shows what the PNG shows wherever the shapes decide
// a pixel: inside and outside each body's outline, on a wide outline, on
// every dot, and on the later of two overlapping dots.
void PictureExportTest::svgAgreesWithPng()
{
    FormFixture f;
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    f.sunWithBothTrails();
    f.step(400);
    const qreal dpr = f->devicePixelRatioF();
    const ScenePicture picture = f->PictureCommands->picture();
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
            const QRectF near(edge - QPointF(1, 1), QSizeF(2, 2));
            if (std::any_of(dots.begin(), dots.end(), [&](const selvaro::TrailDot &d) {
                    return near.intersects(QRectF(d.Left, d.Top, selvaro::TrailDot::Size, selvaro::TrailDot::Size));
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
        sizes << svgOf(f->PictureCommands->picture()).size();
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
// the same name must stay whole.
void PictureExportTest::failedWriteLeavesFolder_data()
{
    QTest::addColumn<QString>("folderKind");
    QTest::addColumn<QString>("name");
    for (const char *kind : {"under a file", "vanished", "disk full"})
        for (const char *name : {"Bild.png", "Bild.svg"})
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

    const ScenePicture picture = f->PictureCommands->picture();
    bool saved = true;
    QTimer::singleShot(0, [&] {
        rlimit was{};
        getrlimit(RLIMIT_FSIZE, &was);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (folderKind == "disk full") {
            rlimit full = was;
            full.rlim_cur = 1024;
            setrlimit(RLIMIT_FSIZE, &full);
        }
        saved = f->PictureCommands->save(picture, path);
        setrlimit(RLIMIT_FSIZE, &was);
        std::signal(SIGXFSZ, oldHandler);
    });
    const QStringList box = FormFixture::takeMessageBox();
    QVERIFY(!saved);
    QCOMPARE(box.value(0), QString("Selvaro"));
    QVERIFY2(box.value(1).startsWith("Das Bild konnte nicht gespeichert werden"), qPrintable(box.value(1)));
    QVERIFY2(box.value(1).contains(QDir::toNativeSeparators(path)), qPrintable(box.value(1)));
    QCOMPARE(listing(top.path()), before);
    if (folderKind == "disk full") {
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("das alte Bild\n"));
    }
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
    const ScenePicture atCommand = f->PictureCommands->picture();
    madeAtCommand = f->scene().MondSpurGemacht();
    f->PictureCommands->saveAction()->trigger();
    f->ButtonAnimStopClick(nullptr);

    QCOMPARE(QFileInfo(proposed).fileName(),
             QString("Selvaro-Sonne-%1.png").arg(QDate::currentDate().toString("yyyy-MM-dd")));
    QVERIFY(f->scene().MondSpurGemacht() >= madeAtCommand + 10);
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    QCOMPARE(written, svgOf(atCommand, "Mondbahn"));
    QVERIFY(written != svgOf(f->PictureCommands->picture(), "Mondbahn"));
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
    const ScenePicture picture = f->PictureCommands->picture();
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
    QVERIFY(PictureExport::print(f->PictureCommands->picture(), &printer));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5) == "%PDF-");
    QVERIFY(file.size() > 10000);
}

// The three commands with their captions (accelerators by the form's rule)
// and shortcuts, which work while the focus is in the client area.
void PictureExportTest::contextMenu()
{
    FormFixture f;
    QVERIFY(f.activate());
    QMenu *menu = f->PictureCommands->menu();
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
    QVERIFY(!firstDifference(QGuiApplication::clipboard()->image(), f->PictureCommands->picture().image()));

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
    // A closed dialog gives the activation back to the window only later.
    QVERIFY(f.activate());
    f->ButtonAnimStart->setFocus();
    QTest::keyClick(f->ButtonAnimStart, Qt::Key_P, Qt::ControlModifier);
    QTRY_VERIFY(printOpened);
}

// The menu opens with the right button on the picture, and with the Menu key
// while the picture has the focus; not over the panels, nor for a focused
// control. The animation runs on while it is open.
void PictureExportTest::menuOnlyOverThePicture()
{
    FormFixture f;
    QVERIFY(f.activate());
    QMenu *menu = f->PictureCommands->menu();
    SceneView *view = f->ClientArea;
    f->CBMondspur->setChecked(true);

    // Through the window, as the platform delivers a click: it makes the
    // context menu event of it.
    const auto rightClick = [&](QWidget *w, const QPoint &p) {
        QTest::mouseClick(f->windowHandle(), Qt::RightButton, {}, w->mapTo(f.form.get(), p));
    };
    rightClick(view, QPoint(600, 400));
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(QApplication::focusWidget(), view);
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
    view->setFocus();
    menuKey();
    QTRY_VERIFY(menu->isVisible());
    menu->close();
    QTRY_VERIFY(!menu->isVisible());

    // Each on its own: a click elsewhere would close a menu opened wrongly.
    f->ButtonAnimStart->setFocus();
    menuKey();
    QVERIFY(!menu->isVisible());
    rightClick(f->GBAnimation, QPoint(5, 5));
    QVERIFY(!menu->isVisible());
    rightClick(f->StatusBar, QPoint(300, 10));
    QVERIFY(!menu->isVisible());
}

// The form's own menus keep their items, their accelerators and no shortcut;
// the lesson menu comes after them.
void PictureExportTest::formMenusUnchanged()
{
    FormFixture f;
    QStringList items;
    QCOMPARE(f->MainMenu1->actions().size(), 3);
    for (QAction *top : f->MainMenu1->actions().mid(0, 2)) {
        items << top->text() + " " + top->shortcut().toString();
        for (QAction *a : top->menu()->actions())
            items << "  " + a->text() + " " + a->shortcut().toString();
    }
    QCOMPARE(items,
             (QStringList{"&Animation ", "  &neu ", "  &beenden ", "&Info ", "  " + f->MMcopyright->text() + " ",
                          "  " + f->MMhome->text() + " ", "  &support: eMail an Autor "}));
    QVERIFY(f->MMcopyright->text().startsWith(QString::fromUtf8("© &2")));
    QVERIFY(f->MMhome->text().startsWith("&w"));
    for (QAction *a : f->PictureCommands->menu()->actions())
        QVERIFY(!f->MainMenu1->actions().contains(a));

    // Alt+A and N still reach "neu" with the picture's commands in place.
    QVERIFY(f.activate());
    f->CBMondspur->setChecked(true);
    f.step(2);
    QTest::keyClick(f.form.get(), Qt::Key_A, Qt::AltModifier);
    QTRY_VERIFY(f->MMAnimation->isVisible());
    QTest::keyClick(f->MMAnimation, Qt::Key_N);
    QTRY_VERIFY(f->scene().SpurPunkte().empty());
}

QTEST_MAIN(PictureExportTest)
#include "PictureExportTest.moc"
