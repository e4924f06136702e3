// SPDX-License-Identifier: GPL-3.0-or-later
#include "USelvaro.h"

#include "Accelerators.h"
#include "Color.h"
#include "PictureExport.h"
#include "Settings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPalette>

namespace {

// The size, in pixels, that the area below the menu bar was laid out for; fitClientArea gives the
// window this size before it is first shown.
constexpr int DesignClientWidth = 792;
constexpr int DesignClientHeight = 554;

// Sized in pixels rather than points, so the text size does not follow the screen's dots per inch.
QFont arial(int pixels)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    return font;
}

} // namespace

TForm1::TForm1(QWidget *parent) : QMainWindow(parent)
{
    // Set before the controls exist, they take the window's font as they
    // are made rather than each being told of it afterwards.
    setFont(arial(16));
    setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/selvaro.png")));
    // The menu caption holds a placeholder that is filled in with the configured web host, the
    // same host that homeAddress builds its link from.
    MMhome->setText(MMhome->text().replace(QStringLiteral("@WebHost@"), QString::fromUtf8(selvaro::settings::WebHost)));
    applyFonts();
    assignAccelerators();

    // The window's colour is the client area's; the status bar keeps the
    // platform's own look.
    QPalette cream = ClientArea->palette();
    cream.setColor(QPalette::Window, selvaro::toQColor(selvaro::clCream));
    ClientArea->setPalette(cream);
    ClientArea->setAutoFillBackground(false);
    QPalette face = StatusBar->palette();
    face.setColor(QPalette::Window, QApplication::palette(StatusBar).color(QPalette::Window));
    StatusBar->setPalette(face);
    StatusBar->setAutoFillBackground(true);

    // The buttons' ids are the frame constants, so ItemIndex reads the chosen frame straight from
    // checkedId(); that is -1 while no button is checked.
    RGBezugssystemItems = new QButtonGroup(this);
    RGBezugssystemItems->addButton(RGBezugssystemErde, selvaro::FrameErde);
    RGBezugssystemItems->addButton(RGBezugssystemSonne, selvaro::FrameSonne);

    TimerAnimation = new AnimationTimer(this);
    TimerAnimation->setObjectName(QStringLiteral("TimerAnimation"));
    // Only the starting step of 250 ms; once the speed bar moves, ScrollBarGeschwChange sets the
    // interval from its value.
    TimerAnimation->setInterval(250);

    // Bound only now, so the stored position and item do not run them.
    connect(RGBezugssystemItems, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        // idToggled fires once for the button turned off and once for the one turned on; acting
        // only on the checked one rebuilds the scene once per switch.
        if (checked)
            RGBezugssystemClick(RGBezugssystem);
    });
    connect(ButtonAnimStart, &QPushButton::clicked, this, [this] { ButtonAnimStartClick(ButtonAnimStart); });
    connect(ButtonAnimStop, &QPushButton::clicked, this, [this] { ButtonAnimStopClick(ButtonAnimStop); });
    connect(ScrollBarGeschw, &QScrollBar::valueChanged, this, [this] { ScrollBarGeschwChange(ScrollBarGeschw); });
    connect(MMneu, &QAction::triggered, this, [this] { MMneuClick(MMneu); });
    connect(MMbeenden, &QAction::triggered, this, [this] { MMbeendenClick(MMbeenden); });
    connect(MMhome, &QAction::triggered, this, [this] { MMhomeClick(MMhome); });
    connect(eMailanAutor1, &QAction::triggered, this, [this] { eMailanAutor1Click(eMailanAutor1); });
    connect(TimerAnimation, &AnimationTimer::OnTimer, this, [this] { TimerAnimationTimer(TimerAnimation); });
    // Queued, so the message box opens from the event loop and not from inside the timer's own
    // call that refused.
    connect(TimerAnimation, &AnimationTimer::refused, this, &TForm1::showTimerError, Qt::QueuedConnection);

    move(108, 166);
    fitClientArea(DesignClientWidth, DesignClientHeight);
    ClientArea->setScene(&scene_);
    PictureCommands = new PictureExport(
        ClientArea, &scene_, [this] { return frameName(); }, this);
    // Run last, after fitClientArea has laid the window out, so that MMneuClick builds the first
    // scene for the viewport's final size.
    FormCreate(this);
}

TForm1::~TForm1() = default;

void TForm1::applyFonts()
{
    const QFont small = arial(13);
    LabelGeschw->setFont(small);
    CBMondspur->setFont(small);
    CBErdspur->setFont(small);
}

void TForm1::assignAccelerators()
{
    const auto mark = [](const QList<QAction *> &actions) {
        QStringList captions;
        for (const QAction *a : actions)
            captions << a->text();
        // Each menu is marked on its own, so its letters are chosen among its own captions;
        // marked[i] is written back to actions[i], one caption for each action and in the same
        // order.
        const QStringList marked = selvaro::withAccelerators(captions);
        for (qsizetype i = 0; i < actions.size(); ++i)
            actions[i]->setText(marked[i]);
    };
    mark(MainMenu1->actions());
    mark(MMAnimation->actions());
    mark(MMInfo->actions());
}

// Sizes the window so that the part below the menu bar is width x height,
// and lays it out at once, before it is first shown.
void TForm1::fitClientArea(int width, int height)
{
    // The menu bar's height is added, so the remaining height is the design height.
    resize(width, height + MainMenu1->sizeHint().height());
    layout()->activate();
    QEvent request(QEvent::LayoutRequest);
    // The scroll area gets its layout request now instead of from the event queue, so its viewport
    // already has its final size when the first scene is made.
    QApplication::sendEvent(ClientScroll, &request);
}

int TForm1::ItemIndex() const { return RGBezugssystemItems->checkedId(); }

// The viewport's size leaves out the scroll bars and the frame, so the scene is built for the part
// that can actually be seen.
int TForm1::ClientWidth() const { return ClientScroll->viewport()->width(); }

int TForm1::ClientHeight() const { return ClientScroll->viewport()->height(); }

QString TForm1::homeAddress()
{
    return QStringLiteral("http://") + QString::fromUtf8(selvaro::settings::WebHost)
        + QStringLiteral("/Programme/Physik");
}

QString TForm1::mailAddress()
{
    return QStringLiteral("mailto:") + QString::fromUtf8(selvaro::settings::SupportAddress)
        + QStringLiteral("?subject=Programm: Animation der Selvaro&body= ");
}

void TForm1::FormCreate(QObject *Sender) { MMneuClick(Sender); }

QString TForm1::frameName() const
{
    // Any id other than FrameSonne, including -1 when nothing is checked, is named Erde.
    return ItemIndex() == selvaro::FrameSonne ? QStringLiteral("Sonne") : QStringLiteral("Erde");
}

// For screen readers: what the picture shows, in words.
void TForm1::describeClientArea()
{
    const QString frame = frameName();
    const QString state = TimerAnimation->isActive() ? QStringLiteral("läuft") : QStringLiteral("angehalten");
    ClientArea->setAccessibleDescription(QStringLiteral("Bezugssystem %1, Animation %2").arg(frame, state));
}

void TForm1::MMneuClick(QObject *)
{
    scene_.MMneuClick(ClientWidth(), ClientHeight(), StatusBar->height(), ItemIndex());
    showFrame();
    // A new scene calls sceneReset, while a change of frame calls sceneLaidOut instead.
    ClientArea->sceneReset();
}

void TForm1::RGBezugssystemClick(QObject *)
{
    scene_.RGBezugssystemClick(ClientWidth(), ClientHeight(), StatusBar->height(), ItemIndex());
    showFrame();
    ClientArea->sceneLaidOut();
}

// The Earth's trail box is there only where the Earth moves; any frame but
// the two leaves it as it is.
void TForm1::showFrame()
{
    const int frame = ItemIndex();
    if (frame == selvaro::FrameErde || frame == selvaro::FrameSonne)
        CBErdspur->setVisible(frame == selvaro::FrameSonne);
    describeClientArea();
}

void TForm1::MMbeendenClick(QObject *) { close(); }

void TForm1::TimerAnimationTimer(QObject *)
{
    scene_.TimerAnimationTimer(ItemIndex(), CBErdspur->isChecked(), CBMondspur->isChecked());
    ClientArea->sceneStepped();
}

// Higher bar values give shorter intervals: a value of 751, for example, gives 1001 - 751 = 250 ms
// between steps.
void TForm1::ScrollBarGeschwChange(QObject *) { TimerAnimation->setInterval(1001 - ScrollBarGeschw->value()); }

void TForm1::ButtonAnimStartClick(QObject *)
{
    ButtonAnimStart->setEnabled(false);
    ButtonAnimStop->setEnabled(true);
    // The buttons are swapped first, so Start cannot be pressed again while the animation runs.
    TimerAnimation->setEnabled(true);
    describeClientArea();
}

void TForm1::ButtonAnimStopClick(QObject *)
{
    TimerAnimation->setEnabled(false);
    ButtonAnimStop->setEnabled(false);
    ButtonAnimStart->setEnabled(true);
    // Called after the timer has stopped, so the description says "angehalten".
    describeClientArea();
}

void TForm1::MMhomeClick(QObject *) { desktopOpener_.open(homeAddress()); }

void TForm1::eMailanAutor1Click(QObject *) { desktopOpener_.open(mailAddress()); }

void TForm1::showTimerError()
{
    // Updated before the modal box opens, so the description matches the timer's state while the
    // box is shown.
    describeClientArea();
    QMessageBox::critical(this, QStringLiteral("Selvaro"), QStringLiteral("Nicht genügend Timer verfügbar."));
}
