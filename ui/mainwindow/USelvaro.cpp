// SPDX-License-Identifier: GPL-3.0-or-later
#include "USelvaro.h"

#include "Accelerators.h"
#include "Color.h"
#include "FormStyle.h"
#include "KeysWindow.h"
#include "LessonDisplay.h"
#include "LessonMenu.h"
#include "PathWindow.h"
#include "PictureExport.h"
#include "Settings.h"

#include <QAbstractButton>
#include <QActionEvent>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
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
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <utility>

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
    MMBild = new QMenu(tr("Bild"), this);
    MMBild->setObjectName(QStringLiteral("MMBild"));
    MainMenu1->addMenu(MMBild);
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
    MMBild->addActions(PictureExporter->menu()->actions());
    connectLesson();
    FormCreate(this);
}

// The style is the application's: a window gone in the board mode leaves
// it as it found it.
TForm1::~TForm1()
{
    if (boardFactor_ != 1.0)
        if (auto *style = qobject_cast<FormStyle *>(QApplication::style()))
            style->setScale(1.0);
}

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
    selvaro::markAccelerators(MMUnterricht->MMtafelmodus->actions());
    selvaro::markAccelerators(MMUnterricht->MMfarben->actions());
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
int TForm1::ClientWidth() const { return int(ClientScroll->viewport()->width() / ClientArea->scale()); }

int TForm1::ClientHeight() const { return int(ClientScroll->viewport()->height() / ClientArea->scale()); }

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
    laidOutFor(ClientWidth(), ClientHeight(), StatusBar->height());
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
    laidOutFor(ClientWidth(), ClientHeight(), StatusBar->height());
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

void TForm1::stopHere()
{
    stoppingHere_ = true;
    pressHandingOverFocus(ButtonAnimStop, ButtonAnimStart, &TForm1::ButtonAnimStopClick);
    stoppingHere_ = false;
}

void TForm1::TimerAnimationTimer(QObject *)
{
    if (stoppingHere_)
        return;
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

// The menu "Unterricht" holds the actions; what each one does belongs to
// the form, the view or the lesson's display, connected here.
void TForm1::connectLesson()
{
    LessonMenu *m = MMUnterricht;
    LessonDisplay::Window window;
    window.view = ClientArea;
    window.statusBar = StatusBar;
    window.start = ButtonAnimStart;
    window.catchUp = [this] { catchUp(); };
    window.stopHere = [this] { stopHere(); };
    window.interval = [this] { return TimerAnimation->Interval(); };
    window.clientSize = [this] { return QSize(ClientWidth(), ClientHeight()); };
    lessonDisplay_ = new LessonDisplay(scene_, m, std::move(window), this);
    connect(this, &TForm1::stepped, lessonDisplay_, &LessonDisplay::sceneStepped);
    connect(this, &TForm1::reset, lessonDisplay_, &LessonDisplay::sceneReset);
    connect(this, &TForm1::laidOut, lessonDisplay_, &LessonDisplay::sceneLaidOut);
    connect(this, &TForm1::trailsCleared, lessonDisplay_, &LessonDisplay::trailsCleared);
    connect(ScrollBarGeschw, &QScrollBar::valueChanged, lessonDisplay_, &LessonDisplay::speedChanged);
    connect(CBMondspur, &QCheckBox::toggled, lessonDisplay_, &LessonDisplay::moonTrailToggled);
    connect(lessonDisplay_, &LessonDisplay::pathWindowWanted, this, &TForm1::openPathWindow);
    connect(m->MMstartStop, &QAction::triggered, this, &TForm1::startStop);
    connect(m->MMeinSchritt, &QAction::triggered, this, &TForm1::singleStep);
    connect(m->MMvollbild, &QAction::toggled, this, &TForm1::setFullScreen);
    connect(m->MMspurenLoeschen, &QAction::triggered, this, &TForm1::clearTrails);
    connect(m->MMgroesser, &QAction::triggered, ClientArea, [this] { ClientArea->zoomBy(1); });
    connect(m->MMkleiner, &QAction::triggered, ClientArea, [this] { ClientArea->zoomBy(-1); });
    connect(m->MMoriginalgroesse, &QAction::triggered, ClientArea, [this] {
        ClientArea->setZoom(1.0);
        ClientArea->setPan(QPoint());
    });
    connect(ClientArea, &SceneView::zoomChanged, m, [m](qreal zoom) {
        m->MMgroesser->setEnabled(zoom < SceneView::zooms().constLast());
        m->MMkleiner->setEnabled(zoom > SceneView::zooms().constFirst());
    });
    connect(m->MMmondbahn, &QAction::triggered, this, &TForm1::openPathWindow);
    connect(m->MMtasten, &QAction::triggered, this, &TForm1::openKeysWindow);
    connect(m->MMbeschriftung, &QAction::toggled, ClientArea, &SceneView::setLabelsShown);
    connect(m->boardFactors, &QActionGroup::triggered, this,
            [this](QAction *a) { setBoardFactor(a->data().toReal()); });
    connect(m->colourSchemes, &QActionGroup::triggered, ClientArea,
            [this](QAction *a) { ClientArea->setColourScheme(selvaro::ColourScheme(a->data().toInt())); });

    leaveFullScreen_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    leaveFullScreen_->setEnabled(false);
    connect(leaveFullScreen_, &QShortcut::activated, this, [m] { m->MMvollbild->setChecked(false); });

    // One step is there exactly while Start is: stopped, and not while a
    // refused timer leaves the buttons as a start does.
    ButtonAnimStart->installEventFilter(this);
    m->MMeinSchritt->setEnabled(ButtonAnimStart->isEnabled());
}

// Exactly what the enabled button does, with the focus left where it is
// (unless it was on that button, which hands it to its partner as ever).
void TForm1::startStop()
{
    if (ButtonAnimStart->isEnabled())
        ButtonAnimStart->click();
    else if (ButtonAnimStop->isEnabled())
        ButtonAnimStop->click();
}

void TForm1::singleStep()
{
    if (ButtonAnimStart->isEnabled())
        TimerAnimationTimer(TimerAnimation);
}

void TForm1::setFullScreen(bool on)
{
    if (on != isFullScreen()) {
        if (on) {
            zoomBeforeFullScreen_ = ClientArea->zoom();
            panBeforeFullScreen_ = ClientArea->pan();
        }
        setWindowState(windowState() ^ Qt::WindowFullScreen);
        if (!on) {
            ClientArea->setZoom(zoomBeforeFullScreen_);
            ClientArea->setPan(panBeforeFullScreen_);
        }
    }
    leaveFullScreen_->setEnabled(on);
}

// The part the scene was laid out for: its middle is the picture's centre,
// which stays in the middle of the window wherever the window is larger.
void TForm1::laidOutFor(int width, int height, int statusBar)
{
    laidOutInFullScreen_ = isFullScreen();
    ClientArea->setPictureCentre(QPointF(width / 2.0, (height - statusBar) / 2.0));
    updateCentring();
}

void TForm1::updateCentring() { ClientArea->setCentred(isFullScreen() || laidOutInFullScreen_); }

void TForm1::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        MMUnterricht->MMvollbild->setChecked(isFullScreen());
        updateCentring();
        if (!windowFitsBoard_ && !isFullScreen() && !isMaximized())
            QTimer::singleShot(0, this, &TForm1::fitWindowToBoard);
    }
}

// The inset and the arrow keep to the part of the scene in view.
void TForm1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (lessonDisplay_)
        lessonDisplay_->updateLesson();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    // The lesson's windows belong to the main window: they go with it.
    if (event->isAccepted()) {
        if (path_)
            path_->close();
        if (keys_)
            keys_->close();
    }
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ButtonAnimStart && event->type() == QEvent::EnabledChange)
        MMUnterricht->MMeinSchritt->setEnabled(ButtonAnimStart->isEnabled());
    return QMainWindow::eventFilter(watched, event);
}

namespace {

// One window of the kind at a time, made when first asked for and brought to
// the front after that; closed, it is gone.
template<typename Window>
void showOnce(QPointer<Window> &window, QWidget *owner)
{
    if (!window) {
        window = new Window(owner);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

void TForm1::openPathWindow()
{
    showOnce(path_, this);
    // F1 lists the keys while this window is the active one, too; a widget
    // holds an action once, however often it is added.
    path_->addAction(MMUnterricht->MMtasten);
}

void TForm1::openKeysWindow() { showOnce(keys_, this); }

PathWindow *TForm1::pathWindow() const { return path_; }

KeysWindow *TForm1::keysWindow() const { return keys_; }

namespace {

QFont scaled(QFont font, qreal factor)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(int(std::lround(font.pixelSize() * factor)));
    else
        font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

// The panels' controls in the board mode, before the factor: as designed,
// but every control a finger presses at least 22 pixels high, so 44 at 2x,
// the size of a touch target; the controls below and their box move down.
const QHash<QString, QRect> &boardGeometries()
{
    static const QHash<QString, QRect> rects{
        // Fonts round up at 1.5x: the speed's caption takes the box's width.
        {QStringLiteral("LabelGeschw"), QRect(8, 57, 104, 16)},
        {QStringLiteral("ScrollBarGeschw"), QRect(8, 75, 104, 22)},
        {QStringLiteral("CBErdspur"), QRect(8, 100, 104, 22)},
        {QStringLiteral("CBMondspur"), QRect(8, 124, 104, 22)},
        {QStringLiteral("GBAnimation"), QRect(15, 120, 120, 152)},
    };
    return rects;
}

} // namespace

// Qt has no public call that scales a running window, so the board mode
// scales what makes its size by hand: the fonts (the window's, the small
// controls', the menus'), the panels' places, the status bar, the style's
// lengths, and the picture, which the view draws at the pixel ratio times
// the factor, so that it stays crisp.
void TForm1::setBoardFactor(qreal factor)
{
    if (factor == boardFactor_)
        return;
    catchUp();
    const bool windowed = !isFullScreen() && !isMaximized();
    if (boardFactor_ == 1.0)
        geometryBeforeBoard_ = windowed ? geometry() : normalGeometry();
    boardFactor_ = factor;
    if (auto *style = qobject_cast<FormStyle *>(QApplication::style()))
        style->setScale(factor);
    scaleControls(factor);
    ClientArea->setBoardFactor(factor);
    if (QAction *a = MMUnterricht->boardFactorAction(factor))
        a->setChecked(true);
    // Chosen in full screen, the window takes its size when it leaves it.
    windowFitsBoard_ = windowed;
    if (windowed)
        fitWindowToBoard();
}

// The window as designed at the factor, as far as the screen lets it; at 1,
// where it was before the board mode.
void TForm1::fitWindowToBoard()
{
    windowFitsBoard_ = true;
    if (boardFactor_ == 1.0) {
        setGeometry(geometryBeforeBoard_);
        return;
    }
    fitClientArea(int(DesignClientWidth * boardFactor_), int(DesignClientHeight * boardFactor_));
    if (!isVisible()) {
        fitToScreen();
        return;
    }
    // On the screen, the frame is the window manager's own.
    const QRect available = screen()->availableGeometry();
    const QSize frame = frameGeometry().size() - size();
    resize(size().boundedTo(available.size() - frame));
    move(std::clamp(pos().x(), available.left(), std::max(available.left(), available.right() - width())),
         std::clamp(pos().y(), available.top(), std::max(available.top(), available.bottom() - height())));
}

void TForm1::scaleControls(qreal factor)
{
    QList<QWidget *> fonts{this, LabelGeschw, CBMondspur, CBErdspur};
    for (QMenu *menu : findChildren<QMenu *>())
        fonts << menu;
    for (QWidget *w : fonts) {
        if (!designFonts_.contains(w))
            designFonts_.insert(w, w->font());
        QFont font = scaled(designFonts_.value(w), factor);
        if (w != this)
            font.setResolveMask(QFont::AllPropertiesResolved);
        w->setFont(font);
    }
    const QList<QWidget *> placed{RGBezugssystem,  RGBezugssystemErde, RGBezugssystemSonne, GBAnimation, LabelGeschw,
                                  ButtonAnimStart, ButtonAnimStop,     ScrollBarGeschw,     CBMondspur,  CBErdspur};
    for (QWidget *w : placed) {
        if (!designGeometries_.contains(w))
            designGeometries_.insert(w, w->geometry());
        const QRect design = factor == 1.0 ? designGeometries_.value(w)
                                           : boardGeometries().value(w->objectName(), designGeometries_.value(w));
        w->setGeometry(QRectF(QPointF(design.topLeft()) * factor, QSizeF(design.size()) * factor).toRect());
    }
    if (!designGeometries_.contains(StatusBar))
        designGeometries_.insert(StatusBar, StatusBar->geometry());
    StatusBar->resize(StatusBar->width(), int(std::lround(designGeometries_.value(StatusBar).height() * factor)));
    for (QWidget *w : findChildren<QWidget *>())
        w->updateGeometry();
    ClientArea->layout()->invalidate();
    ClientArea->layout()->activate();
}
