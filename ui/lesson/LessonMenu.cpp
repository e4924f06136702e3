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
#include <QFont>
#include <QKeySequence>
#include <QLabel>
#include <QRegularExpression>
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
    // Why the Moon has phases. Last, so that the items above keep the keys
    // they always had.
    addSeparator();
    item(MMtagNacht, "MMtagNacht", tr("Tag- und Nachtseite"), QKeySequence())->setCheckable(true);
    item(MMblick, "MMblick", tr("Blick von der Erde"), QKeySequence())->setCheckable(true);
    item(MMbisVollmond, "MMbisVollmond", tr("bis zum nächsten Vollmond"), QKeySequence());
    item(MMbisNeumond, "MMbisNeumond", tr("bis zum nächsten Neumond"), QKeySequence());
    item(MMbisHalbmond, "MMbisHalbmond", tr("bis zum nächsten Halbmond"), QKeySequence());

    connect(MMstartStop, &QAction::triggered, this, &LessonMenu::startStop);
    connect(MMeinSchritt, &QAction::triggered, this, &LessonMenu::singleStep);
    connect(MMvollbild, &QAction::toggled, this, &LessonMenu::setFullScreen);
    connect(MMzaehler, &QAction::toggled, this, &LessonMenu::showCounter);
    connect(MMzaehler, &QAction::toggled, this, &LessonMenu::showLoopNote);
    connect(MMspurenLoeschen, &QAction::triggered, form_, &TForm1::clearTrails);
    connect(MMphasen, &QAction::toggled, this, &LessonMenu::showPhases);
    connect(MMgroesser, &QAction::triggered, this, [this] { zoomBy(1); });
    connect(MMkleiner, &QAction::triggered, this, [this] { zoomBy(-1); });
    connect(MMoriginalgroesse, &QAction::triggered, this, [this] { setZoom(1.0); });
    connect(MMmondbahn, &QAction::triggered, this, &LessonMenu::openPathWindow);
    connect(MMtasten, &QAction::triggered, this, &LessonMenu::openKeysWindow);
    const auto lessonToggled = [this] {
        // The steps due before the click are drawn as they were.
        form_->catchUp();
        updateLesson();
        form_->ClientArea->update();
        showLoopNote();
    };
    connect(MMtagNacht, &QAction::toggled, this, lessonToggled);
    connect(MMblick, &QAction::toggled, this, lessonToggled);
    connect(MMbisVollmond, &QAction::triggered, this, [this] { seek(selvaro::PhaseTarget::Vollmond); });
    connect(MMbisNeumond, &QAction::triggered, this, [this] { seek(selvaro::PhaseTarget::Neumond); });
    connect(MMbisHalbmond, &QAction::triggered, this, [this] { seek(selvaro::PhaseTarget::Halbmond); });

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
        updateLesson();
        if (target_ && target_->stepped(form_->scene())) {
            target_.reset();
            form_->stopHere();
        }
        if (MMphasen->isChecked()) {
            const QRectF area = marks_.stepped(form_->scene());
            if (!area.isEmpty())
                form_->ClientArea->overlayChanged(area.toAlignedRect());
        }
    });
    // The angles start afresh: the way to the phase is counted from there.
    const auto restarted = [this] {
        if (target_)
            target_.emplace(target_->goal(), form_->scene());
        updateLesson();
        showLoopNote();
    };
    connect(form_, &TForm1::reset, this, [this, counterChanged, restarted] {
        counterChanged();
        marks_.clear();
        marks_.start(form_->scene());
        restarted();
    });
    // A frame switch leaves the marks made, as it leaves the trails.
    connect(form_, &TForm1::laidOut, this, [this, counterChanged, restarted] {
        marks_.start(form_->scene());
        // The laps round the Earth are counted in frame "Erde" only.
        counterChanged();
        restarted();
    });
    connect(form_, &TForm1::trailsCleared, this, [this] {
        marks_.clear();
        if (MMphasen->isChecked())
            form_->ClientArea->update();
        showLoopNote();
    });
    connect(form_->ScrollBarGeschw, &QScrollBar::valueChanged, this, counterChanged);
    connect(form_->CBMondspur, &QCheckBox::toggled, this, [this] {
        showLoopNote();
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
    updateLesson();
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

namespace {

// The lesson's lines in the window's Arial, narrower than many a desktop's
// font: with the Moon's two months the counter needs the room. An empty
// status bar looks the same in any font.
void useLessonFont(QStatusBar *bar)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    if (bar->font() != font)
        bar->setFont(font);
}

} // namespace

void LessonMenu::showCounter()
{
    counterUpdate_.stop();
    if (MMzaehler->isChecked())
        useLessonFont(form_->StatusBar);
    if (MMzaehler->isChecked())
        form_->StatusBar->showMessage(counterText(steps(), form_->TimerAnimation->Interval(), form_->scene().Frame()));
    else
        form_->StatusBar->clearMessage();
}

// For a class: the days as days of the model, not as an animation's steps,
// and each of the two months named by what it counts. In frame "Erde", where
// the laps come beside the cycles, both months are named in a word each, so
// that the line fits the window's 792 pixels.
QString LessonMenu::counterText(std::uint64_t steps, int intervalMs, int frame)
{
    using selvaro::Counter;
    const Counter::Calendar c = Counter::calendar(steps);
    const QLocale locale = selvaro::programLocale();
    QString day = tr("Tag %1 (Modelltage, 360 im Jahr)").arg(locale.toString(c.days));
    if (c.years > 0) {
        const QString years = c.years == 1 ? tr("1 Jahr") : tr("%1 Jahre").arg(locale.toString(c.years));
        const QString rest = c.daysOfYear == 0 ? QString()
            : c.daysOfYear == 1                ? tr(" und 1 Tag")
                                               : tr(" und %1 Tage").arg(locale.toString(c.daysOfYear));
        day = tr("Tag %1 (Modelltage: %2%3)").arg(locale.toString(c.days), years, rest);
    }
    const bool laps = frame == selvaro::FrameErde;
    const QString cycles = laps
        ? (c.cycles == 1 ? tr("1 Mondphasen-Zyklus (synodisch: 30 Tage)")
                         : tr("%1 Mondphasen-Zyklen (synodisch: 30 Tage)").arg(locale.toString(c.cycles)))
        : (c.cycles == 1 ? tr("1 Mondphasen-Zyklus (synodischer Monat: 30 Tage)")
                         : tr("%1 Mondphasen-Zyklen (synodischer Monat: 30 Tage)").arg(locale.toString(c.cycles)));
    QString text = day + QStringLiteral(" · ") + cycles;
    if (laps) {
        const std::uint64_t n = Counter::laps(steps);
        const QString lapDays = locale.toString(Counter::StepsPerLap, 'f', 1);
        text += QStringLiteral(" · ")
            + (n == 1 ? tr("1 Umlauf (siderisch: %1 Tage)").arg(lapDays)
                      : tr("%1 Umläufe (siderisch: %2 Tage)").arg(locale.toString(n), lapDays));
    }
    return text + QStringLiteral(" · ") + speedText(intervalMs);
}

QString LessonMenu::speedText(int intervalMs)
{
    const QLocale locale = selvaro::programLocale();
    const selvaro::Counter::Rate rate = selvaro::Counter::rate(intervalMs);
    return rate.stepsPerSecond == 1
        ? tr("1 Tag pro Sekunde")
        : tr("%1 Tage pro Sekunde").arg(locale.toString(rate.stepsPerSecond, 'f', rate.decimals));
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

QRectF LessonMenu::insetRect() const
{
    // The bottom left corner, below the panels and clear of the orbits.
    const QSizeF size(170, 128);
    return QRectF(QPointF(10, form_->ClientHeight() - form_->StatusBar->height() - 10 - size.height()), size);
}

ScenePainter::Lesson LessonMenu::lesson() const
{
    ScenePainter::Lesson l;
    const selvaro::Scene &scene = form_->scene();
    const bool dayNight = MMtagNacht->isChecked(), inset = MMblick->isChecked();
    if (dayNight) {
        l.sunlight = selvaro::MoonPhase::sunDirection(scene);
        if (scene.Frame() == selvaro::FrameErde) {
            const selvaro::Body &erde = scene.Erde();
            l.arrow = true;
            l.arrowCentre = QPointF(erde.Left + erde.Width / 2.0, erde.Top + erde.Height / 2.0);
            l.arrowArea = QRectF(0, 0, form_->ClientWidth(), form_->ClientHeight() - form_->StatusBar->height());
            l.arrowClear = scene.AbstandMond() + scene.Mond().Width + 4;
            l.arrowLabel = tr("Licht von\nder Sonne");
        }
    }
    if (inset) {
        const double angle = selvaro::MoonPhase::angle(scene);
        const QLocale locale = selvaro::programLocale();
        l.inset = insetRect();
        l.phaseAngle = angle;
        l.insetTitle = tr("Blick von der Erde");
        l.insetText = PhaseMarks::name(selvaro::MoonPhase::name(angle)) + u'\n'
            + tr("%1 % beleuchtet").arg(locale.toString(qRound(selvaro::MoonPhase::litFraction(angle) * 100)));
    }
    if (dayNight || inset) {
        const double sun = double(scene.Sonne().Width) / std::max(scene.Erde().Width, 1);
        l.scaleNote = tr("Nicht maßstäblich: Die Sonne ist hier %1-mal so groß wie die Erde, in Wirklichkeit "
                         "109-mal; auch die Abstände stimmen nicht.")
                          .arg(selvaro::programLocale().toString(sun, 'g', 3));
    }
    return l;
}

void LessonMenu::updateLesson()
{
    SceneView *view = form_->ClientArea;
    const ScenePainter::Lesson before = view->painter().lesson();
    const QRectF arrowBefore = view->painter().arrowRect();
    const ScenePainter::Lesson now = lesson();
    if (now == before)
        return;
    view->setLesson(now);
    QRectF changed = before.inset | now.inset | arrowBefore | view->painter().arrowRect();
    // The resting Earth turns its lit half a degree a step.
    if (before.sunlight != now.sunlight)
        for (const selvaro::Body *b : {&form_->scene().Erde(), &form_->scene().Mond()})
            changed |= QRectF(SceneView::rectOf(*b));
    if (!changed.isEmpty())
        view->overlayChanged(changed.toAlignedRect().adjusted(-1, -1, 1, 1));
}

std::optional<selvaro::PhaseTarget::Goal> LessonMenu::seeking() const
{
    return target_ ? std::optional(target_->goal()) : std::nullopt;
}

// At the speed set, as Start runs it; the step that reaches the phase stops
// it, as Stop does.
void LessonMenu::seek(selvaro::PhaseTarget::Goal goal)
{
    form_->catchUp();
    target_.emplace(goal, form_->scene());
    if (form_->ButtonAnimStart->isEnabled())
        form_->ButtonAnimStart->click();
}

QString LessonMenu::loopNoteText(bool beside)
{
    const auto link = [](const QString &text) { return QStringLiteral("<a href=\"#\">%1</a>").arg(text); };
    return beside ? link(tr("Warum Schleifen?"))
                  : tr("Die Schleifen kommen nur vom viel zu großen Mondabstand: %1")
                        .arg(link(tr("„Mondbahn bei jedem Abstand …“")));
}

// In frame "Sonne" the Moon's trail draws loops that the real Moon does not
// make: while the lesson's pictures are on, the status bar says where they
// come from, and leads to the window that shows it.
void LessonMenu::showLoopNote()
{
    const selvaro::Scene &scene = form_->scene();
    const bool trails = form_->CBMondspur->isChecked() || scene.MondSpurGemacht() > 0;
    const bool on = (MMtagNacht->isChecked() || MMblick->isChecked()) && scene.Frame() == selvaro::FrameSonne && trails;
    if (on && !loopNote_) {
        useLessonFont(form_->StatusBar);
        loopNote_ = new QLabel(form_->StatusBar);
        loopNote_->setObjectName(QStringLiteral("LoopNote"));
        loopNote_->setTextFormat(Qt::RichText);
        connect(loopNote_, &QLabel::linkActivated, this, &LessonMenu::openPathWindow);
        form_->StatusBar->addPermanentWidget(loopNote_);
    }
    if (!loopNote_)
        return;
    // Beside the counter, in few words: the whole sentence is its hint.
    const bool beside = MMzaehler->isChecked();
    loopNote_->setText(loopNoteText(beside));
    loopNote_->setToolTip(beside ? QString(loopNoteText(false)).remove(QRegularExpression(QStringLiteral("<[^>]*>")))
                                 : QString());
    loopNote_->setVisible(on);
}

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
    if (watched == form_->ButtonAnimStart && event->type() == QEvent::EnabledChange) {
        MMeinSchritt->setEnabled(form_->ButtonAnimStart->isEnabled());
        // Stopped on the way, the animation forgets where it was going.
        if (form_->ButtonAnimStart->isEnabled())
            target_.reset();
    }
    if (watched == form_) {
        if (event->type() == QEvent::Close) {
            // The lesson's windows belong to the main window: they go with it.
            if (path_)
                path_->close();
            if (keys_)
                keys_->close();
        } else if (event->type() == QEvent::WindowStateChange) {
            MMvollbild->setChecked(form_->isFullScreen());
        } else if (event->type() == QEvent::Resize) {
            updateLesson();
        }
    }
    return QMenu::eventFilter(watched, event);
}
