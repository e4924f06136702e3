// SPDX-License-Identifier: GPL-3.0-or-later
#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>

namespace selvaro {

namespace {

// Both codes are returned by languages() with German first, and installLanguage returns one of
// them as the language actually used.
const QString German = QStringLiteral("de");
const QString English = QStringLiteral("en");

// The translators in use, owned by the application object.
QTranslator *&qtTranslator()
{
    // A function-local static behind a reference lets installLanguage store a new translator and
    // lets removeTranslator reset it to null in place.
    static QTranslator *translator = nullptr;
    return translator;
}

QTranslator *&programTranslator()
{
    static QTranslator *translator = nullptr;
    return translator;
}

QLocale &currentLocale()
{
    // Starts as German, so programLocale gives German number formatting even before any language
    // is installed.
    static QLocale locale(QLocale::German, QLocale::Germany);
    return locale;
}

void removeTranslator(QTranslator *&translator)
{
    // Null means nothing is installed, so calling this twice or before any install does nothing.
    if (!translator)
        return;
    // Taken out of the application before it is deleted, so the application never holds a deleted
    // translator.
    QCoreApplication::removeTranslator(translator);
    delete translator;
    translator = nullptr;
}

} // namespace

void printLine(const QString &line)
{
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

QStringList languages() { return {German, English}; }

QCommandLineOption languageOption()
{
    return QCommandLineOption(
        QStringLiteral("language"),
        QCoreApplication::translate("selvaro", "Sprache des Fensters: de (Deutsch, Voreinstellung) oder en (English)."),
        QStringLiteral("de|en"));
}

QString installTranslations(QCoreApplication &app, const QString &asked)
{
    // Only a null string means no choice: an empty but non-null string fails the check below, is
    // reported, and ends as German.
    QString language = asked.isNull() ? German : asked;
    if (!languages().contains(language)) {
        printLine(QCoreApplication::translate("selvaro",
                                              "selvaro: Sprache „%1“ gibt es nicht; es gibt %2. Weiter auf Deutsch.")
                      .arg(language, languages().join(QStringLiteral(", "))));
        language = German;
    }
    return installLanguage(app, language);
}

QString installLanguage(QCoreApplication &app, const QString &language, const QString &qtTranslations)
{
    // Both are removed first, so switching de, en, de leaves at most one translator of each kind
    // instead of stacking them.
    removeTranslator(qtTranslator());
    removeTranslator(programTranslator());
    // Anything but "en" counts as German: "fr" passed here directly loads German and returns "de".
    const bool english = language == English;
    currentLocale()
        = english ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale(QLocale::German, QLocale::Germany);
    // Set as default so that a plain QLocale() elsewhere formats in the chosen language.
    QLocale::setDefault(currentLocale());

    // Qt's own texts are English; in German they come from Qt's translation.
    if (!english) {
        auto *qt = new QTranslator(&app);
        const QString dir
            = qtTranslations.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : qtTranslations;
        // Looks in dir for Qt's base catalogue named after the locale with "_" between, such as
        // qtbase_de.qm.
        if (qt->load(currentLocale(), QStringLiteral("qtbase"), QStringLiteral("_"), dir)) {
            QCoreApplication::installTranslator(qt);
            qtTranslator() = qt;
        } else {
            delete qt;
            printLine(QStringLiteral("selvaro: Qts deutsche Übersetzung (qtbase_de.qm) fehlt in %1; "
                                     "Qts eigene Texte bleiben englisch.")
                          .arg(dir));
        }
    } else {
        auto *program = new QTranslator(&app);
        // The source texts are German, so if this resource fails to load the window quietly stays
        // in German.
        if (program->load(QStringLiteral(":/i18n/selvaro_en.qm"))) {
            QCoreApplication::installTranslator(program);
            programTranslator() = program;
        } else {
            delete program;
        }
    }
    return english ? English : German;
}

// Returns a copy, so callers cannot change the locale in use.
QLocale programLocale() { return currentLocale(); }

} // namespace selvaro
