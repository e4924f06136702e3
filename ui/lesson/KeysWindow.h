// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_KEYSWINDOW_H
#define SELVARO_UI_KEYSWINDOW_H

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

// Every key of the program with what it does, in a small window of its own
// beside the main window.
class KeysWindow : public QDialog {
    Q_OBJECT

public:
    explicit KeysWindow(QWidget *parent = nullptr);

    // The rows shown: the key, then what it does.
    static QList<QPair<QString, QString>> keys();
};

#endif
