// SPDX-License-Identifier: GPL-3.0-or-later
#include "Lesson.h"

#include "Counter.h"
#include "LessonMenu.h"
#include "Translations.h"
#include "USelvaro.h"

#include <QAction>
#include <QCheckBox>
#include <QScrollBar>
#include <QStatusBar>

Lesson::Lesson(TForm1 *form, const LessonMenu *menu) : QObject(form), form_(form), menu_(menu)
{
    connect(menu_->MMzaehler, &QAction::toggled, this, &Lesson::showCounter);
    connect(menu_->MMphasen, &QAction::toggled, this, &Lesson::showPhases);

    counterUpdate_.setSingleShot(true);
    connect(&counterUpdate_, &QTimer::timeout, this, &Lesson::showCounter);
    const auto counterChanged = [this] {
        if (menu_->MMzaehler->isChecked() && !counterUpdate_.isActive())
            counterUpdate_.start(0);
    };
    // The step's marks follow the frame and the Moon's trail that the step
    // had: a click makes the steps due before it first, with the controls
    // already changed.
    connect(form_, &TForm1::stepped, this, [this, counterChanged] {
        counterChanged();
        if (menu_->MMphasen->isChecked()) {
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
        if (menu_->MMphasen->isChecked())
            form_->ClientArea->update();
    });
    connect(form_->ScrollBarGeschw, &QScrollBar::valueChanged, this, counterChanged);
    connect(form_->CBMondspur, &QCheckBox::toggled, this, [this] {
        if (!menu_->MMphasen->isChecked())
            return;
        // The legend with its note is larger than the one without.
        const QPointF topRight = legendTopRight();
        const QRectF both = PhaseMarks::legendRect(topRight, trailOffNote()) | PhaseMarks::legendRect(topRight);
        form_->ClientArea->overlayChanged(both.toAlignedRect());
    });
}

void Lesson::showCounter()
{
    counterUpdate_.stop();
    if (menu_->MMzaehler->isChecked())
        form_->StatusBar->showMessage(counterText(steps(), form_->TimerAnimation->Interval()));
    else
        form_->StatusBar->clearMessage();
}

namespace {

QString days(std::uint64_t n)
{
    return n == 1 ? Lesson::tr("1 Tag") : Lesson::tr("%1 Tage").arg(selvaro::programLocale().toString(n));
}

} // namespace

QString Lesson::counterText(std::uint64_t steps, int intervalMs)
{
    const selvaro::Counter::Calendar c = selvaro::Counter::calendar(steps);
    const QLocale locale = selvaro::programLocale();
    const QString yearText = c.years == 1 ? tr("1 Jahr") : tr("%1 Jahre").arg(locale.toString(c.years));
    const QString cycleText = c.cycles == 1 ? tr("1 Mondzyklus") : tr("%1 Mondzyklen").arg(locale.toString(c.cycles));
    return tr("%1 seit „neu“: %2 und %3, %4 · %5")
        .arg(days(c.days), yearText, days(c.daysOfYear), cycleText, speedText(intervalMs));
}

QString Lesson::speedText(int intervalMs)
{
    const QLocale locale = selvaro::programLocale();
    const selvaro::Counter::Rate rate = selvaro::Counter::rate(intervalMs);
    const QString perSecond = rate.stepsPerSecond == 1
        ? tr("1 Schritt/s")
        : tr("%1 Schritte/s").arg(locale.toString(rate.stepsPerSecond, 'f', rate.decimals));
    return tr("%1 (1 Schritt je %2 ms)").arg(perSecond, locale.toString(intervalMs));
}

void Lesson::showPhases(bool on)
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

std::uint64_t Lesson::steps() const { return form_->scene().Schritte(); }

QRectF Lesson::legendRect() const { return PhaseMarks::legendRect(legendTopRight(), legendNote()); }

// At the top right of what the window shows of the scene, wherever the
// picture is zoomed or centred to.
QPointF Lesson::legendTopRight() const
{
    if (!form_->ClientArea->centred())
        return QPointF(form_->ClientWidth() - 10, 10);
    const QRect visible = form_->ClientArea->visibleScene();
    return QPointF(visible.x() + visible.width() - 10, visible.y() + 10);
}

// The marks follow the Moon's trail: without it the legend alone would show,
// with no word of why nothing is marked.
QString Lesson::legendNote() const { return form_->CBMondspur->isChecked() ? QString() : trailOffNote(); }

QString Lesson::trailOffNote() { return tr("keine Marken:\n„Mond-Spur“ ist aus"); }
