// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_PICTUREEXPORT_H
#define SELVARO_UI_PICTUREEXPORT_H

#include "ScenePicture.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QDate;
class QMenu;
class QPrinter;
class SceneView;

// The client area's context menu: copy the picture, save it as PNG or SVG,
// print it. The right mouse button on the picture opens it; the commands'
// shortcuts work wherever the focus is in the client area. Each command takes the picture
// at the moment it is given, and the animation runs on while the menu or a
// dialog is open.
class PictureExport : public QObject {
    Q_OBJECT

public:
    // frameName tells the frame now shown, for the default file name.
    PictureExport(SceneView *view, std::function<QString()> frameName, QObject *parent = nullptr);

    QMenu *menu() const { return menu_; }
    QAction *saveAction() const { return save_; }

    ScenePicture picture() const;
    // "Selvaro-<frame>-<yyyy-MM-dd>.png"
    QString defaultFileName(const QDate &day) const;

    // The commands of the menu.
    void copy();
    void saveAs();
    void printWithDialog();

    // As an SVG after the name's suffix ".svg" or when svg says so, else as
    // a PNG; written whole or not at all. A failure is told in a message box
    // that names the file.
    bool save(const ScenePicture &picture, const QString &fileName, std::optional<bool> svg = std::nullopt);
    // The same without the message box: why it failed goes to error.
    static bool write(const ScenePicture &picture, const QString &fileName, QString *error,
                      std::optional<bool> svg = std::nullopt);
    // On the printer, or into the printer's PDF file, written whole or not at
    // all; a failure is told in a message box.
    bool printOn(const ScenePicture &picture, QPrinter *printer);
    static bool print(const ScenePicture &picture, QPrinter *printer, QString *error);

    // Whether any printer is set up: the system's list unless a test says
    // otherwise.
    void setPrinterCheck(std::function<bool()> anyPrinter) { anyPrinter_ = std::move(anyPrinter); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *dialogParent() const;
    void askAndSave(const ScenePicture &shot);
    // Tells that no printer is there and offers the other ways; true when
    // the print dialog is to open all the same, for a PDF file.
    bool printWithoutPrinter(const ScenePicture &shot);
    void tellScaledDown(const ScenePicture &shot) const;

    SceneView *view_;
    std::function<QString()> frameName_;
    QMenu *menu_;
    QAction *copy_;
    QAction *save_;
    QAction *print_;
    std::function<bool()> anyPrinter_;
};

#endif
