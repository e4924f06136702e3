// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_PICTUREEXPORT_H
#define SELVARO_UI_PICTUREEXPORT_H

#include "ScenePicture.h"

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QDate;
class QMenu;
class QPrinter;
class SceneView;

// The client area's context menu: copy the picture, save it as PNG or SVG,
// print it. The right mouse button on the picture opens it, and so does the
// Menu key while the client area has the focus; the commands' shortcuts work
// wherever the focus is in the client area. Each command takes the picture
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

    // PNG or SVG after the name's suffix, written whole or not at all; a
    // failure is told in a message box.
    bool save(const ScenePicture &picture, const QString &fileName);
    // The same without the message box: why it failed goes to error.
    static bool write(const ScenePicture &picture, const QString &fileName, QString *error);
    static bool print(const ScenePicture &picture, QPrinter *printer);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *dialogParent() const;

    SceneView *view_;
    std::function<QString()> frameName_;
    QMenu *menu_;
    QAction *copy_;
    QAction *save_;
    QAction *print_;
};

#endif
