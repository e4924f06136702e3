// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeysWindow.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

KeysWindow::KeysWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KeysWindow"));
    setWindowTitle(tr("Tasten"));

    // The table's row count comes from keys(), so a new entry there needs no change here.
    const auto rows = keys();
    auto *table = new QTableWidget(int(rows.size()), 2, this);
    table->setObjectName(QStringLiteral("KeysTable"));
    table->setHorizontalHeaderLabels({tr("Taste"), tr("was sie tut")});
    table->verticalHeader()->hide();
    // The table is read-only and selects nothing, so it only displays the rows.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setWordWrap(true);
    for (int i = 0; i < int(rows.size()); ++i) {
        // The table takes ownership of each item, so nothing here deletes them.
        table->setItem(i, 0, new QTableWidgetItem(rows[i].first));
        table->setItem(i, 1, new QTableWidgetItem(rows[i].second));
    }
    // The key column fits its longest entry and the description column takes the rest of the width
    // and wraps. Each row's height then follows its wrapped text.
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so the box emits rejected, and that closes the window.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(table);
    layout->addWidget(buttons);
    // A starting size wide enough for the longer descriptions; the user can still resize it.
    resize(760, 480);
}

// Static, so the rows can be read without a window. Each call runs tr again, so the texts follow
// the translator installed at that moment, and the list order is the table's row order.
QList<QPair<QString, QString>> KeysWindow::keys()
{
    return {
        {tr("Tab, Umschalt+Tab"),
         tr("springt zum nächsten oder vorigen Bedienelement, das zu sehen ist, und wieder von vorn")},
        {tr("Pfeil auf, Pfeil ab"), tr("wählt das andere Bezugssystem, wenn eines ausgewählt ist")},
        {tr("Leertaste, Eingabetaste"),
         tr("betätigt die ausgewählte Schaltfläche; nach „Start“ ist „Stop“ ausgewählt, nach „Stop“ wieder „Start“")},
        {tr("Leertaste"), tr("setzt oder entfernt das Häkchen im ausgewählten Kästchen")},
        {tr("Pfeil links, Pfeil rechts, Pos1, Ende"),
         tr("Geschwindigkeit um einen Schritt langsamer oder schneller, ganz langsam oder ganz schnell")},
        {tr("F10"),
         tr("öffnet die Menüleiste bei „Animation“; Pfeil links und rechts wechseln das Menü, Esc schließt es")},
        {tr("Strg+C, Strg+S, Strg+P"), tr("Bild kopieren, speichern oder drucken")},
        {tr("Alt+A, dann N oder B"), tr("Menü „Animation“: „neu“, „beenden“")},
        {tr("Alt+I, dann 2, W oder S"), tr("Menü „Info“: Copyright, Webseite, E-Mail an den Autor")},
        {tr("Alt+U"), tr("Menü „Unterricht“")},
        {tr("Alt+B"), tr("Menü „Bild“: kopieren, speichern, drucken")},
        {tr("auf dem Bild: Finger halten, zwei Finger spreizen oder schließen, zwei Finger ziehen"),
         tr("öffnet das Menü des Bildes; vergrößert oder verkleinert das Bild um eine Stufe; verschiebt das Bild")},
        {tr("F5"), tr("startet oder stoppt die Animation (von überall)")},
        {tr(". (Punkt)"), tr("ein Schritt der Animation, solange sie angehalten ist")},
        {tr("F11"), tr("Vollbild ein oder aus; Esc verlässt es")},
        {tr("Strg++ (Strg+=), Strg+-, Strg+0"), tr("Bild vergrößern, verkleinern (50 % bis 400 %), in Originalgröße")},
        {tr("F1"), tr("diese Liste der Tasten")},
    };
}
