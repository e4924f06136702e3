// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_TRANSLATIONS_H
#define SELVARO_UI_TRANSLATIONS_H

#include <QCommandLineOption>
#include <QLocale>
#include <QString>
#include <QStringList>

class QCoreApplication;

namespace selvaro {

// The languages the window speaks, German first: its captions are German
// and German is the default.
QStringList languages();

// --language de|en, for the program's command line.
QCommandLineOption languageOption();

// Loads the language asked for on the command line (German when none is
// asked for, a null string; never the system's locale): Qt's own texts from
// Qt's translation of that language and the program's from its own. An
// unknown language is reported in one line and German is used; a missing Qt
// translation is reported in one line and leaves Qt's texts in English.
// Must run after the application object exists and before any window is
// made. Returns the language used.
QString installTranslations(QCoreApplication &app, const QString &asked);

// Loads the given language (one of languages(); any other is German), with
// Qt's translations from qtTranslations (Qt's own folder when empty).
// Translators installed by an earlier call are removed first.
QString installLanguage(QCoreApplication &app, const QString &language, const QString &qtTranslations = QString());

// The locale of the language in use, for numbers the window shows.
QLocale programLocale();

// A line the program writes to the terminal itself, before or without a
// window: on standard error, in the system's encoding, at once.
void printLine(const QString &line);

} // namespace selvaro

#endif
