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
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QTableWidget>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>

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
    f->PictureCommands->saveAction()->trigger();
    return seen;
}

} // namespace

class LanguageTest : public QObject {
    Q_OBJECT

private slots:
    void germanWhateverTheLocale();
    void englishOnRequestTranslatesEverything();
    void missingQtTranslation();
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

QTEST_MAIN(LanguageTest)
#include "LanguageTest.moc"
