// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureExport.h"

#include "Accelerators.h"
#include "SceneView.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const QString PngFilter = QStringLiteral("PNG-Bild (*.png)");
const QString SvgFilter = QStringLiteral("SVG-Grafik (*.svg)");

} // namespace

PictureExport::PictureExport(SceneView *view, std::function<QString()> frameName, QObject *parent)
    : QObject(parent),
      view_(view),
      frameName_(std::move(frameName)),
      menu_(new QMenu(view->window())),
      copy_(new QAction(tr("Bild kopieren"), this)),
      save_(new QAction(tr("Bild speichern …"), this)),
      print_(new QAction(tr("Drucken …"), this))
{
    // The menu belongs to the window: the client area's children are its
    // panels, which it lays out and counts in its extent.
    menu_->setObjectName(QStringLiteral("ClientAreaMenu"));
    copy_->setObjectName(QStringLiteral("PictureCopy"));
    save_->setObjectName(QStringLiteral("PictureSave"));
    print_->setObjectName(QStringLiteral("PicturePrint"));
    copy_->setShortcut(QKeySequence::Copy);
    save_->setShortcut(QKeySequence::Save);
    print_->setShortcut(QKeySequence::Print);
    const QList<QAction *> actions{copy_, save_, print_};
    // The same rule for accelerators as the form's own menus.
    QStringList captions;
    for (QAction *a : actions)
        captions << a->text();
    const QStringList marked = selvaro::withAccelerators(captions);
    for (qsizetype i = 0; i < actions.size(); ++i) {
        QAction *a = actions[i];
        a->setText(marked[i]);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        a->setShortcutVisibleInContextMenu(true);
        menu_->addAction(a);
        view_->addAction(a);
    }
    connect(copy_, &QAction::triggered, this, &PictureExport::copy);
    connect(save_, &QAction::triggered, this, &PictureExport::saveAs);
    connect(print_, &QAction::triggered, this, &PictureExport::printWithDialog);

    // A click on the picture gives it the focus, which the Menu key needs.
    if (view_->focusPolicy() == Qt::NoFocus)
        view_->setFocusPolicy(Qt::ClickFocus);
    view_->installEventFilter(this);
}

// Right-clicks on the panels and the Menu key on a focused control reach the
// client area too, as their parent: the menu is for the picture only.
bool PictureExport::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view_ && event->type() == QEvent::ContextMenu) {
        auto *e = static_cast<QContextMenuEvent *>(event);
        const bool forPicture
            = e->reason() == QContextMenuEvent::Keyboard ? view_->hasFocus() : view_->childAt(e->pos()) == nullptr;
        if (forPicture) {
            // Not exec(): the menu is not modal, like the form's own menus.
            menu_->popup(e->globalPos());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

ScenePicture PictureExport::picture() const { return ScenePicture(*view_); }

QString PictureExport::defaultFileName(const QDate &day) const
{
    return QStringLiteral("Selvaro-%1-%2.png").arg(frameName_(), day.toString(Qt::ISODate));
}

QWidget *PictureExport::dialogParent() const { return view_->window(); }

void PictureExport::copy() { QGuiApplication::clipboard()->setImage(picture().image()); }

void PictureExport::saveAs()
{
    const ScenePicture shot = picture();
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    QString filter = PngFilter;
    QString fileName = QFileDialog::getSaveFileName(dialogParent(), tr("Bild speichern"),
                                                    QDir(folder).filePath(defaultFileName(QDate::currentDate())),
                                                    PngFilter + QStringLiteral(";;") + SvgFilter, &filter);
    if (fileName.isEmpty())
        return;
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg"))
        fileName += filter == SvgFilter ? QStringLiteral(".svg") : QStringLiteral(".png");
    save(shot, fileName);
}

bool PictureExport::save(const ScenePicture &shot, const QString &fileName)
{
    QString reason;
    if (write(shot, fileName, &reason))
        return true;
    QMessageBox::warning(dialogParent(), QStringLiteral("Selvaro"),
                         tr("Das Bild konnte nicht gespeichert werden:\n%1\n\n%2")
                             .arg(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()), reason));
    return false;
}

bool PictureExport::write(const ScenePicture &shot, const QString &fileName, QString *error)
{
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    const bool svg = QFileInfo(fileName).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0;
    if (!(svg ? shot.writeSvg(&encoded, QFileInfo(fileName).completeBaseName()) : shot.image().save(&encoded, "PNG"))) {
        *error = tr("Das Bild konnte nicht umgewandelt werden.");
        return false;
    }
    // Written beside the target under another name and renamed at the end,
    // so a failure leaves no half-written file, and an older picture of that
    // name stays whole until the new one is. QSaveFile misses a write cut
    // short without an error (a full disk, a file size limit), and so does
    // its commit when the last buffered bytes fail: the count and the flush
    // are checked here.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    if (file.write(encoded.data()) != encoded.size() || !file.flush())
        *error = tr("Die Datei konnte nicht vollständig geschrieben werden. Ist der Datenträger voll?");
    else if (file.commit())
        return true;
    else
        *error = file.errorString();
    file.cancelWriting();
    return false;
}

void PictureExport::printWithDialog()
{
    const ScenePicture shot = picture();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QFileInfo(defaultFileName(QDate::currentDate())).completeBaseName());
    QPrintDialog dialog(&printer, dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!print(shot, &printer))
        QMessageBox::warning(dialogParent(), QStringLiteral("Selvaro"), tr("Das Bild konnte nicht gedruckt werden."));
}

bool PictureExport::print(const ScenePicture &shot, QPrinter *printer)
{
    QPainter p;
    if (!p.begin(printer))
        return false;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The page's printable area, in the printer's pixels.
    shot.paintFitted(p, QRectF(0, 0, printer->width(), printer->height()));
    return p.end();
}
