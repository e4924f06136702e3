// SPDX-License-Identifier: GPL-3.0-or-later
// Long random runs of user actions against a small model of what the window
// must then show. A run prints its seed, a fixed one unless SELVARO_SEED
// chooses another; SELVARO_ACTIONS sets its length.
#include "ExpectedPicture.h"
#include "Extended.h"
#include "FormFixture.h"
#include "TrailDots.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using selvaro::StartWinkelErde;
// The scene's steps and full turn, near enough as doubles for checking an
// angle's advance.
constexpr double ErdSchritt = static_cast<double>(selvaro::ErdSchritt.toLongDouble());
constexpr double MondSchritt = static_cast<double>(selvaro::MondSchritt.toLongDouble());
constexpr double Vollkreis = static_cast<double>(selvaro::Vollkreis.toLongDouble());

// Every this many actions the client area is rendered and its picture checked.
constexpr int PictureEvery = 500;

// The same run every time, so that a failure in CI can be repeated.
constexpr std::uint64_t DefaultSeed = 20240318;

std::uint64_t seedFromEnvironment()
{
    bool ok = false;
    const std::uint64_t seed = qEnvironmentVariable("SELVARO_SEED").toULongLong(&ok);
    return ok ? seed : DefaultSeed;
}

int actionsFromEnvironment()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("SELVARO_ACTIONS", &ok);
    return ok && n >= 0 ? n : 100000;
}

// A step moves an angle on by its step, less a full turn once it passes one.
bool advancedBy(double before, double after, double step)
{
    const double d = std::remainder(after - before - step, Vollkreis);
    return std::abs(d) < 1e-9 && after >= 0.0 && after <= Vollkreis + 1e-9;
}

QString describe(const selvaro::Body &b)
{
    return QStringLiteral("(%1,%2 %3x%4%5)")
        .arg(b.Left)
        .arg(b.Top)
        .arg(b.Width)
        .arg(b.Height)
        .arg(b.Visible ? "" : " hidden");
}

QString describe(const selvaro::TrailDot &d)
{
    return QStringLiteral("(%1,%2 #%3)").arg(d.Left).arg(d.Top).arg(d.Color, 6, 16, QLatin1Char('0'));
}

// Where a layout puts the bodies' top-left corners, and the two radii.
struct Layout {
    QPoint sonne, erde, mond;
    int abstandErde = 0, abstandMond = 0;
    friend bool operator==(const Layout &, const Layout &) = default;
};

// The worked layout, with a status bar 19 pixels high.
struct WorkedLayout {
    const char *name;
    int cw, ch, frame;
    Layout layout;
};
constexpr int WorkedBar = 19;
const WorkedLayout WorkedLayouts[] = {
    {"Erde", 792, 554, selvaro::FrameErde, {{358, 230}, {381, 252}, {390, 59}, 0, 202}},
    {"Sonne", 792, 554, selvaro::FrameSonne, {{358, 230}, {381, 68}, {390, 22}, 184, 55}},
    {"odd width, Erde", 793, 554, selvaro::FrameErde, {{359, 230}, {381, 252}, {390, 59}, 0, 202}},
    {"odd width, Sonne", 793, 554, selvaro::FrameSonne, {{359, 230}, {381, 68}, {390, 22}, 184, 55}},
    {"empty, Erde", 0, 0, selvaro::FrameErde, {{-37, -47}, {-15, -24}, {-6, 5}, -1, -20}},
    {"empty, Sonne", 0, 0, selvaro::FrameSonne, {{-37, -47}, {-15, 13}, {-6, 11}, -38, 11}},
    {"tiny, Sonne", 40, 30, selvaro::FrameSonne, {{-17, -32}, {5, 16}, {14, 12}, -26, 13}},
};

// Pixel division, truncating toward zero, worked in doubles so that it
// shares nothing with the program's integer arithmetic.
int divided(int a, int b) { return static_cast<int>(std::trunc(static_cast<double>(a) / b)); }

// The layout from the bodies' centres: each body's box is centred across the
// client area; the Sun's is centred in the area above the status bar, and so
// is the Earth's in frame "Erde"; in frame "Sonne" the Earth's centre lies a
// fifth of the Sun centre's height down, and one Earth (30 pixels) further;
// the Moon's a fifth of the Earth centre's height down, and one Moon (12
// pixels) further. A body's centre is its corner plus half its size, halves
// truncated; each radius is the distance between two centres' heights.
Layout describedLayout(int cw, int ch, int sb, int frame)
{
    const int usable = ch - sb;
    const auto centredIn = [](int length, int size) { return divided(length - size, 2) + divided(size, 2); };
    const QPoint sonne(centredIn(cw, 75), centredIn(usable, 75));
    const QPoint erde(centredIn(cw, 30),
                      frame == selvaro::FrameSonne ? divided(sonne.y(), 5) + 30 : centredIn(usable, 30));
    const QPoint mond(centredIn(cw, 12), divided(erde.y(), 5) + 12);
    const auto corner = [](QPoint centre, int size) { return centre - QPoint(divided(size, 2), divided(size, 2)); };
    return {corner(sonne, 75), corner(erde, 30), corner(mond, 12), sonne.y() - erde.y(), erde.y() - mond.y()};
}

Layout layoutFor(int cw, int ch, int sb, int frame)
{
    for (const WorkedLayout &w : WorkedLayouts)
        if (w.cw == cw && w.ch == ch && sb == WorkedBar && w.frame == frame)
            return w.layout;
    return describedLayout(cw, ch, sb, frame);
}

// What the window must show, as far as the actions so far decide it.
struct Model {
    bool running = false;
    int bar = 751;
    int frame = selvaro::FrameErde;
    bool erdSpur = false;
    bool mondSpur = false;
    double winkelErde = StartWinkelErde;
    double winkelMond = 0.0;
    selvaro::Body erde, sonne, mond;
    int abstandErde = 0, abstandMond = 0;
    // Every dot made since the last "neu", oldest first, and how many of
    // them each trail made.
    std::vector<selvaro::TrailDot> dots;
    std::uint64_t erdDots = 0, mondDots = 0;
    // How often the system has been asked for a timer.
    std::size_t timerRequests = 0;
};

class Run {
public:
    explicit Run(FormFixture &f) : f_(f)
    {
        m_.erde = f->Erde();
        m_.sonne = f->Sonne();
        m_.mond = f->Mond();
        // The window opens laid out for frame "Erde" in its client area.
        laidOut(f->ClientWidth(), f->ClientHeight(), f->StatusBar->height());
        // A real timer, stopped and restarted as any other, but one that never
        // comes due during a run: every step is the test's own, and a seed
        // replays a run exactly.
        f->TimerAnimation->setStarter([this](QObject *target, int interval) {
            requests_.push_back(interval);
            return target->startTimer(std::chrono::hours(1));
        });
    }

    Model &model() { return m_; }

    // After one step: the dots it made, the angles and where the bodies went.
    QString stepped()
    {
        const selvaro::Scene &s = f_->scene();
        const bool erdDot = m_.frame == selvaro::FrameSonne && m_.erdSpur;
        if (s.ErdSpurGemacht() != m_.erdDots + erdDot || s.MondSpurGemacht() != m_.mondDots + m_.mondSpur
            || s.SpurPunkte().made() != m_.dots.size() + erdDot + m_.mondSpur)
            return QStringLiteral("after a step %1 Earth and %2 Moon dots made instead of %3 and %4")
                .arg(s.ErdSpurGemacht())
                .arg(s.MondSpurGemacht())
                .arg(m_.erdDots + erdDot)
                .arg(m_.mondDots + m_.mondSpur);
        if (!advancedBy(m_.winkelErde, f_->scene().WinkelErde(), ErdSchritt)
            || !advancedBy(m_.winkelMond, f_->scene().WinkelMond(), MondSchritt))
            return QStringLiteral("a step turned the angles from %1, %2 to %3, %4")
                .arg(m_.winkelErde, 0, 'g', 17)
                .arg(m_.winkelMond, 0, 'g', 17)
                .arg(f_->scene().WinkelErde(), 0, 'g', 17)
                .arg(f_->scene().WinkelMond(), 0, 'g', 17);
        if (f_->Sonne() != m_.sonne)
            return QStringLiteral("a step moved the Sun");
        if (m_.frame == selvaro::FrameErde && f_->Erde() != m_.erde)
            return QStringLiteral("a step moved the Earth in frame Erde to ") + describe(f_->Erde());
        // The step's dots are the newest kept ones, the Earth's below the Moon's.
        auto newest = s.SpurPunkte().end();
        if (m_.mondSpur) {
            const selvaro::TrailDot want = selvaro::dotAt(f_->Mond());
            if (*--newest != want)
                return QStringLiteral("Moon dot ") + describe(*newest) + QStringLiteral(" instead of ")
                    + describe(want);
        }
        if (erdDot) {
            const selvaro::TrailDot want = selvaro::dotAt(f_->Erde());
            if (*--newest != want)
                return QStringLiteral("Earth dot ") + describe(*newest) + QStringLiteral(" instead of ")
                    + describe(want);
            m_.dots.push_back(want);
            ++m_.erdDots;
        }
        if (m_.mondSpur) {
            m_.dots.push_back(selvaro::dotAt(f_->Mond()));
            ++m_.mondDots;
        }
        m_.winkelErde = f_->scene().WinkelErde();
        m_.winkelMond = f_->scene().WinkelMond();
        m_.erde = f_->Erde();
        m_.mond = f_->Mond();
        return {};
    }

    // After a layout for the model's frame in a client area of the given
    // size: the worked layout where the size is one of its rows, otherwise
    // the layout worked out from where the bodies' centres must lie.
    void laidOut(int cw, int ch, int sb)
    {
        const Layout l = layoutFor(cw, ch, sb, m_.frame);
        const auto place = [](selvaro::Body &b, int size, QPoint corner) {
            b.Width = b.Height = size;
            b.Left = corner.x();
            b.Top = corner.y();
        };
        place(m_.sonne, 75, l.sonne);
        m_.sonne.Visible = m_.frame == selvaro::FrameSonne;
        place(m_.erde, 30, l.erde);
        place(m_.mond, 12, l.mond);
        m_.abstandErde = l.abstandErde;
        m_.abstandMond = l.abstandMond;
        m_.winkelErde = StartWinkelErde;
        m_.winkelMond = 0.0;
    }

    void cleared()
    {
        m_.dots.clear();
        m_.erdDots = 0;
        m_.mondDots = 0;
    }

    // The window against the model; empty when they agree.
    QString verify() const
    {
        TForm1 *w = f_.form.get();
        const selvaro::Scene &s = w->scene();
        if (w->TimerAnimation->Enabled() != m_.running || w->TimerAnimation->isActive() != m_.running)
            return QStringLiteral("timer enabled %1, active %2, expected %3")
                .arg(w->TimerAnimation->Enabled())
                .arg(w->TimerAnimation->isActive())
                .arg(m_.running);
        if (w->ButtonAnimStart->isEnabled() == m_.running || w->ButtonAnimStop->isEnabled() != m_.running)
            return QStringLiteral("Start enabled %1, Stop enabled %2 with the timer %3")
                .arg(w->ButtonAnimStart->isEnabled())
                .arg(w->ButtonAnimStop->isEnabled())
                .arg(m_.running ? "on" : "off");
        if (w->ScrollBarGeschw->value() != m_.bar)
            return QStringLiteral("speed bar at %1 instead of %2").arg(w->ScrollBarGeschw->value()).arg(m_.bar);
        if (w->TimerAnimation->Interval() != 1001 - w->ScrollBarGeschw->value())
            return QStringLiteral("interval %1 with the bar at %2").arg(w->TimerAnimation->Interval()).arg(m_.bar);
        // Start and each change of speed while running ask for a timer anew.
        if (requests_.size() != m_.timerRequests || (m_.running && requests_.back() != 1001 - m_.bar))
            return QStringLiteral("%1 timer requests, the last for %2 ms; expected %3")
                .arg(requests_.size())
                .arg(requests_.empty() ? 0 : requests_.back())
                .arg(m_.timerRequests);
        if (w->ItemIndex() != m_.frame)
            return QStringLiteral("frame %1 instead of %2").arg(w->ItemIndex()).arg(m_.frame);
        const bool sonne = m_.frame == selvaro::FrameSonne;
        if (w->Sonne().Visible != sonne || w->CBErdspur->isVisible() != sonne || w->CBErdspur->isHidden() == sonne)
            return QStringLiteral("in frame %1 the Sun is %2 and Erd-Spur %3")
                .arg(m_.frame)
                .arg(w->Sonne().Visible ? "shown" : "hidden")
                .arg(w->CBErdspur->isVisible() ? "shown" : "hidden");
        if (w->CBErdspur->isChecked() != m_.erdSpur || w->CBMondspur->isChecked() != m_.mondSpur)
            return QStringLiteral("Erd-Spur %1, Mond-Spur %2 instead of %3, %4")
                .arg(w->CBErdspur->isChecked())
                .arg(w->CBMondspur->isChecked())
                .arg(m_.erdSpur)
                .arg(m_.mondSpur);
        if (s.ErdSpurGemacht() != m_.erdDots || s.MondSpurGemacht() != m_.mondDots
            || s.SpurPunkte().made() != m_.dots.size())
            return QStringLiteral("%1 Earth and %2 Moon dots made instead of %3 and %4")
                .arg(s.ErdSpurGemacht())
                .arg(s.MondSpurGemacht())
                .arg(m_.erdDots)
                .arg(m_.mondDots);
        if (s.SpurPunkte().empty() != m_.dots.empty() || (!m_.dots.empty() && s.SpurPunkte().back() != m_.dots.back()))
            return QStringLiteral("the newest dot changed");
        if (s.WinkelErde() != m_.winkelErde || s.WinkelMond() != m_.winkelMond)
            return QStringLiteral("angles %1, %2 instead of %3, %4")
                .arg(s.WinkelErde(), 0, 'g', 17)
                .arg(s.WinkelMond(), 0, 'g', 17)
                .arg(m_.winkelErde, 0, 'g', 17)
                .arg(m_.winkelMond, 0, 'g', 17);
        if (w->Erde() != m_.erde || w->Sonne() != m_.sonne || w->Mond() != m_.mond)
            return QStringLiteral("bodies Erde %1 Sonne %2 Mond %3 instead of %4 %5 %6")
                .arg(describe(w->Erde()), describe(w->Sonne()), describe(w->Mond()), describe(m_.erde),
                     describe(m_.sonne), describe(m_.mond));
        if (s.AbstandErde() != m_.abstandErde || s.AbstandMond() != m_.abstandMond)
            return QStringLiteral("radii %1, %2 instead of %3, %4")
                .arg(s.AbstandErde())
                .arg(s.AbstandMond())
                .arg(m_.abstandErde)
                .arg(m_.abstandMond);
        return {};
    }

    // Every dot as it was made, and the rendered client area: each visible
    // body's colour at its centre, each dot's at its own, and a few pixels
    // anywhere.
    QString verifyPicture(std::mt19937_64 &rng) const
    {
        TForm1 *w = f_.form.get();
        // The store keeps each distinct dot once, where it was last made.
        if (traildots::all(w->scene().SpurPunkte()) != traildots::distinct(m_.dots))
            return QStringLiteral("the kept dots are not every dot made, each at its last making");
        const QImage image = w->ClientArea->grab().toImage();
        if (image.size() != w->ClientArea->size())
            return QStringLiteral("picture of %1x%2").arg(image.width()).arg(image.height());
        // Every dot ever made, painted in the order made.
        const ExpectedPicture expected(w->ClientArea, w->scene(), m_.dots);
        QList<QPoint> points;
        for (const selvaro::Body *b : w->scene().Bodies())
            if (b->Visible)
                points << ExpectedPicture::centreOf(*b);
        for (const selvaro::TrailDot &d : w->scene().SpurPunkte())
            points << ExpectedPicture::centreOf(d);
        std::uniform_int_distribution<int> x(0, image.width() - 1), y(0, image.height() - 1);
        for (int i = 0; i < 100; ++i)
            points << QPoint(x(rng), y(rng));
        return expected.firstMismatch(image, points);
    }

private:
    FormFixture &f_;
    Model m_;
    std::vector<int> requests_;
};

enum class Action {
    Tick,
    Start,
    Stop,
    SpeedTo,
    SpeedStep,
    FrameErde,
    FrameSonne,
    MondBox,
    ErdBox,
    Neu,
    Resize,
    Events
};

struct Weighted {
    Action action;
    int weight;
};

// Ticks most often, so that trails grow; "neu" seldom, so that they grow long.
// Layouts and resizes are rarer than clicks: each brings a paint of the whole
// client area with it.
constexpr Weighted Actions[] = {
    {Action::Tick, 450},     {Action::Start, 80},     {Action::Stop, 80},       {Action::SpeedTo, 50},
    {Action::SpeedStep, 50}, {Action::FrameErde, 20}, {Action::FrameSonne, 20}, {Action::MondBox, 60},
    {Action::ErdBox, 60},    {Action::Neu, 3},        {Action::Resize, 10},     {Action::Events, 10},
};

} // namespace

class RandomActionsTest : public QObject {
    Q_OBJECT

private slots:
    void randomActions();
};

void RandomActionsTest::randomActions()
{
    const std::uint64_t seed = seedFromEnvironment();
    const int count = actionsFromEnvironment();
    qInfo("seed %llu, %d actions", static_cast<unsigned long long>(seed), count);

    // The layouts worked out for other sizes follow the same rules as the
    // worked ones, odd widths and areas smaller than the bodies included.
    for (const WorkedLayout &w : WorkedLayouts)
        QVERIFY2(describedLayout(w.cw, w.ch, WorkedBar, w.frame) == w.layout, w.name);

    FormFixture f;
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    Run run(f);
    Model &m = run.model();
    QString error = run.verify();
    QVERIFY2(error.isEmpty(), qPrintable(error));

    std::mt19937_64 rng(seed);
    std::vector<int> weights;
    for (const Weighted &a : Actions)
        weights.push_back(a.weight);
    std::discrete_distribution<int> pick(weights.begin(), weights.end());
    const auto chance = [&rng](int percent) { return std::uniform_int_distribution<int>(0, 99)(rng) < percent; };
    // A real mouse click repaints the button at once, and with it everything
    // that waits to be painted, so it is the dearer way: one click in four.
    const auto press = [&](QAbstractButton *button) {
        if (chance(25))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            button->click();
    };

    const auto speed = [&m](int bar) {
        m.timerRequests += m.running && bar != m.bar;
        m.bar = bar;
    };

    QStringList recent;
    for (int i = 0; i < count; ++i) {
        const Action action = Actions[pick(rng)].action;
        QString what;
        switch (action) {
        case Action::Tick:
            what = QStringLiteral("tick");
            f->TimerAnimationTimer(f->TimerAnimation);
            error = run.stepped();
            break;
        case Action::Start:
        case Action::Stop: {
            const bool start = action == Action::Start;
            what = start ? QStringLiteral("Start") : QStringLiteral("Stop");
            // The button is clicked whether it is enabled or not.
            press(start ? f->ButtonAnimStart : f->ButtonAnimStop);
            m.timerRequests += start && !m.running;
            m.running = start;
            break;
        }
        case Action::SpeedTo: {
            const int to = std::uniform_int_distribution<int>(-20, 1020)(rng);
            what = QStringLiteral("speed bar to %1").arg(to);
            f->ScrollBarGeschw->setValue(to);
            speed(std::clamp(to, 1, 1000));
            break;
        }
        case Action::SpeedStep: {
            static constexpr QAbstractSlider::SliderAction steps[]
                = {QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderSingleStepSub,
                   QAbstractSlider::SliderPageStepAdd,   QAbstractSlider::SliderPageStepSub,
                   QAbstractSlider::SliderToMinimum,     QAbstractSlider::SliderToMaximum};
            const int k = std::uniform_int_distribution<int>(0, 5)(rng);
            what = QStringLiteral("speed bar action %1").arg(steps[k]);
            f->ScrollBarGeschw->triggerAction(steps[k]);
            speed(k == 4 ? 1 : k == 5 ? 1000 : std::clamp(m.bar + (k % 2 == 0 ? 1 : -1), 1, 1000));
            break;
        }
        case Action::FrameErde:
        case Action::FrameSonne: {
            const int frame = action == Action::FrameSonne ? selvaro::FrameSonne : selvaro::FrameErde;
            const int cw = f->ClientWidth(), ch = f->ClientHeight(), sb = f->StatusBar->height();
            what = QStringLiteral("frame item %1 in a client area of %2x%3").arg(frame).arg(cw).arg(ch);
            press(frame ? f->RGBezugssystemSonne : f->RGBezugssystemErde);
            if (frame != m.frame) {
                m.frame = frame;
                run.laidOut(cw, ch, sb);
            }
            break;
        }
        case Action::MondBox:
        case Action::ErdBox: {
            const bool erd = action == Action::ErdBox;
            QCheckBox *box = erd ? f->CBErdspur : f->CBMondspur;
            bool &checked = erd ? m.erdSpur : m.mondSpur;
            what = erd ? QStringLiteral("Erd-Spur") : QStringLiteral("Mond-Spur");
            // Only a box that shows can be clicked.
            if (box->isHidden())
                break;
            if (chance(50)) {
                box->click();
                checked = !checked;
            } else {
                checked = chance(50);
                box->setChecked(checked);
            }
            break;
        }
        case Action::Neu: {
            const int cw = f->ClientWidth(), ch = f->ClientHeight(), sb = f->StatusBar->height();
            what = QStringLiteral("neu in a client area of %1x%2").arg(cw).arg(ch);
            f->MMneu->trigger();
            run.cleared();
            run.laidOut(cw, ch, sb);
            break;
        }
        case Action::Resize: {
            // Mostly sizes of everyday windows, now and then anything up to 3000 x 2000.
            const bool any = chance(25);
            const int width = std::uniform_int_distribution<int>(0, any ? 3000 : 1200)(rng);
            const int height = std::uniform_int_distribution<int>(0, any ? 2000 : 900)(rng);
            what = QStringLiteral("resize to %1x%2").arg(width).arg(height);
            f->resize(width, height);
            // The layouts settle at once; paints wait for the next events.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            break;
        }
        case Action::Events:
            what = QStringLiteral("events");
            QCoreApplication::processEvents();
            break;
        }
        recent << what;
        if (recent.size() > 8)
            recent.removeFirst();

        if (error.isEmpty())
            error = run.verify();
        if (error.isEmpty() && i % PictureEvery == PictureEvery - 1) {
            // Let paints happen first, as they would between actions.
            QCoreApplication::processEvents();
            error = run.verify();
            if (error.isEmpty()) {
                error = run.verifyPicture(rng);
                if (!error.isEmpty())
                    error.prepend(QStringLiteral("full check: "));
            }
        }
        if (!error.isEmpty())
            QFAIL(qPrintable(QStringLiteral("seed %1, action %2 of %3 (%4): %5\n   recent actions: %6\n   replay: "
                                            "SELVARO_SEED=%1 SELVARO_ACTIONS=%7")
                                 .arg(seed)
                                 .arg(i)
                                 .arg(count)
                                 .arg(what, error, recent.join(QStringLiteral("; ")))
                                 .arg(i + 1)));
    }
    QTest::mouseClick(f->ButtonAnimStop, Qt::LeftButton);
}

QTEST_MAIN(RandomActionsTest)
#include "RandomActionsTest.moc"
