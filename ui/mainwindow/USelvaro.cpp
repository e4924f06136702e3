// SPDX-License-Identifier: GPL-3.0-or-later
#include "USelvaro.h"

#include "Accelerators.h"
#include "Color.h"
#include "LessonMenu.h"
#include "PictureExport.h"
#include "Settings.h"

#include <QAbstractButton>
#include <QActionEvent>
#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QFocusFrame>
#include <QFont>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLayout>
#include <QMargins>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPalette>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>

namespace {

constexpr int DesignClientWidth = 792;
constexpr int DesignClientHeight = 554;

QFont arial(int pixels)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    return font;
}

// Escape in a menu of the menu bar closes the menu, and Qt leaves the bar
// holding the keys, so that the next key opens the menu again. The bar is
// sent the Escape that hands them back to the control that had them.
class MenuBarEscape : public QObject {
public:
    explicit MenuBarEscape(QMenuBar *bar) : QObject(bar), bar_(bar)
    {
        for (QAction *a : bar->actions())
            watch(a);
        bar->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == bar_) {
            // Menus added later are watched as well.
            if (event->type() == QEvent::ActionAdded)
                watch(static_cast<QActionEvent *>(event)->action());
        } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
                   && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
            QTimer::singleShot(0, bar_, [bar = bar_] {
                if (QApplication::activePopupWidget() || !bar->hasFocus())
                    return;
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(bar, &escape);
            });
        }
        return false;
    }

private:
    void watch(QAction *a)
    {
        if (a && a->menu())
            a->menu()->installEventFilter(this);
    }

    QMenuBar *bar_;
};

// The menu bar would inherit the window's Arial, while its menus, windows of
// their own, take the platform's menu font. The bar is drawn in its menus'
// font, as the system draws a window's menu, and follows that font when it
// changes.
class MenuBarFont : public QObject {
public:
    MenuBarFont(QMenuBar *bar, QMenu *menu) : QObject(bar), bar_(bar), menu_(menu)
    {
        apply();
        menu_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FontChange)
            apply();
        return false;
    }

private:
    // Every property is set, so that none of the window's shows through.
    void apply()
    {
        QFont font = menu_->font();
        font.setResolveMask(QFont::AllPropertiesResolved);
        bar_->setFont(font);
    }

    QMenuBar *bar_;
    QMenu *menu_;
};

} // namespace

TForm1::TForm1(QWidget *parent) : QMainWindow(parent)
{
    // The window's font is set before setupUi() makes the controls, so that
    // each control inherits it as it is made instead of being given it later.
    setFont(arial(16));
    setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/selvaro.png")));
    MMhome->setText(MMhome->text().replace(QStringLiteral("@WebHost@"), QString::fromUtf8(selvaro::settings::WebHost)));
    applyFonts();
    MMUnterricht = new LessonMenu(this);
    MainMenu1->addMenu(MMUnterricht);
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
    // The panels hide the bodies and dots below them in the window's own
    // colour, which they take from the client area; the style draws its
    // frame and caption over that as before.
    RGBezugssystem->setAutoFillBackground(true);
    GBAnimation->setAutoFillBackground(true);

    RGBezugssystemItems = new QButtonGroup(this);
    RGBezugssystemItems->addButton(RGBezugssystemErde, selvaro::FrameErde);
    RGBezugssystemItems->addButton(RGBezugssystemSonne, selvaro::FrameSonne);

    TimerAnimation = new AnimationTimer(this);
    TimerAnimation->setObjectName(QStringLiteral("TimerAnimation"));
    TimerAnimation->setFrameRate([this] { return ClientArea->frameRate(); });

    // Connected only now, after setupUi() has set the speed bar's position
    // and checked the frame item, so that setting those runs no handler.
    connect(RGBezugssystemItems, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            RGBezugssystemClick(RGBezugssystem);
    });
    connect(ButtonAnimStart, &QPushButton::clicked, this,
            [this] { pressHandingOverFocus(ButtonAnimStart, ButtonAnimStop, &TForm1::ButtonAnimStartClick); });
    connect(ButtonAnimStop, &QPushButton::clicked, this,
            [this] { pressHandingOverFocus(ButtonAnimStop, ButtonAnimStart, &TForm1::ButtonAnimStopClick); });
    // Steps that were due before a box changed are made as it was.
    scene_.setErdSpur(CBErdspur->isChecked());
    scene_.setMondSpur(CBMondspur->isChecked());
    connect(CBErdspur, &QCheckBox::toggled, this, [this](bool on) {
        catchUp();
        scene_.setErdSpur(on);
    });
    connect(CBMondspur, &QCheckBox::toggled, this, [this](bool on) {
        catchUp();
        scene_.setMondSpur(on);
    });
    connect(ScrollBarGeschw, &QScrollBar::valueChanged, this, [this] { ScrollBarGeschwChange(ScrollBarGeschw); });
    connect(MMneu, &QAction::triggered, this, [this] { MMneuClick(MMneu); });
    connect(MMbeenden, &QAction::triggered, this, [this] { MMbeendenClick(MMbeenden); });
    connect(MMhome, &QAction::triggered, this, [this] { MMhomeClick(MMhome); });
    connect(eMailanAutor1, &QAction::triggered, this, [this] { eMailanAutor1Click(eMailanAutor1); });
    connect(TimerAnimation, &AnimationTimer::OnTimer, this, [this] { TimerAnimationTimer(TimerAnimation); });
    connect(TimerAnimation, &AnimationTimer::wakeBegins, this, [this] {
        inWake_ = true;
        ClientArea->wakeBegins();
    });
    connect(TimerAnimation, &AnimationTimer::wakeEnds, this, [this] {
        inWake_ = false;
        ClientArea->wakeEnds();
    });
    connect(TimerAnimation, &AnimationTimer::refused, this, &TForm1::showTimerError, Qt::QueuedConnection);

    setUpKeyboard();

    move(108, 166);
    fitClientArea(DesignClientWidth, DesignClientHeight);
    ClientArea->setScene(&scene_);
    ClientArea->setCatchUp([this] { catchUp(); });
    fitToScreen();
    PictureExporter = new PictureExport(
        ClientArea, [this] { return frameName(); }, this);
    FormCreate(this);
}

TForm1::~TForm1() = default;

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The focus mark shows from the start, not only after the first Tab: a
    // teacher at the front sees where a key will go. Showing the window
    // clears the flag, so it is set here.
    setAttribute(Qt::WA_KeyboardFocusChange);
}

void TForm1::applyFonts()
{
    const QFont small = arial(13);
    LabelGeschw->setFont(small);
    CBMondspur->setFont(small);
    CBErdspur->setFont(small);
    new MenuBarFont(MainMenu1, MMAnimation);
}

void TForm1::assignAccelerators()
{
    selvaro::markAccelerators(MainMenu1->actions());
    selvaro::markAccelerators(MMAnimation->actions());
    selvaro::markAccelerators(MMInfo->actions());
    selvaro::markAccelerators(MMUnterricht->actions());
}

// Sizes the window so that the part below the menu bar is width x height,
// and lays it out at once, before it is first shown. The bar's height is the
// one the window's layout gives it, known once it is laid out: the bar's own
// size hint is a pixel short of it under the Windows style, for one.
void TForm1::fitClientArea(int width, int height)
{
    const QSize client(width, height);
    resize(client + QSize(0, MainMenu1->sizeHint().height()));
    layout()->activate();
    if (centralWidget()->size() != client) {
        resize(size() + client - centralWidget()->size());
        layout()->invalidate();
        layout()->activate();
    }
    QEvent request(QEvent::LayoutRequest);
    QApplication::sendEvent(ClientScroll, &request);
}

// A window that does not fit the screen's available area where it was
// designed is moved onto it and, if it must, made smaller. The scene is laid
// out afterwards, for the client area that is left.
void TForm1::fitToScreen()
{
    const QRect available = screen()->availableGeometry();
    const QMargins frame = expectedFrame();
    const QRect outer = geometry().marginsAdded(frame);
    QRect fitted(outer.topLeft(), outer.size().boundedTo(available.size()));
    fitted.moveLeft(std::clamp(fitted.left(), available.left(), available.left() + available.width() - fitted.width()));
    fitted.moveTop(std::clamp(fitted.top(), available.top(), available.top() + available.height() - fitted.height()));
    if (fitted == outer)
        return;
    setGeometry(fitted.marginsRemoved(frame));
    // Not shown yet, the window has had no resize event to lay out its
    // children again: that is asked for here, as in fitClientArea(). The
    // scroll area then shows its bars in queued calls, and each bar shown
    // asks for a new layout; run here, one round for the extent and one for
    // each bar, they leave the client area as it will stay, so the first
    // layout sees it with its bars.
    layout()->invalidate();
    layout()->activate();
    for (int round = 0; round < 3; ++round) {
        QEvent request(QEvent::LayoutRequest);
        QApplication::sendEvent(ClientScroll, &request);
        QCoreApplication::sendPostedEvents(ClientScroll, QEvent::MetaCall);
    }
}

// The frame around the window. Before the window is first shown, the window
// system has not told its size yet (on X11 the window manager draws it once
// the window is on the screen), so the style's title bar and border, a little
// larger than most, stand in for it.
QMargins TForm1::expectedFrame() const
{
    const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
    const int title = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    return QMargins(border, title + border, border, border);
}

void TForm1::setUpKeyboard()
{
    RGBezugssystemItems->checkedButton()->setFocus();
    // Enter and Return press the focused button, as Space does: Start and
    // Stop are auto-default buttons in USelvaro.ui for that.

    // The style draws no focus mark on a scroll bar, so the speed bar gets
    // the style's focus frame while it has the focus.
    auto *speedFocus = new QFocusFrame(GBAnimation);
    speedFocus->hide();
    connect(qApp, &QApplication::focusChanged, speedFocus, [this, speedFocus](QWidget *, QWidget *now) {
        speedFocus->setWidget(now == ScrollBarGeschw ? ScrollBarGeschw : nullptr);
    });

    new MenuBarEscape(MainMenu1);
    auto *menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this,
            [this] { MainMenu1->setActiveAction(MainMenu1->actions().constFirst()); });
}

// A button that disables itself would hand the focus on along the tab chain,
// past its partner, which is still disabled at that moment. The partner takes
// it instead, so Space, Space starts and stops.
void TForm1::pressHandingOverFocus(QPushButton *pressed, QPushButton *partner, void (TForm1::*handler)(QObject *))
{
    const bool hadFocus = focusWidget() == pressed;
    (this->*handler)(pressed);
    if (hadFocus && partner->isEnabled())
        partner->setFocus(Qt::OtherFocusReason);
}

int TForm1::ItemIndex() const { return RGBezugssystemItems->checkedId(); }

// Zoomed, the picture shows fewer of the scene's pixels.
int TForm1::ClientWidth() const { return int(ClientScroll->viewport()->width() / ClientArea->zoom()); }

int TForm1::ClientHeight() const { return int(ClientScroll->viewport()->height() / ClientArea->zoom()); }

QUrl TForm1::homeAddress() { return homeAddress(QString::fromUtf8(selvaro::settings::WebHost)); }

QUrl TForm1::mailAddress() { return mailAddress(QString::fromUtf8(selvaro::settings::SupportAddress)); }

// Each part is set on its own, so that QUrl encodes it for its place and
// nothing in a value can add a part of its own.
QUrl TForm1::homeAddress(const QString &webHost)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    const qsizetype colon = webHost.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0) {
        url.setHost(webHost.left(colon));
        url.setPort(webHost.mid(colon + 1).toInt());
    } else {
        url.setHost(webHost);
    }
    url.setPath(QStringLiteral("/Programme/Physik"));
    return url;
}

QUrl TForm1::mailAddress(const QString &supportAddress)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(supportAddress, QUrl::DecodedMode);
    // The subject is the maker's, the same in every language.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Programm: Animation der Selvaro"));
    query.addQueryItem(QStringLiteral("body"), QStringLiteral(" "));
    url.setQuery(query);
    return url;
}

void TForm1::FormCreate(QObject *Sender) { MMneuClick(Sender); }

QString TForm1::frameName() const { return ItemIndex() == selvaro::FrameSonne ? tr("Sonne") : tr("Erde"); }

// For screen readers: what the picture shows, in words.
void TForm1::describeClientArea()
{
    const QString frame = frameName();
    const QString state = TimerAnimation->isActive() ? tr("läuft") : tr("angehalten");
    ClientArea->setAccessibleDescription(tr("Bezugssystem %1, Animation %2").arg(frame, state));
}

void TForm1::catchUp() { TimerAnimation->deliverDue(); }

void TForm1::MMneuClick(QObject *)
{
    catchUp();
    scene_.MMneuClick(ClientWidth(), ClientHeight(), StatusBar->height(), ItemIndex());
    showFrame();
    ClientArea->sceneReset();
    emit reset();
}

void TForm1::clearTrails()
{
    catchUp();
    scene_.clearTrails();
    ClientArea->sceneReset();
    emit trailsCleared();
}

void TForm1::RGBezugssystemClick(QObject *)
{
    catchUp();
    scene_.RGBezugssystemClick(ClientWidth(), ClientHeight(), StatusBar->height(), ItemIndex());
    showFrame();
    ClientArea->sceneLaidOut();
    emit laidOut();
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
    scene_.TimerAnimationTimer();
    if (!inWake_)
        ClientArea->sceneStepped();
    emit stepped();
}

void TForm1::ScrollBarGeschwChange(QObject *)
{
    catchUp();
    TimerAnimation->setInterval(1001 - ScrollBarGeschw->value());
}

void TForm1::ButtonAnimStartClick(QObject *)
{
    catchUp();
    ButtonAnimStart->setEnabled(false);
    ButtonAnimStop->setEnabled(true);
    TimerAnimation->setEnabled(true);
    describeClientArea();
}

void TForm1::ButtonAnimStopClick(QObject *)
{
    catchUp();
    TimerAnimation->setEnabled(false);
    ButtonAnimStop->setEnabled(false);
    ButtonAnimStart->setEnabled(true);
    describeClientArea();
}

void TForm1::MMhomeClick(QObject *) { desktopOpener_.open(homeAddress()); }

void TForm1::eMailanAutor1Click(QObject *) { desktopOpener_.open(mailAddress()); }

void TForm1::showTimerError()
{
    describeClientArea();
    QMessageBox::critical(this, QApplication::applicationDisplayName(), tr("Nicht genügend Timer verfügbar."));
}
