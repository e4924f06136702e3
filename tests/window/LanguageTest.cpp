// SPDX-License-Identifier: GPL-3.0-or-later
// The window's language: German by default whatever the system's locale,
// Qt's own dialogs German with it, English only when asked for, with every
// text of every window translated; and a missing Qt translation.
#include "CommandLine.h"
#include "FormFixture.h"
#include "LessonMenu.h"
#include "PathWindow.h"
#include "PictureExport.h"
#include "Translations.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QProcess>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QXmlStreamReader>

#include <cstdio>
#include <tuple>

#include <unistd.h>

namespace {

// Every text a user can see or hear in a window and what it holds: captions,
// titles, labels, tool tips, accessible names and descriptions, menu items,
// table cells. Keyed by where it is, so two languages can be laid side by
// side.
void collect(QObject *o, const QString &path, QMap<QString, QString> &texts)
{
    const auto put = [&](const char *what, const QString &text) {
        if (!text.isEmpty())
            texts.insert(path + QLatin1Char('.') + QLatin1String(what), text);
    };
    if (auto *w = qobject_cast<QWidget *>(o)) {
        if (w->isWindow())
            put("windowTitle", w->windowTitle());
        put("toolTip", w->toolTip());
        put("accessibleName", w->accessibleName());
        put("accessibleDescription", w->accessibleDescription());
    }
    if (auto *b = qobject_cast<QAbstractButton *>(o))
        put("text", b->text());
    if (auto *l = qobject_cast<QLabel *>(o))
        put("text", l->text());
    if (auto *g = qobject_cast<QGroupBox *>(o))
        put("title", g->title());
    if (auto *m = qobject_cast<QMenu *>(o))
        put("title", m->title());
    if (auto *a = qobject_cast<QAction *>(o)) {
        put("text", a->text());
        if (a->toolTip() != QString(a->text()).remove(u'&').remove(QStringLiteral("...")))
            put("toolTip", a->toolTip());
    }
    if (auto *t = qobject_cast<QTableWidget *>(o)) {
        for (int c = 0; c < t->columnCount(); ++c)
            put(qPrintable(QStringLiteral("header%1").arg(c)), t->horizontalHeaderItem(c)->text());
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 0; c < t->columnCount(); ++c)
                put(qPrintable(QStringLiteral("cell%1_%2").arg(r).arg(c)), t->item(r, c)->text());
    }
    const QObjectList children = o->children();
    for (qsizetype i = 0; i < children.size(); ++i)
        collect(children[i],
                path + QLatin1Char('/') + children[i]->objectName() + QLatin1Char('#') + QString::number(i), texts);
}

// The main window with the lesson's two windows open, in the language
// installed.
QMap<QString, QString> allTexts()
{
    FormFixture f;
    f->MMUnterricht->MMtasten->trigger();
    f->MMUnterricht->MMmondbahn->trigger();
    QMap<QString, QString> texts;
    collect(f.form.get(), QStringLiteral("Form1"), texts);
    return texts;
}

QStringList saveDialogButtons()
{
    FormFixture f;
    QStringList seen;
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [&seen, poll] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            for (QDialogButtonBox *box : dialog->findChildren<QDialogButtonBox *>())
                for (QAbstractButton *b : box->buttons())
                    seen << b->text().remove(u'&');
            static_cast<QDialog *>(dialog)->reject();
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(5);
    f->PictureExporter->saveAction()->trigger();
    return seen;
}

// A message of a translation file: its context, source text and comment.
using MessageKey = std::tuple<QString, QString, QString>;

// The messages of a .ts file, each with whether its translation is finished:
// there, not empty, and marked neither unfinished nor obsolete.
QMap<MessageKey, bool> readTs(const QString &path)
{
    QMap<MessageKey, bool> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context, source, comment;
    bool inMessage = false, finished = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            if (xml.name() == u"message") {
                messages.insert({context, source, comment}, finished);
                inMessage = false;
            }
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const QStringView name = xml.name();
        if (name == u"name" && !inMessage) {
            context = xml.readElementText();
        } else if (name == u"message") {
            inMessage = true;
            source.clear();
            comment.clear();
            finished = false;
        } else if (name == u"source") {
            source = xml.readElementText();
        } else if (name == u"comment") {
            comment = xml.readElementText();
        } else if (name == u"translation") {
            const QStringView type = xml.attributes().value(QLatin1String("type"));
            const bool marked = type == u"unfinished" || type == u"obsolete" || type == u"vanished";
            finished = !xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed().isEmpty() && !marked;
        }
    }
    return xml.hasError() ? QMap<MessageKey, bool>() : messages;
}

} // namespace

class LanguageTest : public QObject {
    Q_OBJECT

private slots:
    void germanWhateverTheLocale();
    void englishOnRequestTranslatesEverything();
    void missingQtTranslation();
    void everySourceTextHasAnEnglishTranslation();
    void cleanup() { selvaro::installLanguage(*qApp, QStringLiteral("de")); }
};

// Run under LANG=en_US.UTF-8: without --language the window is German, and
// so are Qt's own dialogs.
void LanguageTest::germanWhateverTheLocale()
{
    QCOMPARE(QLocale::system().language(), QLocale::English);
    QCOMPARE(selvaro::installTranslations(*qApp, selvaro::CommandLine(qApp->arguments()).language()),
             QStringLiteral("de"));
    FormFixture f;
    QCOMPARE(f->windowTitle(), QStringLiteral("Animation der Selvaro"));
    QCOMPARE(f->MMUnterricht->title(), QStringLiteral("&Unterricht"));
    const QStringList buttons = saveDialogButtons();
    QVERIFY2(buttons.contains(QStringLiteral("Speichern")) && buttons.contains(QStringLiteral("Abbrechen")),
             qPrintable(buttons.join(u',')));
}

// In English every text differs from its German one and none is empty; the
// web address is the only text that is the same in both.
void LanguageTest::englishOnRequestTranslatesEverything()
{
    const QMap<QString, QString> german = allTexts();
    QCOMPARE(selvaro::installLanguage(*qApp, QStringLiteral("en")), QStringLiteral("en"));
    const QMap<QString, QString> english = allTexts();
    QCOMPARE(english.keys(), german.keys());
    QVERIFY2(german.size() > 70, qPrintable(QString::number(german.size())));
    int same = 0;
    for (auto it = german.cbegin(); it != german.cend(); ++it) {
        const QString en = english.value(it.key());
        QVERIFY2(!en.trimmed().isEmpty(), qPrintable(it.key()));
        if (it.key().contains(QLatin1String("/MMhome#"))) {
            ++same;
            continue;
        }
        QVERIFY2(en != it.value(), qPrintable(it.key() + QLatin1String(": ") + en));
    }
    QCOMPARE(same, 1);
    FormFixture f;
    QCOMPARE(f->windowTitle(), QStringLiteral("Animation of the Selvaro"));
    const QStringList buttons = saveDialogButtons();
    QVERIFY2(buttons.contains(QStringLiteral("Save")) && buttons.contains(QStringLiteral("Cancel")),
             qPrintable(buttons.join(u',')));
}

// Without Qt's translation file the program says so in one line and goes
// on, with Qt's texts in English and its own in German.
void LanguageTest::missingQtTranslation()
{
    QTemporaryFile err;
    QVERIFY(err.open());
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(err.handle(), STDERR_FILENO);
    selvaro::installLanguage(*qApp, QStringLiteral("de"), QStringLiteral("/nonexistent"));
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    err.seek(0);
    const QString said = QString::fromLocal8Bit(err.readAll());
    QCOMPARE(said.count(u'\n'), 1);
    QVERIFY(said.contains(QLatin1String("qtbase_de.qm")));
    FormFixture f;
    QCOMPARE(f->windowTitle(), QStringLiteral("Animation der Selvaro"));
    const QStringList buttons = saveDialogButtons();
    QVERIFY2(buttons.contains(QStringLiteral("Save")), qPrintable(buttons.join(u',')));
}

// lupdate, run on the program's sources as they are now, finds every text
// that goes through tr() or translate(); each must have a finished English
// translation in the translation file that is built into the program.
void LanguageTest::everySourceTextHasAnEnglishTranslation()
{
#ifndef SELVARO_LUPDATE
    QSKIP("no lupdate for this platform");
#else
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString scanned = dir.filePath(QStringLiteral("scanned_en.ts"));
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    // Every folder of the program's own code, whole, so that no file is
    // left out that a list of sources might forget.
    QStringList arguments;
    for (const char *folder : {"ui", "scene", "tools", "web/src"})
        arguments << QStringLiteral(SELVARO_SOURCE_DIR "/") + QLatin1String(folder);
    arguments << QStringLiteral("-no-obsolete") << QStringLiteral("-locations") << QStringLiteral("none")
              << QStringLiteral("-ts") << scanned;
    lupdate.start(QStringLiteral(SELVARO_LUPDATE), arguments);
    QVERIFY2(lupdate.waitForFinished(120000), qPrintable(lupdate.errorString()));
    QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0, lupdate.readAll().constData());

    const QMap<MessageKey, bool> found = readTs(scanned);
    const QMap<MessageKey, bool> translated
        = readTs(QStringLiteral(SELVARO_SOURCE_DIR "/resources/translations/selvaro_en.ts"));
    // A scan that found nothing, or a file that could not be read, proves nothing.
    QVERIFY2(found.size() > 50, qPrintable(QString::number(found.size())));
    QVERIFY(!translated.isEmpty());
    QStringList missing;
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        if (!translated.value(it.key()))
            missing << std::get<0>(it.key()) + QLatin1String(": ") + std::get<1>(it.key());
    QVERIFY2(missing.isEmpty(), qPrintable(QLatin1String("no English for\n") + missing.join(u'\n')));
#endif
}

QTEST_MAIN(LanguageTest)
#include "LanguageTest.moc"
