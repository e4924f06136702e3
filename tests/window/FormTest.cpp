// SPDX-License-Identifier: GPL-3.0-or-later
// The window as stored: its controls, menus, start state and auto-scroll.
#include "Accelerators.h"
#include "FormFixture.h"
#include "FormStyle.h"
#include "PictureExport.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTest>

#include <utility>

class FormTest : public QObject {
    Q_OBJECT

private slots:
    void controls_data();
    void controls();
    void speedBarRange();
    void startState();
    void clientAreaUnderEachStyle_data();
    void clientAreaUnderEachStyle();
    void fonts();
    void menuFont_data();
    void menuFont();
    void speedCaptionAtTheTop();
    void hints();
    void accelerators_data();
    void accelerators();
    void menus_data();
    void menus();
    void autoScroll();
    void resizeNeverLaysOut();
    void panelsInsideIsTheWindowsColour();
};

void FormTest::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("hint");

    QTest::newRow("RGBezugssystem") << "RGBezugssystem"
                                    << "QGroupBox"
                                    << "ClientArea" << QRect(15, 15, 120, 90) << "Bezugssystem" << true << true << "";
    QTest::newRow("Erde item") << "RGBezugssystemErde"
                               << "QRadioButton"
                               << "RGBezugssystem" << QRect() << "Erde" << true << true << "";
    QTest::newRow("Sonne item") << "RGBezugssystemSonne"
                                << "QRadioButton"
                                << "RGBezugssystem" << QRect() << "Sonne" << true << true << "";
    QTest::newRow("GBAnimation") << "GBAnimation"
                                 << "QGroupBox"
                                 << "ClientArea" << QRect(15, 120, 120, 135) << "Animation" << true << true << "";
    QTest::newRow("LabelGeschw") << "LabelGeschw"
                                 << "QLabel"
                                 << "GBAnimation" << QRect(12, 57, 95, 16) << "Geschwindigkeit" << true << true << "";
    QTest::newRow("ButtonAnimStart") << "ButtonAnimStart"
                                     << "QPushButton"
                                     << "GBAnimation" << QRect(8, 24, 48, 24) << "Start" << true << true
                                     << "Animation starten";
    QTest::newRow("ButtonAnimStop") << "ButtonAnimStop"
                                    << "QPushButton"
                                    << "GBAnimation" << QRect(64, 24, 48, 24) << "Stop" << false << true
                                    << "Animation anhalten";
    QTest::newRow("ScrollBarGeschw") << "ScrollBarGeschw"
                                     << "QScrollBar"
                                     << "GBAnimation" << QRect(8, 75, 104, 13) << "" << true << true << "";
    QTest::newRow("CBMondspur") << "CBMondspur"
                                << "QCheckBox"
                                << "GBAnimation" << QRect(8, 114, 104, 17) << "Mond-Spur" << true << true << "";
    QTest::newRow("CBErdspur") << "CBErdspur"
                               << "QCheckBox"
                               << "GBAnimation" << QRect(8, 96, 104, 17) << "Erd-Spur" << true << false << "";
    QTest::newRow("StatusBar") << "StatusBar"
                               << "QStatusBar"
                               << "ClientArea" << QRect(0, 535, 792, 19) << "" << true << true << "";
}

void FormTest::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, parentName);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    QFETCH(bool, shown);
    QFETCH(QString, hint);

    FormFixture f;
    QVERIFY(f.shown());
    auto *w = f->findChild<QWidget *>(name);
    QVERIFY2(w, qPrintable(name));
    QCOMPARE(w->metaObject()->className(), className);
    QCOMPARE(w->parentWidget()->objectName(), parentName);
    if (!geometry.isNull())
        QCOMPARE(w->geometry(), geometry);
    QString text;
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        text = b->text();
    else if (auto *g = qobject_cast<QGroupBox *>(w))
        text = g->title();
    else if (auto *l = qobject_cast<QLabel *>(w))
        text = l->text();
    QCOMPARE(text, caption);
    QCOMPARE(w->isEnabled(), enabled);
    QCOMPARE(w->isVisible(), shown);
    QCOMPARE(w->toolTip(), hint);
}

void FormTest::speedBarRange()
{
    FormFixture f;
    QCOMPARE(f->ScrollBarGeschw->minimum(), 1);
    QCOMPARE(f->ScrollBarGeschw->maximum(), 1000);
    QCOMPARE(f->ScrollBarGeschw->value(), 751);
    QCOMPARE(f->ScrollBarGeschw->singleStep(), 1);
    QCOMPARE(f->ScrollBarGeschw->pageStep(), 1);
    QCOMPARE(f->ScrollBarGeschw->orientation(), Qt::Horizontal);
}

void FormTest::startState()
{
    FormFixture f;
    // The reset ran before the window was first shown, on the designed client area.
    QCOMPARE(f->ClientWidth(), 792);
    QCOMPARE(f->ClientHeight(), 554);
    QCOMPARE(f->Erde().Left, 381);
    QCOMPARE(f->Erde().Top, 252);
    QCOMPARE(f->Mond().Left, 390);
    QCOMPARE(f->Mond().Top, 59);
    QVERIFY(!f->Sonne().Visible);

    QVERIFY(f.shown());
    QCOMPARE(f->pos(), QPoint(108, 166));
    QCOMPARE(f->ClientWidth(), 792);
    QCOMPARE(f->ClientHeight(), 554);
    QCOMPARE(f->centralWidget()->size(), QSize(792, 554));
    QCOMPARE(f->windowTitle(), QString("Animation der Selvaro"));
    QVERIFY(!f->windowIcon().isNull());
    QCOMPARE(f->windowIcon().pixmap(32, 32).size(), QSize(32, 32));

    QVERIFY(!f->TimerAnimation->Enabled());
    QVERIFY(!f->TimerAnimation->isActive());
    QCOMPARE(f->TimerAnimation->Interval(), 250);
    QVERIFY(f.timerRequests.isEmpty());
    QCOMPARE(f->ItemIndex(), 0);
    QVERIFY(f->RGBezugssystemErde->isChecked());
    QVERIFY(!f->CBMondspur->isChecked());
    QVERIFY(!f->CBErdspur->isChecked());
    QVERIFY(!f->CBErdspur->isVisible());
    QVERIFY(f->scene().SpurPunkte().empty());

    // Nothing moves until Start.
    QTest::qWait(300);
    QCOMPARE(f->Mond().Left, 390);
}

void FormTest::clientAreaUnderEachStyle_data()
{
    QTest::addColumn<QString>("style");
    for (const QString &key : QStyleFactory::keys())
        QTest::newRow(qPrintable(key.toLower())) << key;
}

// Every style sizes the menu bar in its own way; below it the client area is
// the designed one all the same, and so are the layout and the steps.
void FormTest::clientAreaUnderEachStyle()
{
    QFETCH(QString, style);
    const auto baseName = [] { return qobject_cast<QProxyStyle *>(QApplication::style())->baseStyle()->name(); };
    FormFixture::initialize();
    const QString before = baseName();
    const auto restore = qScopeGuard([&] { QApplication::setStyle(new FormStyle(QStyleFactory::create(before))); });
    QApplication::setStyle(new FormStyle(QStyleFactory::create(style)));
    QCOMPARE(baseName(), style.toLower());

    FormFixture f;
    QCOMPARE(f->ClientWidth(), 792);
    QCOMPARE(f->ClientHeight(), 554);
    QVERIFY(f.shown());
    QCOMPARE(f->pos(), QPoint(108, 166));
    const int menu = f->menuBar()->height();
    QCOMPARE(f->menuBar()->geometry(), QRect(0, 0, 792, menu));
    QCOMPARE(f->centralWidget()->geometry(), QRect(0, menu, 792, 554));
    QCOMPARE(f->size(), QSize(792, 554 + menu));
    QCOMPARE(f->ClientWidth(), 792);
    QCOMPARE(f->ClientHeight(), 554);
    QCOMPARE(f->StatusBar->geometry(), QRect(0, 535, 792, 19));

    QCOMPARE(SceneView::rectOf(f->Erde()), QRect(381, 252, 30, 30));
    QCOMPARE(SceneView::rectOf(f->Mond()), QRect(390, 59, 12, 12));
    f->RGBezugssystemSonne->click();
    QCOMPARE(SceneView::rectOf(f->Sonne()), QRect(358, 230, 75, 75));
    QCOMPARE(SceneView::rectOf(f->Erde()), QRect(381, 68, 30, 30));
    QCOMPARE(SceneView::rectOf(f->Mond()), QRect(390, 22, 12, 12));
    f.step(30);
    QCOMPARE(QPoint(f->Erde().Left, f->Erde().Top), QPoint(288, 93));
    QCOMPARE(QPoint(f->Mond().Left, f->Mond().Top), QPoint(269, 54));
}

void FormTest::fonts()
{
    FormFixture f;
    QCOMPARE(f->font().pixelSize(), 16);
    QCOMPARE(f->ButtonAnimStart->font().pixelSize(), 16);
    QCOMPARE(f->RGBezugssystemSonne->font().pixelSize(), 16);
    QCOMPARE(f->LabelGeschw->font().pixelSize(), 13);
    QCOMPARE(f->CBMondspur->font().pixelSize(), 13);
    QCOMPARE(f->CBErdspur->font().pixelSize(), 13);
    // Arial itself, or the metric-compatible face that stands in for it.
    const QString family = QFontInfo(f->font()).family();
    QVERIFY2(family == "Arial" || family == "Liberation Sans", qPrintable(family));
}

void FormTest::menuFont_data()
{
    // The platform's theme may name a menu font of its own; without one, the
    // menu font is the application's, which may change while the program
    // runs.
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("themeMenuFont");
    QTest::addColumn<bool>("whileOpen");
    QTest::newRow("application's font") << QString() << false << false;
    // "other": a family the machine has that is not the application's.
    QTest::newRow("application's font changed while open") << "other" << false << true;
    QTest::newRow("theme's menu font") << "other" << true << false;
}

// The bar and every menu, the lesson menu and the picture's own among them,
// are drawn in the platform's menu font; the panels keep the window's.
void FormTest::menuFont()
{
    QFETCH(QString, family);
    QFETCH(bool, themeMenuFont);
    QFETCH(bool, whileOpen);
    FormFixture::initialize();
    if (family == QLatin1String("other")) {
        // DejaVu Serif where it is there (Debian), else any other family:
        // under Wine, Qt's own fonts folder may hold Liberation Sans alone.
        const QStringList families = QFontDatabase::families();
        const QString current = QFontInfo(QApplication::font()).family();
        family.clear();
        if (families.contains(QStringLiteral("DejaVu Serif")) && current != QLatin1String("DejaVu Serif"))
            family = QStringLiteral("DejaVu Serif");
        for (const QString &f : families)
            if (family.isEmpty() && f != current && QFontInfo(QFont(f)).family() == f)
                family = f;
        if (family.isEmpty())
            QSKIP("no font family here besides the application's");
    }
    const QFont application = QApplication::font();
    const QFont menu = QApplication::font("QMenu");
    const auto restore = qScopeGuard([&] {
        QApplication::setFont(application);
        QApplication::setFont(menu, "QMenu");
    });
    const auto setFont = [&] {
        QFont font(family);
        font.setPixelSize(11);
        if (themeMenuFont)
            QApplication::setFont(font, "QMenu");
        else
            QApplication::setFont(font);
    };
    if (!family.isEmpty() && !whileOpen)
        setFont();

    FormFixture f;
    QVERIFY(f.shown());
    if (!family.isEmpty() && whileOpen) {
        setFont();
        // Qt tells the widgets from the event loop.
        QCoreApplication::processEvents();
    }
    const QFontInfo menuFont(QApplication::font("QMenu"));
    if (!family.isEmpty())
        QCOMPARE(menuFont.family(), family);
    QList<QWidget *> menus{f->MainMenu1};
    for (QMenu *m : f->findChildren<QMenu *>())
        menus << m;
    QVERIFY(menus.size() >= 5);
    for (QWidget *m : menus) {
        const QFontInfo info(m->font());
        QVERIFY2(info.family() == menuFont.family() && info.pixelSize() == menuFont.pixelSize(),
                 qPrintable(QString("%1: %2 %3px").arg(m->objectName(), info.family()).arg(info.pixelSize())));
    }
    QCOMPARE(QFontInfo(f->ButtonAnimStart->font()).pixelSize(), 16);
    QCOMPARE(QFontInfo(f->RGBezugssystem->font()).pixelSize(), 16);
    QCOMPARE(QFontInfo(f->LabelGeschw->font()).pixelSize(), 13);
    if (!whileOpen)
        QCOMPARE(f->centralWidget()->size(), QSize(792, 554));
}

// The speed bar's caption stands at the top of its box, as a classic label
// draws it: "Geschwindigkeit" in Arial 13 px from row 3 to row 14.
void FormTest::speedCaptionAtTheTop()
{
    FormFixture f;
    QVERIFY(f.shown());
    const QImage image = f->LabelGeschw->grab().toImage();
    QCOMPARE(image.size(), QSize(95, 16));
    // The first and last rows with dark pixels.
    const auto darkRows = [](const QImage &picture) {
        int first = -1;
        int last = -1;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qGray(picture.pixel(x, y)) < 128) {
                    if (first < 0)
                        first = y;
                    last = y;
                }
        return std::pair{first, last};
    };
    const auto [first, last] = darkRows(image);
    // The caption drawn top-left in its box with the label's own font, as
    // a classic label draws it: with Liberation Sans on Linux rows 3 to 14,
    // where the centred text had 4 to 15. The reference keeps the test true
    // where another rasterizer (Wine's) puts the glyphs a row higher.
    QImage reference(image.size(), QImage::Format_RGB32);
    reference.fill(Qt::white);
    QPainter p(&reference);
    p.setFont(f->LabelGeschw->font());
    p.setPen(Qt::black);
    p.drawText(reference.rect(), Qt::AlignLeft | Qt::AlignTop, f->LabelGeschw->text());
    p.end();
    const auto [wantFirst, wantLast] = darkRows(reference);
    QCOMPARE(first, wantFirst);
    QCOMPARE(last, wantLast);
#ifdef Q_OS_LINUX
    if (QFontInfo(f->LabelGeschw->font()).family() == QLatin1String("Liberation Sans")) {
        QCOMPARE(first, 3);
        QCOMPARE(last, 14);
    }
#endif
}

void FormTest::hints()
{
    FormFixture f;
    QCOMPARE(f->ButtonAnimStart->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, f->ButtonAnimStart), 500);
    QCOMPARE(f->ButtonAnimStart->toolTipDuration(), 2500);
    QCOMPARE(f->ButtonAnimStop->toolTipDuration(), 2500);
}

void FormTest::accelerators_data()
{
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("marked");
    QTest::newRow("menu bar") << QStringList{"Animation", "Info"} << QStringList{"&Animation", "&Info"};
    QTest::newRow("Animation") << QStringList{"neu", "beenden"} << QStringList{"&neu", "&beenden"};
    QTest::newRow("Info") << QStringList{"© 2026 Selvaro-Team", "www.selvaro.example/Physik-Programme",
                                         "support: eMail an Autor"}
                          << QStringList{"© &2026 Selvaro-Team", "&www.selvaro.example/Physik-Programme",
                                         "&support: eMail an Autor"};
    QTest::newRow("taken letters are skipped")
        << QStringList{"Start", "Stop", "stumm"} << QStringList{"&Start", "S&top", "st&umm"};
    QTest::newRow("compared in upper case") << QStringList{"a", "A", "Ab"} << QStringList{"&a", "A", "A&b"};
    QTest::newRow("umlauts and signs are not letters")
        << QStringList{"Über", "ß-ä-1"} << QStringList{"Ü&ber", "ß-ä-&1"};
    QTest::newRow("ampersand shown as it is") << QStringList{"&Tom & Jerry"} << QStringList{"&&&Tom && Jerry"};
    QTest::newRow("empty and exhausted") << QStringList{"", "x", "x"} << QStringList{"", "&x", "x"};
}

void FormTest::accelerators()
{
    QFETCH(QStringList, captions);
    QFETCH(QStringList, marked);
    QCOMPARE(selvaro::withAccelerators(captions), marked);
}

void FormTest::menus_data()
{
    // Each menu of the menu bar: its title, and its items by name with their
    // captions as patterns (accelerators by the form's rule).
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("Animation") << "MMAnimation"
                               << "&Animation" << QStringList{"MMneu", "MMbeenden"}
                               << QStringList{"^&neu$", "^&beenden$"};
    // The web page's caption is its address without the scheme.
    QTest::newRow("Info") << "MMInfo"
                          << "&Info" << QStringList{"MMcopyright", "MMhome", "eMailanAutor1"}
                          << QStringList{QString::fromUtf8("^© &2"), "^&w[^:]*/Physik-Programme$",
                                         "^&support: eMail an Autor$"};
}

// The form's own menus keep their items and accelerators, and have no
// shortcuts; the client area's own menu, with its shortcuts, is not among
// them.
void FormTest::menus()
{
    QFETCH(QString, menu);
    QFETCH(QString, title);
    QFETCH(QStringList, items);
    QFETCH(QStringList, captions);
    FormFixture f;
    QCOMPARE(f->menuBar(), f->MainMenu1);
    // The lesson menu comes after these two.
    QCOMPARE(f->MainMenu1->actions().mid(0, 2),
             (QList<QAction *>{f->MMAnimation->menuAction(), f->MMInfo->menuAction()}));
    auto *m = f->findChild<QMenu *>(menu);
    QVERIFY(m);
    QCOMPARE(m->title(), title);
    QVERIFY(m->menuAction()->shortcut().isEmpty());
    QStringList names;
    for (const QAction *a : m->actions())
        names << a->objectName();
    QCOMPARE(names, items);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QAction *a = m->actions()[i];
        QVERIFY2(QRegularExpression(captions[i]).match(a->text()).hasMatch(), qPrintable(a->text()));
        QVERIFY2(a->shortcut().isEmpty(), qPrintable(a->objectName()));
    }
    for (QAction *a : f->PictureExporter->menu()->actions())
        QVERIFY(!m->actions().contains(a) && !f->MainMenu1->actions().contains(a));
}

// A client area smaller than the controls' extent brings up scroll bars, and
// the status bar then sits at the bottom of the scrolled area.
void FormTest::autoScroll()
{
    FormFixture f;
    QVERIFY(f.shown());
    QScrollArea *area = f->ClientScroll;
    QVERIFY(!area->horizontalScrollBar()->isVisible());
    QVERIFY(!area->verticalScrollBar()->isVisible());

    // The logo ends at 780, 525, and the status bar adds 19.
    QCOMPARE(f->ClientArea->extent(), QSize(780, 544));
    const int menu = f->menuBar()->height();
    f->resize(780, 544 + menu);
    QTRY_COMPARE(f->centralWidget()->size(), QSize(780, 544));
    QVERIFY(!area->horizontalScrollBar()->isVisible());
    QVERIFY(!area->verticalScrollBar()->isVisible());
    QCOMPARE(f->StatusBar->geometry(), QRect(0, 525, 780, 19));

    f->resize(400, 300 + menu);
    QTRY_VERIFY(area->horizontalScrollBar()->isVisible());
    QVERIFY(area->verticalScrollBar()->isVisible());
    QCOMPARE(f->ClientArea->size(), QSize(780, 544));
    QCOMPARE(f->StatusBar->geometry(), QRect(0, 525, 780, 19));
    QVERIFY(f->ClientWidth() < 400);
    QVERIFY(f->ClientHeight() < 300);

    // Scrolled to the end, the status bar shows at the bottom of the view.
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QCOMPARE(f->StatusBar->mapTo(area->viewport(), QPoint(0, 19)).y(), f->ClientHeight());

    f->resize(1000, 700 + menu);
    QTRY_VERIFY(!area->horizontalScrollBar()->isVisible());
    QCOMPARE(f->StatusBar->geometry(), QRect(0, 700 - 19, 1000, 19));
}

void FormTest::resizeNeverLaysOut()
{
    FormFixture f;
    QVERIFY(f.shown());
    const selvaro::Body erde = f->Erde();
    const selvaro::Body mond = f->Mond();
    for (QSize s : {QSize(0, 0), QSize(1, 1), QSize(3000, 2000), QSize(200, 800)}) {
        f->resize(s);
        QTest::qWait(1);
        QCOMPARE(f->Erde(), erde);
        QCOMPARE(f->Mond(), mond);
    }
    // The next layout takes the client size of that moment.
    f->resize(1000, 600 + f->menuBar()->height());
    QTRY_COMPARE(f->ClientWidth(), 1000);
    f->MMneuClick(f->MMneu);
    QCOMPARE(f->Erde().Left, (1000 - 30) / 2);
}

// Inside their frames the panels are the window's own cream, not a shade of
// it: every pixel of the grab that no control covers.
void FormTest::panelsInsideIsTheWindowsColour()
{
    FormFixture f;
    QVERIFY(f.shown());
    f->ButtonAnimStop->setEnabled(true);
    f->CBErdspur->setVisible(true);
    f->clearFocus();
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
    for (QGroupBox *panel : {f->RGBezugssystem, f->GBAnimation}) {
        const QImage image = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const qreal dpr = image.devicePixelRatio();
        // Clear of the frame's line and of each control with its focus ring.
        const QRect inside = panel->contentsRect();
        QList<QRect> controls;
        for (const QWidget *w : panel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (w->isVisible())
                controls << w->geometry().adjusted(-3, -3, 3, 3);
        int checked = 0;
        QStringList off;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QPoint logical(int(x / dpr), int(y / dpr));
                if (!inside.contains(logical) || std::any_of(controls.begin(), controls.end(), [&](const QRect &r) {
                        return r.contains(logical);
                    }))
                    continue;
                ++checked;
                if (image.pixelColor(x, y) != colors::Cream && off.size() < 5)
                    off << QString("%1,%2 %3").arg(x).arg(y).arg(image.pixelColor(x, y).name());
            }
        }
        QVERIFY(checked > 200);
        QVERIFY2(off.isEmpty(), qPrintable(panel->objectName() + ": " + off.join(", ")));
    }
}

QTEST_MAIN(FormTest)
#include "FormTest.moc"
