// SPDX-License-Identifier: GPL-3.0-or-later
// The fonts that the Windows zip carries beside the program, on a system
// without Arial: this test runs with a font configuration of its own that
// knows one serif face only (see CMakeLists.txt), in which the 13-pixel
// "Geschwindigkeit" is wider than its label.
#include "FormFixture.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

class BundledFontsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void captionsKeepTheirWidth_data();
    void captionsKeepTheirWidth();
};

void BundledFontsTest::initTestCase()
{
    // Without this the test would prove nothing.
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(13);
    QCOMPARE(QFontInfo(arial).family(), QStringLiteral("DejaVu Serif"));
}

void BundledFontsTest::cleanup()
{
    QFontDatabase::removeAllApplicationFonts();
    QFont::removeSubstitutions(QStringLiteral("Arial"));
}

void BundledFontsTest::captionsKeepTheirWidth_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("families");

    const QString liberation = QStringLiteral(SELVARO_LIBERATION_DIR "/");
    // An empty list leaves the folder out altogether.
    QTest::newRow("no folder") << QStringList{} << QStringList{};
    QTest::newRow("a folder without a font")
        << QStringList{QStringLiteral("LiberationSans-Regular.ttf"), QStringLiteral("LICENSE")} << QStringList{};
    QTest::newRow("the zip's fonts") << QStringList{liberation + "LiberationSans-Regular.ttf",
                                                    liberation + "LiberationSans-Bold.ttf",
                                                    liberation + "LiberationSans-Italic.ttf",
                                                    liberation + "LiberationSans-BoldItalic.ttf"}
                                     << QStringList{QStringLiteral("Liberation Sans")};
}

void BundledFontsTest::captionsKeepTheirWidth()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, families);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fonts = dir.filePath(QStringLiteral("fonts"));
    if (!files.isEmpty())
        QVERIFY(QDir().mkdir(fonts));
    for (const QString &file : files) {
        const QString target = QDir(fonts).filePath(QFileInfo(file).fileName());
        if (QFileInfo(file).isAbsolute()) {
            QVERIFY2(QFile::copy(file, target), qPrintable(file));
        } else {
            // Not a font, whatever its name says.
            QFile junk(target);
            QVERIFY(junk.open(QIODevice::WriteOnly));
            junk.write("not a font\n");
        }
    }

    QCOMPARE(selvaro::useBundledFonts(fonts), families);

    FormFixture f;
    QLabel *label = f->LabelGeschw;
    const bool whole = QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->contentsRect().width();
    const QString family = QFontInfo(label->font()).family();
    if (families.isEmpty()) {
        QCOMPARE(family, QStringLiteral("DejaVu Serif"));
        QVERIFY(!whole);
    } else {
        QCOMPARE(family, QStringLiteral("Liberation Sans"));
        QVERIFY2(whole,
                 qPrintable(QStringLiteral("\"%1\" is %2 pixels wide in a label of %3")
                                .arg(label->text())
                                .arg(QFontMetrics(label->font()).horizontalAdvance(label->text()))
                                .arg(label->contentsRect().width())));
        // The window's other captions ask for Arial too.
        QCOMPARE(QFontInfo(f->font()).family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(QFontInfo(f->GBAnimation->font()).family(), QStringLiteral("Liberation Sans"));
    }
}

QTEST_MAIN(BundledFontsTest)
#include "BundledFontsTest.moc"
