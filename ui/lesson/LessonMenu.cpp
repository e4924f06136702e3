// SPDX-License-Identifier: GPL-3.0-or-later
#include "LessonMenu.h"

#include "Counter.h"
#include "KeysWindow.h"
#include "PathWindow.h"
#include "Translations.h"
#include "USelvaro.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QStatusBar>

#include <algorithm>

LessonMenu::LessonMenu(TForm1 *form) : QMenu(tr("Unterricht"), form), form_(form)
{
    setObjectName(QStringLiteral("MMUnterricht"));
    const auto item = [this](QAction *&action, const char *name, const QString &caption, const QKeySequence &key) {
        action = addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        return action;
    };
    item(MMstartStop, "MMstartStop", tr("Start/Stop"), QKeySequence(Qt::Key_F5));
    item(MMeinSchritt, "MMeinSchritt", tr("Ein Schritt"), QKeySequence(Qt::Key_Period));
    item(MMvollbild, "MMvollbild", tr("Vollbild"), QKeySequence(Qt::Key_F11))->setCheckable(true);
    item(MMzaehler, "MMzaehler", tr("Zähler und Tempo in der Statusleiste"), QKeySequence())->setCheckable(true);
    item(MMspurenLoeschen, "MMspurenLoeschen", tr("Spuren löschen"), QKeySequence());
    item(MMphasen, "MMphasen", tr("Mondphasen auf der Mond-Spur"), QKeySequence())->setCheckable(true);
    addSeparator();
    item(MMgroesser, "MMgroesser", tr("Bild vergrößern"), QKeySequence(Qt::CTRL | Qt::Key_Plus));
    // Ctrl+= too: on many keyboards + is Shift+=.
    MMgroesser->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    item(MMkleiner, "MMkleiner", tr("Bild verkleinern"), QKeySequence(Qt::CTRL | Qt::Key_Minus));
    item(MMoriginalgroesse, "MMoriginalgroesse", tr("Bild in Originalgröße"), QKeySequence(Qt::CTRL | Qt::Key_0));
    addSeparator();
    item(MMmondbahn, "MMmondbahn", tr("Mondbahn bei jedem Abstand …"), QKeySequence());
    addSeparator();
    item(MMtasten, "MMtasten", tr("Tasten …"), QKeySequence(Qt::Key_F1));

    connect(MMstartStop, &QAction::triggered, this, &LessonMenu::startStop);
    connect(MMeinSchritt, &QAction::triggered, this, &LessonMenu::singleStep);
    connect(MMvollbild, &QAction::toggled, this, &LessonMenu::setFullScreen);
    connect(MMzaehler, &QAction::toggled, this, &LessonMenu::showCounter);
    connect(MMspurenLoeschen, &QAction::triggered, form_, &TForm1::clearTrails);
    connect(MMphasen, &QAction::toggled, this, &LessonMenu::showPhases);
    connect(MMgroesser, &QAction::triggered, this, [this] { zoomBy(1); });
    connect(MMkleiner, &QAction::triggered, this, [this] { zoomBy(-1); });
    connect(MMoriginalgroesse, &QAction::triggered, this, [this] { setZoom(1.0); });
    connect(MMmondbahn, &QAction::triggered, this, &LessonMenu::openPathWindow);
    connect(MMtasten, &QAction::triggered, this, &LessonMenu::openKeysWindow);

    leaveFullScreen_ = new QShortcut(QKeySequence(Qt::Key_Escape), form_);
    leaveFullScreen_->setEnabled(false);
    connect(leaveFullScreen_, &QShortcut::activated, this, [this] { MMvollbild->setChecked(false); });

    counterUpdate_.setSingleShot(true);
    connect(&counterUpdate_, &QTimer::timeout, this, &LessonMenu::showCounter);
    const auto counterChanged = [this] {
        if (MMzaehler->isChecked() && !counterUpdate_.isActive())
            counterUpdate_.start(0);
    };
    // The step's marks follow the frame and the Moon's trail that the step
    // had: a click makes the steps due before it first, with the controls
    // already changed.
    connect(form_, &TForm1::stepped, this, [this, counterChanged] {
        counterChanged();
        if (MMphasen->isChecked()) {
            const QRectF area = marks_.stepped(form_->scene());
            if (!area.isEmpty())
                form_->ClientArea->overlayChanged(area.toAlignedRect());
        }
    });
    connect(form_, &TForm1::reset, this, [this, counterChanged] {
        counterChanged();
        marks_.clear();
        marks_.start(form_->scene());
    });
    // A frame switch leaves the marks made, as it leaves the trails.
    connect(form_, &TForm1::laidOut, this, [this] { marks_.start(form_->scene()); });
    connect(form_, &TForm1::trailsCleared, this, [this] {
        marks_.clear();
        if (MMphasen->isChecked())
            form_->ClientArea->update();
    });
    connect(form_->ScrollBarGeschw, &QScrollBar::valueChanged, this, counterChanged);
    connect(form_->CBMondspur, &QCheckBox::toggled, this, [this] {
        if (!MMphasen->isChecked())
            return;
        // The legend with its note is larger than the one without.
        const QPointF topRight(form_->ClientWidth() - 10, 10);
        const QRectF both = PhaseMarks::legendRect(topRight, trailOffNote()) | PhaseMarks::legendRect(topRight);
        form_->ClientArea->overlayChanged(both.toAlignedRect());
    });

    form_->installEventFilter(this);
    // One step is there exactly while Start is: stopped, and not while a
    // refused timer leaves the buttons as a start does.
    form_->ButtonAnimStart->installEventFilter(this);
    MMeinSchritt->setEnabled(form_->ButtonAnimStart->isEnabled());
}

// Exactly what the enabled button does, with the focus left where it is
// (unless it was on that button, which hands it to its partner as ever).
void LessonMenu::startStop()
{
    if (form_->ButtonAnimStart->isEnabled())
        form_->ButtonAnimStart->click();
    else if (form_->ButtonAnimStop->isEnabled())
        form_->ButtonAnimStop->click();
}

const QList<qreal> &LessonMenu::zooms()
{
    // Quarters and halves, so that a zoomed pixel edge falls on a device
    // pixel's as often as it can.
    static const QList<qreal> steps{0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 2.5, 3.0, 4.0};
    return steps;
}

void LessonMenu::zoomBy(int steps)
{
    const QList<qreal> &all = zooms();
    const qreal now = form_->ClientArea->zoom();
    qsizetype at = 0;
    while (at + 1 < all.size() && all[at + 1] <= now)
        ++at;
    setZoom(all[std::clamp<qsizetype>(at + steps, 0, all.size() - 1)]);
}

void LessonMenu::setZoom(qreal zoom)
{
    form_->ClientArea->setZoom(zoom);
    MMgroesser->setEnabled(zoom < zooms().constLast());
    MMkleiner->setEnabled(zoom > zooms().constFirst());
}

void LessonMenu::singleStep()
{
    if (form_->ButtonAnimStart->isEnabled())
        form_->TimerAnimationTimer(form_->TimerAnimation);
}

void LessonMenu::setFullScreen(bool on)
{
    if (on != form_->isFullScreen())
        form_->setWindowState(form_->windowState() ^ Qt::WindowFullScreen);
    leaveFullScreen_->setEnabled(on);
}

void LessonMenu::showCounter()
{
    counterUpdate_.stop();
    if (MMzaehler->isChecked())
        form_->StatusBar->showMessage(counterText(steps(), form_->TimerAnimation->Interval()));
    else
        form_->StatusBar->clearMessage();
}

namespace {

QString days(std::uint64_t n)
{
    return n == 1 ? LessonMenu::tr("1 Tag") : LessonMenu::tr("%1 Tage").arg(selvaro::programLocale().toString(n));
}

} // namespace

QString LessonMenu::counterText(std::uint64_t steps, int intervalMs)
{
    const selvaro::Counter::Calendar c = selvaro::Counter::calendar(steps);
    const QLocale locale = selvaro::programLocale();
    const QString yearText = c.years == 1 ? tr("1 Jahr") : tr("%1 Jahre").arg(locale.toString(c.years));
    const QString cycleText = c.cycles == 1 ? tr("1 Mondzyklus") : tr("%1 Mondzyklen").arg(locale.toString(c.cycles));
    return tr("%1 seit „neu“: %2 und %3, %4 · %5")
        .arg(days(c.days), yearText, days(c.daysOfYear), cycleText, speedText(intervalMs));
}

QString LessonMenu::speedText(int intervalMs)
{
    const QLocale locale = selvaro::programLocale();
    const selvaro::Counter::Rate rate = selvaro::Counter::rate(intervalMs);
    const QString perSecond = rate.stepsPerSecond == 1
        ? tr("1 Schritt/s")
        : tr("%1 Schritte/s").arg(locale.toString(rate.stepsPerSecond, 'f', rate.decimals));
    return tr("%1 (1 Schritt je %2 ms)").arg(perSecond, locale.toString(intervalMs));
}

void LessonMenu::showPhases(bool on)
{
    // The steps due before the click are made as they were, with or without.
    form_->catchUp();
    marks_.clear();
    marks_.start(form_->scene());
    if (on) {
        const auto live = [this](QPainter &p, const QRegion &region, qreal dpr) {
            marks_.paint(p, legendRect(), legendNote(), region, dpr);
        };
        // A picture taken away keeps the marks and the legend as they are
        // when it is taken.
        const auto copy = [this]() -> SceneView::Overlay {
            return [marks = marks_, legend = legendRect(), note = legendNote()](
                       QPainter &p, const QRegion &region, qreal dpr) { marks.paint(p, legend, note, region, dpr); };
        };
        form_->ClientArea->setOverlay(live, copy);
    } else {
        form_->ClientArea->setOverlay({}, {});
    }
}

std::uint64_t LessonMenu::steps() const { return form_->scene().Schritte(); }

QRectF LessonMenu::legendRect() const
{
    return PhaseMarks::legendRect(QPointF(form_->ClientWidth() - 10, 10), legendNote());
}

// The marks follow the Moon's trail: without it the legend alone would show,
// with no word of why nothing is marked.
QString LessonMenu::legendNote() const { return form_->CBMondspur->isChecked() ? QString() : trailOffNote(); }

QString LessonMenu::trailOffNote() { return tr("keine Marken:\n„Mond-Spur“ ist aus"); }

PathWindow *LessonMenu::pathWindow() const { return path_; }

KeysWindow *LessonMenu::keysWindow() const { return keys_; }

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

void LessonMenu::openPathWindow()
{
    showOnce(path_, form_);
    // F1 lists the keys while this window is the active one, too; a widget
    // holds an action once, however often it is added.
    path_->addAction(MMtasten);
}

void LessonMenu::openKeysWindow() { showOnce(keys_, form_); }

bool LessonMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == form_->ButtonAnimStart && event->type() == QEvent::EnabledChange)
        MMeinSchritt->setEnabled(form_->ButtonAnimStart->isEnabled());
    if (watched == form_) {
        if (event->type() == QEvent::Close) {
            // The lesson's windows belong to the main window: they go with it.
            if (path_)
                path_->close();
            if (keys_)
                keys_->close();
        } else if (event->type() == QEvent::WindowStateChange) {
            MMvollbild->setChecked(form_->isFullScreen());
        }
    }
    return QMenu::eventFilter(watched, event);
}
