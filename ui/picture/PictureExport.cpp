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
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

const QString PngFilter = QStringLiteral("PNG-Bild (*.png)");
const QString SvgFilter = QStringLiteral("SVG-Grafik (*.svg)");

// Where a name that is a symbolic link leads, through any chain of links,
// whether or not the file at its end exists; the name itself otherwise.
QString followLinks(const QString &fileName)
{
    QFileInfo info(fileName);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}

// The save dialog settles the whole name before it asks whether to replace
// a file: a name typed without a suffix gets the chosen type's, so the
// question is about the file that will be written. A name that is a link
// is asked about as the file the link leads to. Qt's own dialog on every
// desktop, since a platform's native one may add the suffix only after it
// has asked.
class SaveDialog : public QFileDialog {
public:
    SaveDialog(QWidget *parent, const QString &proposed) : QFileDialog(parent, PictureExport::tr("Bild speichern"))
    {
        setOption(QFileDialog::DontUseNativeDialog);
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        setNameFilters({PngFilter, SvgFilter});
        setDefaultSuffix(QStringLiteral("png"));
        connect(this, &QFileDialog::filterSelected, this, [this](const QString &filter) {
            setDefaultSuffix(filter == SvgFilter ? QStringLiteral("svg") : QStringLiteral("png"));
        });
        selectFile(proposed);
    }

    // The file to write, once accepted.
    QString target() const { return target_; }
    bool svgChosen() const { return selectedNameFilter() == SvgFilter; }

protected:
    void accept() override
    {
        const QStringList files = selectedFiles();
        const QString chosen = files.value(0);
        if (files.size() != 1 || !QFileInfo(chosen).isSymLink()) {
            target_ = chosen;
            QFileDialog::accept();
            return;
        }
        const QString resolved = followLinks(chosen);
        const QFileInfo at(resolved);
        if (at.isDir()) {
            setDirectory(resolved);
            return;
        }
        const QString question = at.exists()
            ? PictureExport::tr("„%1“ ist ein Verweis auf die Datei\n%2\nSoll diese Datei ersetzt werden?")
            : PictureExport::tr("„%1“ ist ein Verweis auf\n%2\nDas Bild dort neu anlegen?");
        if (QMessageBox::question(this, windowTitle(),
                                  question.arg(QFileInfo(chosen).fileName(), QDir::toNativeSeparators(resolved)),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
            return;
        target_ = resolved;
        // Asked already, about the file itself.
        QDialog::accept();
    }

private:
    QString target_;
};

// Text as it may stand in XML: what XML 1.0 cannot hold at all (control
// characters, unpaired surrogates) left out. The writer escapes the markup.
QString xmlText(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            kept += c;
            kept += text[++i];
        } else if (!c.isSurrogate() && (c >= u' ' || c == u'\t' || c == u'\n' || c == u'\r') && c != QChar(0xFFFE)
                   && c != QChar(0xFFFF)) {
            kept += c;
        }
    }
    return kept;
}

// What a name stands for when it is there but is not a regular file, in a
// sentence that says it will not be replaced; empty otherwise.
QString notAFile(const QFileInfo &at)
{
    if (!at.exists() || at.isFile())
        return {};
    const QString name = QDir::toNativeSeparators(at.absoluteFilePath());
    if (at.isDir())
        return PictureExport::tr("„%1“ ist ein Ordner, keine Datei; er wird nicht ersetzt.").arg(name);
#ifdef Q_OS_UNIX
    struct stat st { };
    if (::stat(QFile::encodeName(at.absoluteFilePath()).constData(), &st) == 0) {
        if (S_ISFIFO(st.st_mode))
            return PictureExport::tr("„%1“ ist eine benannte Pipe (FIFO), keine gewöhnliche Datei; sie wird nicht "
                                     "ersetzt.")
                .arg(name);
        if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
            return PictureExport::tr("„%1“ ist ein Gerät, keine gewöhnliche Datei; es wird nicht ersetzt.").arg(name);
        if (S_ISSOCK(st.st_mode))
            return PictureExport::tr("„%1“ ist ein Socket, keine gewöhnliche Datei; er wird nicht ersetzt.").arg(name);
    }
#endif
    return PictureExport::tr("„%1“ ist keine gewöhnliche Datei; sie wird nicht ersetzt.").arg(name);
}

// Written beside the target under another name and renamed at the end, so
// a failure leaves no half-written file, and an older file of that name
// stays whole until the new one is. QSaveFile misses a write cut short
// without an error (a full disk, a file size limit), and so does its commit
// when the last buffered bytes fail: the count and the flush are checked
// here. A rename would put a regular file in the place of a device, a FIFO
// or a socket that a link leads to, so those are never written.
bool writeWhole(const QByteArray &data, const QString &fileName, QString *error)
{
    const QFileInfo at(followLinks(fileName));
    if (const QString refused = notAFile(at); !refused.isEmpty()) {
        *error = refused;
        return false;
    }
    QSaveFile file(at.absoluteFilePath());
    if (!file.open(QIODevice::WriteOnly)) {
        // Apart from a file it may not write, QSaveFile fails only on the
        // temporary file, which its folder refused.
        *error = at.exists() && !at.isWritable()
            ? file.errorString()
            : PictureExport::tr("Im Ordner „%1“ kann keine neue Datei angelegt werden (%2). Das Bild wird dort "
                                "zuerst unter einem anderen Namen geschrieben und erst fertig umbenannt.")
                  .arg(QDir::toNativeSeparators(at.absolutePath()), file.errorString());
        return false;
    }
    if (file.write(data) != data.size() || !file.flush())
        *error = PictureExport::tr("Die Datei konnte nicht vollständig geschrieben werden. Ist der Datenträger voll?");
    else if (file.commit())
        return true;
    else
        *error = file.errorString();
    file.cancelWriting();
    return false;
}

// Why a picture whose raster could not be made is neither copied nor saved
// as a PNG.
QString noMemoryFor(const ScenePicture &shot)
{
    const QSize pixels = shot.imageSize();
    return PictureExport::tr("Für das Bild mit %1 × %2 Pixeln (%3 MB) ist nicht genug Speicher frei.")
        .arg(pixels.width())
        .arg(pixels.height())
        .arg(qRound(double(pixels.width()) * pixels.height() * 4 / 1e6));
}

} // namespace

PictureExport::PictureExport(SceneView *view, std::function<QString()> frameName, QObject *parent)
    : QObject(parent),
      view_(view),
      frameName_(std::move(frameName)),
      menu_(new QMenu(view->window())),
      copy_(new QAction(tr("Bild kopieren"), this)),
      save_(new QAction(tr("Bild speichern …"), this)),
      print_(new QAction(tr("Drucken …"), this)),
      anyPrinter_([] { return !QPrinterInfo::availablePrinterNames().isEmpty(); })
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
    selvaro::markAccelerators(actions);
    for (QAction *a : actions) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        a->setShortcutVisibleInContextMenu(true);
        menu_->addAction(a);
        view_->addAction(a);
    }
    connect(copy_, &QAction::triggered, this, &PictureExport::copy);
    connect(save_, &QAction::triggered, this, &PictureExport::saveAs);
    connect(print_, &QAction::triggered, this, &PictureExport::printWithDialog);

    // A click on the picture leaves the focus, and its mark, on the control
    // that had it: the picture has no keys of its own, and the commands'
    // shortcuts work from any control.
    view_->setFocusPolicy(Qt::NoFocus);
    view_->installEventFilter(this);
}

// Right-clicks on the panels reach the client area too, as their parent, and
// so does the Menu key on a focused control: the menu is for the picture
// only.
bool PictureExport::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view_ && event->type() == QEvent::ContextMenu) {
        auto *e = static_cast<QContextMenuEvent *>(event);
        if (e->reason() != QContextMenuEvent::Keyboard && view_->childAt(e->pos()) == nullptr) {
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

void PictureExport::copy()
{
    const ScenePicture shot = picture();
    if (shot.image().isNull()) {
        QMessageBox::warning(dialogParent(), QStringLiteral("Selvaro"),
                             tr("Das Bild konnte nicht kopiert werden.\n\n%1").arg(noMemoryFor(shot)));
        return;
    }
    QGuiApplication::clipboard()->setImage(shot.image());
    tellScaledDown(shot);
}

void PictureExport::tellScaledDown(const ScenePicture &shot) const
{
    if (shot.scaledDown())
        QMessageBox::information(dialogParent(), QStringLiteral("Selvaro"),
                                 tr("Das Bild ist größer als %1 Megapixel und wurde dafür verkleinert. "
                                    "Als SVG gespeichert behält es alle Einzelheiten.")
                                     .arg(qRound(ScenePicture::MaxPixels / 1e6)));
}

void PictureExport::saveAs() { askAndSave(picture()); }

void PictureExport::askAndSave(const ScenePicture &shot)
{
    tellScaledDown(shot);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    SaveDialog dialog(dialogParent(), QDir(folder).filePath(defaultFileName(QDate::currentDate())));
    if (dialog.exec() != QDialog::Accepted || dialog.target().isEmpty())
        return;
    // A name with another suffix, asked about as it stands, is written as
    // it stands, in the chosen type.
    const QString suffix = QFileInfo(dialog.target()).suffix().toLower();
    save(shot, dialog.target(),
         suffix == QLatin1String("svg") || (suffix != QLatin1String("png") && dialog.svgChosen()));
}

bool PictureExport::save(const ScenePicture &shot, const QString &fileName, std::optional<bool> svg)
{
    QString reason;
    if (write(shot, fileName, &reason, svg))
        return true;
    QMessageBox::warning(dialogParent(), QStringLiteral("Selvaro"),
                         tr("Das Bild konnte nicht gespeichert werden:\n%1\n\n%2")
                             .arg(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()), reason));
    return false;
}

bool PictureExport::write(const ScenePicture &shot, const QString &fileName, QString *error, std::optional<bool> svg)
{
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    const QFileInfo info(fileName);
    const bool asSvg = svg.value_or(info.suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0);
    if (!asSvg && shot.image().isNull()) {
        *error = noMemoryFor(shot);
        return false;
    }
    // The generator writes the title into the document as it gets it.
    if (!(asSvg ? shot.writeSvg(&encoded, xmlText(info.completeBaseName())) : shot.image().save(&encoded, "PNG"))) {
        *error = tr("Das Bild konnte nicht umgewandelt werden.");
        return false;
    }
    return writeWhole(encoded.data(), fileName, error);
}

void PictureExport::printWithDialog()
{
    const ScenePicture shot = picture();
    if (!anyPrinter_() && !printWithoutPrinter(shot))
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QFileInfo(defaultFileName(QDate::currentDate())).completeBaseName());
    QPrintDialog dialog(&printer, dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return;
    printOn(shot, &printer);
}

// Without a printer, Windows' own print dialog does not open at all, and
// Qt's, used everywhere else, offers only a PDF file: either way the
// message comes first, with the ways that are left.
bool PictureExport::printWithoutPrinter(const ScenePicture &shot)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Selvaro"), tr("Es ist kein Drucker eingerichtet."),
                    QMessageBox::Cancel, dialogParent());
#ifdef Q_OS_WIN
    const bool pdfOffered = false;
#else
    const bool pdfOffered = true;
#endif
    box.setInformativeText(pdfOffered ? tr("Mit „Bild speichern …“ lässt sich das Bild als PNG- oder SVG-Datei "
                                           "sichern; als PDF-Datei gibt es der Druckdialog aus.")
                                      : tr("Mit „Bild speichern …“ lässt sich das Bild als PNG- oder SVG-Datei "
                                           "sichern."));
    QPushButton *save = box.addButton(tr("Bild speichern …"), QMessageBox::ActionRole);
    QPushButton *pdf = pdfOffered ? box.addButton(tr("Als PDF drucken …"), QMessageBox::AcceptRole) : nullptr;
    box.setDefaultButton(pdf ? pdf : save);
    box.exec();
    if (box.clickedButton() == save)
        askAndSave(shot);
    return pdf && box.clickedButton() == pdf;
}

bool PictureExport::printOn(const ScenePicture &shot, QPrinter *printer)
{
    QString reason;
    if (print(shot, printer, &reason))
        return true;
    const QString file = printer->outputFileName();
    QMessageBox::warning(dialogParent(), QStringLiteral("Selvaro"),
                         file.isEmpty()
                             ? tr("Das Bild konnte nicht gedruckt werden.\n\n%1").arg(reason)
                             : tr("Das Bild konnte nicht gedruckt werden:\n%1\n\n%2")
                                   .arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()), reason));
    return false;
}

namespace {

void paintPage(const ScenePicture &shot, QPainter &p, const QRectF &page)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    shot.paintFitted(p, page);
}

} // namespace

bool PictureExport::print(const ScenePicture &shot, QPrinter *printer, QString *error)
{
    // Qt's printer writes its PDF file as it goes and tells nothing of a
    // write that fails: the page is made in memory, with the printer's
    // page and resolution, and written as a picture is saved.
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        QPdfWriter writer(&pdf);
        writer.setPageLayout(printer->pageLayout());
        writer.setResolution(printer->resolution());
        writer.setTitle(printer->docName());
        writer.setCreator(printer->creator());
        QPainter p;
        if (!p.begin(&writer)) {
            *error = tr("Die Seite konnte nicht angelegt werden.");
            return false;
        }
        paintPage(shot, p, QRectF(0, 0, writer.width(), writer.height()));
        p.end();
        pdf.close();
        return writeWhole(pdf.data(), printer->outputFileName(), error);
    }
    QPainter p;
    if (!p.begin(printer)) {
        *error = tr("Der Drucker nimmt keinen Auftrag an.");
        return false;
    }
    // The page's printable area, in the printer's pixels.
    paintPage(shot, p, QRectF(0, 0, printer->width(), printer->height()));
    if (!p.end()) {
        *error = tr("Der Auftrag konnte nicht abgeschlossen werden.");
        return false;
    }
    return true;
}
