// SPDX-License-Identifier: GPL-3.0-or-later
#include "LessonDisplay.h"

#include "Counter.h"
#include "LessonMenu.h"
#include "Translations.h"
#include "USelvaro.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>

#include <algorithm>

LessonDisplay::LessonDisplay(TForm1 *form, const LessonMenu *menu) : QObject(form), form_(form), menu_(menu)
{
    connect(menu_->MMzaehler, &QAction::toggled, this, &LessonDisplay::showCounter);
    connect(menu_->MMzaehler, &QAction::toggled, this, &LessonDisplay::showLoopNote);
    connect(menu_->MMphasen, &QAction::toggled, this, &LessonDisplay::showPhases);
    const auto lessonToggled = [this] {
        // The steps due before the click are drawn as they were.
        form_->catchUp();
        updateLesson();
        form_->ClientArea->update();
        showLoopNote();
    };
    connect(menu_->MMtagNacht, &QAction::toggled, this, lessonToggled);
    connect(menu_->MMblick, &QAction::toggled, this, lessonToggled);
    connect(menu_->MMbisVollmond, &QAction::triggered, this, [this] { seek(selvaro::PhaseTarget::Vollmond); });
    connect(menu_->MMbisNeumond, &QAction::triggered, this, [this] { seek(selvaro::PhaseTarget::Neumond); });
    connect(menu_->MMbisHalbmond, &QAction::triggered, this, [this] { seek(selvaro::PhaseTarget::Halbmond); });

    counterUpdate_.setSingleShot(true);
    connect(&counterUpdate_, &QTimer::timeout, this, &LessonDisplay::showCounter);
    const auto counterChanged = [this] {
        if (menu_->MMzaehler->isChecked() && !counterUpdate_.isActive())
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
        if (menu_->MMphasen->isChecked()) {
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
        if (menu_->MMphasen->isChecked())
            form_->ClientArea->update();
        showLoopNote();
    });
    connect(form_->ScrollBarGeschw, &QScrollBar::valueChanged, this, counterChanged);
    connect(form_->CBMondspur, &QCheckBox::toggled, this, [this] {
        showLoopNote();
        if (!menu_->MMphasen->isChecked())
            return;
        // The legend with its note is larger than the one without.
        const QRectF shown = shownScene();
        const QPointF topRight(shown.right() - 10, shown.top() + 10);
        const QRectF both = PhaseMarks::legendRect(topRight, trailOffNote()) | PhaseMarks::legendRect(topRight);
        form_->ClientArea->overlayChanged(both.toAlignedRect());
    });
    // The zoom, the centring and the window's size move the inset and the
    // arrow, which keep to the part of the scene in view.
    connect(form_->ClientArea, &SceneView::zoomChanged, this, &LessonDisplay::updateLesson);

    form_->installEventFilter(this);
    form_->ButtonAnimStart->installEventFilter(this);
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
        useLessonFont(form_->StatusBar);
    if (menu_->MMzaehler->isChecked())
        form_->StatusBar->showMessage(counterText(steps(), form_->TimerAnimation->Interval(), form_->scene().Frame()));
    else
        form_->StatusBar->clearMessage();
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

std::uint64_t LessonDisplay::steps() const { return form_->scene().Schritte(); }

QRectF LessonDisplay::shownScene() const
{
    if (!form_->ClientArea->centred())
        return QRectF(0, 0, form_->ClientWidth(), form_->ClientHeight());
    return QRectF(form_->ClientArea->visibleScene());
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
QString LessonDisplay::legendNote() const { return form_->CBMondspur->isChecked() ? QString() : trailOffNote(); }

QString LessonDisplay::trailOffNote() { return tr("keine Marken:\n„Mond-Spur“ ist aus"); }

QRectF LessonDisplay::insetRect() const
{
    // The bottom left corner, below the panels and clear of the orbits.
    const QRectF shown = shownScene();
    const QSizeF size(170, 128);
    return QRectF(QPointF(shown.left() + 10, shown.bottom() - form_->StatusBar->height() - 10 - size.height()), size);
}

ScenePainter::Lesson LessonDisplay::lesson() const
{
    ScenePainter::Lesson l;
    const selvaro::Scene &scene = form_->scene();
    const bool dayNight = menu_->MMtagNacht->isChecked(), inset = menu_->MMblick->isChecked();
    if (dayNight) {
        l.sunlight = selvaro::MoonPhase::sunDirection(scene);
        if (scene.Frame() == selvaro::FrameErde) {
            const selvaro::Body &erde = scene.Erde();
            const QRectF shown = shownScene();
            l.arrow = true;
            l.arrowCentre = QPointF(erde.Left + erde.Width / 2.0, erde.Top + erde.Height / 2.0);
            l.arrowArea = shown.adjusted(0, 0, 0, -form_->StatusBar->height());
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

std::optional<selvaro::PhaseTarget::Goal> LessonDisplay::seeking() const
{
    return target_ ? std::optional(target_->goal()) : std::nullopt;
}

// At the speed set, as Start runs it; the step that reaches the phase stops
// it, as Stop does.
void LessonDisplay::seek(selvaro::PhaseTarget::Goal goal)
{
    form_->catchUp();
    target_.emplace(goal, form_->scene());
    if (form_->ButtonAnimStart->isEnabled())
        form_->ButtonAnimStart->click();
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
    const selvaro::Scene &scene = form_->scene();
    const bool trails = form_->CBMondspur->isChecked() || scene.MondSpurGemacht() > 0;
    const bool on = (menu_->MMtagNacht->isChecked() || menu_->MMblick->isChecked())
        && scene.Frame() == selvaro::FrameSonne && trails;
    if (on && !loopNote_) {
        useLessonFont(form_->StatusBar);
        loopNote_ = new QLabel(form_->StatusBar);
        loopNote_->setObjectName(QStringLiteral("LoopNote"));
        loopNote_->setTextFormat(Qt::RichText);
        connect(loopNote_, &QLabel::linkActivated, form_, &TForm1::openPathWindow);
        form_->StatusBar->addPermanentWidget(loopNote_);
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
    if (watched == form_->ButtonAnimStart && event->type() == QEvent::EnabledChange
        && form_->ButtonAnimStart->isEnabled())
        target_.reset();
    if (watched == form_ && event->type() == QEvent::Resize)
        updateLesson();
    return QObject::eventFilter(watched, event);
}
