// SPDX-License-Identifier: GPL-3.0-or-later
#include "LessonDisplay.h"

#include "Counter.h"
#include "LessonMenu.h"
#include "Scene.h"
#include "SceneView.h"
#include "Translations.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QRegularExpression>
#include <QStatusBar>

#include <algorithm>
#include <utility>

LessonDisplay::LessonDisplay(const selvaro::Scene &scene, const LessonMenu *menu, Window window, QObject *parent)
    : QObject(parent),
      scene_(scene),
      menu_(menu),
      window_(std::move(window))
{
    connect(menu_->MMzaehler, &QAction::toggled, this, &LessonDisplay::showCounter);
    connect(menu_->MMzaehler, &QAction::toggled, this, &LessonDisplay::showLoopNote);
    connect(menu_->MMphasen, &QAction::toggled, this, &LessonDisplay::showPhases);
    const auto lessonToggled = [this] {
        // The steps due before the click are drawn as they were.
        window_.catchUp();
        updateLesson();
        window_.view->update();
        showLoopNote();
    };
    connect(menu_->MMtagNacht, &QAction::toggled, this, lessonToggled);
    connect(menu_->MMblick, &QAction::toggled, this, lessonToggled);
    connect(menu_->MMbisVollmond, &QAction::triggered, this, [this] { seek(selvaro::PhaseTarget::Vollmond); });
    connect(menu_->MMbisNeumond, &QAction::triggered, this, [this] { seek(selvaro::PhaseTarget::Neumond); });
    connect(menu_->MMbisHalbmond, &QAction::triggered, this, [this] { seek(selvaro::PhaseTarget::Halbmond); });

    counterUpdate_.setSingleShot(true);
    connect(&counterUpdate_, &QTimer::timeout, this, &LessonDisplay::showCounter);
    // The zoom and the centring move the inset and the arrow, which keep to
    // the part of the scene in view; so does the window's size, which the
    // window tells.
    connect(window_.view, &SceneView::zoomChanged, this, &LessonDisplay::updateLesson);

    window_.start->installEventFilter(this);
}

void LessonDisplay::counterChanged()
{
    if (menu_->MMzaehler->isChecked() && !counterUpdate_.isActive())
        counterUpdate_.start(0);
}

// The step's marks follow the frame and the Moon's trail that the step had:
// a click makes the steps due before it first, with the controls already
// changed.
void LessonDisplay::sceneStepped()
{
    counterChanged();
    updateLesson();
    if (target_ && target_->stepped(scene_)) {
        target_.reset();
        window_.stopHere();
    }
    if (menu_->MMphasen->isChecked()) {
        const QRectF area = marks_.stepped(scene_);
        if (!area.isEmpty())
            window_.view->overlayChanged(area.toAlignedRect());
    }
}

void LessonDisplay::restarted()
{
    if (target_)
        target_.emplace(target_->goal(), scene_);
    updateLesson();
    showLoopNote();
}

void LessonDisplay::sceneReset()
{
    counterChanged();
    marks_.clear();
    marks_.start(scene_);
    restarted();
}

// A frame switch leaves the marks made, as it leaves the trails.
void LessonDisplay::sceneLaidOut()
{
    marks_.start(scene_);
    // The laps round the Earth are counted in frame "Erde" only.
    counterChanged();
    restarted();
}

void LessonDisplay::trailsCleared()
{
    marks_.clear();
    if (menu_->MMphasen->isChecked())
        window_.view->update();
    showLoopNote();
}

void LessonDisplay::speedChanged() { counterChanged(); }

void LessonDisplay::moonTrailToggled()
{
    showLoopNote();
    if (!menu_->MMphasen->isChecked())
        return;
    // The legend with its note is larger than the one without.
    const QRectF shown = shownScene();
    const QPointF topRight(shown.right() - 10, shown.top() + 10);
    const QRectF both = PhaseMarks::legendRect(topRight, trailOffNote()) | PhaseMarks::legendRect(topRight);
    window_.view->overlayChanged(both.toAlignedRect());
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

void LessonDisplay::showCounter()
{
    counterUpdate_.stop();
    if (menu_->MMzaehler->isChecked())
        useLessonFont(window_.statusBar);
    if (menu_->MMzaehler->isChecked())
        window_.statusBar->showMessage(counterText(steps(), window_.interval(), scene_.Frame()));
    else
        window_.statusBar->clearMessage();
}

// For a class: the days as days of the model, not as an animation's steps,
// and each of the two months named by what it counts. In frame "Erde", where
// the laps come beside the cycles, both months are named in a word each, so
// that the line fits the window's 792 pixels.
QString LessonDisplay::counterText(std::uint64_t steps, int intervalMs, int frame)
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

QString LessonDisplay::speedText(int intervalMs)
{
    const QLocale locale = selvaro::programLocale();
    const selvaro::Counter::Rate rate = selvaro::Counter::rate(intervalMs);
    return rate.stepsPerSecond == 1
        ? tr("1 Tag pro Sekunde")
        : tr("%1 Tage pro Sekunde").arg(locale.toString(rate.stepsPerSecond, 'f', rate.decimals));
}

void LessonDisplay::showPhases(bool on)
{
    // The steps due before the click are made as they were, with or without.
    window_.catchUp();
    marks_.clear();
    marks_.start(scene_);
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
        window_.view->setOverlay(live, copy);
    } else {
        window_.view->setOverlay({}, {});
    }
}

std::uint64_t LessonDisplay::steps() const { return scene_.Schritte(); }

QRectF LessonDisplay::shownScene() const
{
    if (!window_.view->centred())
        return QRectF(QPointF(0, 0), QSizeF(window_.clientSize()));
    return QRectF(window_.view->visibleScene());
}

// At the top right of what the window shows of the scene, wherever the
// picture is zoomed or centred to.
QRectF LessonDisplay::legendRect() const
{
    const QRectF shown = shownScene();
    return PhaseMarks::legendRect(QPointF(shown.right() - 10, shown.top() + 10), legendNote());
}

// The marks follow the Moon's trail: without it the legend alone would show,
// with no word of why nothing is marked.
QString LessonDisplay::legendNote() const { return scene_.MondSpur() ? QString() : trailOffNote(); }

QString LessonDisplay::trailOffNote() { return tr("keine Marken:\n„Mond-Spur“ ist aus"); }

QRectF LessonDisplay::insetRect() const
{
    // The bottom left corner, below the panels and clear of the orbits.
    const QRectF shown = shownScene();
    const QSizeF size(170, 128);
    return QRectF(QPointF(shown.left() + 10, shown.bottom() - window_.statusBar->height() - 10 - size.height()), size);
}

ScenePainter::Lesson LessonDisplay::lesson() const
{
    ScenePainter::Lesson l;
    const selvaro::Scene &scene = scene_;
    const bool dayNight = menu_->MMtagNacht->isChecked(), inset = menu_->MMblick->isChecked();
    if (dayNight) {
        l.sunlight = selvaro::MoonPhase::sunDirection(scene);
        if (scene.Frame() == selvaro::FrameErde) {
            const selvaro::Body &erde = scene.Erde();
            const QRectF shown = shownScene();
            l.arrow = true;
            l.arrowCentre = QPointF(erde.Left + erde.Width / 2.0, erde.Top + erde.Height / 2.0);
            l.arrowArea = shown.adjusted(0, 0, 0, -window_.statusBar->height());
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

void LessonDisplay::updateLesson()
{
    SceneView *view = window_.view;
    const ScenePainter::Lesson before = view->painter().lesson();
    const QRectF arrowBefore = view->painter().arrowRect();
    const ScenePainter::Lesson now = lesson();
    if (now == before)
        return;
    view->setLesson(now);
    QRectF changed = before.inset | now.inset | arrowBefore | view->painter().arrowRect();
    // The resting Earth turns its lit half a degree a step.
    if (before.sunlight != now.sunlight)
        for (const selvaro::Body *b : {&scene_.Erde(), &scene_.Mond()})
            changed |= QRectF(SceneView::rectOf(*b));
    if (!changed.isEmpty())
        view->overlayChanged(changed.toAlignedRect().adjusted(-1, -1, 1, 1));
}

std::optional<selvaro::PhaseTarget::Goal> LessonDisplay::seeking() const
{
    return target_ ? std::optional(target_->goal()) : std::nullopt;
}

// At the speed set, as Start runs it; the step that reaches the phase stops
// it, as Stop does.
void LessonDisplay::seek(selvaro::PhaseTarget::Goal goal)
{
    window_.catchUp();
    target_.emplace(goal, scene_);
    if (window_.start->isEnabled())
        window_.start->click();
}

QString LessonDisplay::loopNoteText(bool beside)
{
    const auto link = [](const QString &text) { return QStringLiteral("<a href=\"#\">%1</a>").arg(text); };
    return beside ? link(tr("Warum Schleifen?"))
                  : tr("Die Schleifen kommen nur vom viel zu großen Mondabstand: %1")
                        .arg(link(tr("„Mondbahn bei jedem Abstand …“")));
}

// In frame "Sonne" the Moon's trail draws loops that the real Moon does not
// make: while the lesson's pictures are on, the status bar says where they
// come from, and leads to the window that shows it.
void LessonDisplay::showLoopNote()
{
    const selvaro::Scene &scene = scene_;
    const bool trails = scene_.MondSpur() || scene.MondSpurGemacht() > 0;
    const bool on = (menu_->MMtagNacht->isChecked() || menu_->MMblick->isChecked())
        && scene.Frame() == selvaro::FrameSonne && trails;
    if (on && !loopNote_) {
        useLessonFont(window_.statusBar);
        loopNote_ = new QLabel(window_.statusBar);
        loopNote_->setObjectName(QStringLiteral("LoopNote"));
        loopNote_->setTextFormat(Qt::RichText);
        connect(loopNote_, &QLabel::linkActivated, this, &LessonDisplay::pathWindowWanted);
        window_.statusBar->addPermanentWidget(loopNote_);
    }
    if (!loopNote_)
        return;
    // Beside the counter, in few words: the whole sentence is its hint.
    const bool beside = menu_->MMzaehler->isChecked();
    loopNote_->setText(loopNoteText(beside));
    loopNote_->setToolTip(beside ? QString(loopNoteText(false)).remove(QRegularExpression(QStringLiteral("<[^>]*>")))
                                 : QString());
    loopNote_->setVisible(on);
}

bool LessonDisplay::eventFilter(QObject *watched, QEvent *event)
{
    // Stopped on the way, the animation forgets where it was going.
    if (watched == window_.start && event->type() == QEvent::EnabledChange && window_.start->isEnabled())
        target_.reset();
    return QObject::eventFilter(watched, event);
}
