// SPDX-License-Identifier: GPL-3.0-or-later
// A million steps with both trails on: what each dot costs in memory, and
// that the picture is still right at the end.
#include "ExpectedPicture.h"
#include "FormFixture.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTest>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define SELVARO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SELVARO_ASAN 1
#endif
#endif
#ifdef SELVARO_ASAN
// The sanitizer's own account of the heap, from its public interface.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr int Steps = 1000000;
constexpr int Warmup = 1000;
// Events are processed this often, so that paints really happen: about as
// often as a screen refreshes while the 1 ms timer runs. Much rarer, and
// the damaged region that each step adds to grows costly.
constexpr int PaintEvery = 8;
// The trails are bounded by the picture: after the first orbit a step makes
// no distinct dot, so a million steps leave the memory nearly as it was. A
// tenth of a dot's record for every dot made is far above what the
// allocator's and Qt's caches add (about 0.1 byte), and far below what
// anything that kept a trace of each dot made would cost.
constexpr double BytesPerDot = sizeof(selvaro::TrailDot) / 10.0;

// The memory the program holds, in bytes: its resident set, or, under the
// address sanitizer, whose quarantine keeps freed blocks resident for a
// while, what its allocator has handed out and not had back.
qint64 heldBytes()
{
#ifdef SELVARO_ASAN
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    return shared::residentBytes();
#endif
}

} // namespace

class SoakTest : public QObject {
    Q_OBJECT

private slots:
    void millionSteps();
};

void SoakTest::millionSteps()
{
    FormFixture f;
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    f.sunWithBothTrails();

    // A first lap, so that every cache and buffer that a paint needs exists
    // before the memory is measured.
    QElapsedTimer painting;
    qint64 paintNs = 0;
    int paints = 0;
    const auto run = [&](int steps) {
        for (int i = 1; i <= steps; ++i) {
            f->TimerAnimationTimer(f->TimerAnimation);
            if (i % PaintEvery == 0) {
                painting.start();
                QCoreApplication::processEvents();
                paintNs += painting.nsecsElapsed();
                ++paints;
            }
        }
    };
    run(Warmup);
    const qint64 heldBefore = heldBytes();
    QVERIFY(heldBefore > 0);
    const std::uint64_t dotsBefore = f->scene().SpurPunkte().made();

    run(Steps);

    const qint64 heldAfter = heldBytes();
    const selvaro::Scene &s = f->scene();
    QCOMPARE(s.ErdSpurGemacht(), std::uint64_t(Warmup + Steps));
    QCOMPARE(s.MondSpurGemacht(), s.ErdSpurGemacht());
    const std::uint64_t dots = s.SpurPunkte().made() - dotsBefore;
    const double perDot = double(heldAfter - heldBefore) / double(dots);
    qInfo("%llu dots: the memory held grew by %lld bytes, %.2f bytes per dot; %d event rounds with paints took %.1f ms",
          static_cast<unsigned long long>(dots), heldAfter - heldBefore, perDot, paints, paintNs / 1e6);
    QVERIFY2(perDot <= BytesPerDot, qPrintable(QStringLiteral("%1 bytes per dot").arg(perDot)));

    // A full paint: every pixel that the scene decides, the kept dots drawn
    // in their order. The orbit repeats every 360 steps: a year's dots are
    // all there is.
    QCOMPARE(s.SpurPunkte().size(), std::size_t(721));
    const ExpectedPicture expected(f->ClientArea, s, s.SpurPunkte());
    const QImage image = f->ClientArea->grab().toImage();
    QCOMPARE(image.size(), f->ClientArea->size());
    QList<QPoint> everywhere;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            everywhere << QPoint(x, y);
    int counted = 0;
    const QString mismatch = expected.firstMismatch(image, everywhere, &counted);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    QVERIFY(counted > image.width() * image.height() / 2);

    // The bodies stand at their centres, the newest dots on top of the
    // Earth and the Moon, and the dots elsewhere in their colours.
    QCOMPARE(expected.at(ExpectedPicture::centreOf(f->Sonne())).value_or(QColor()), colors::Yellow);
    QCOMPARE(expected.at(ExpectedPicture::centreOf(f->Erde())).value_or(QColor()), colors::Blue);
    QCOMPARE(expected.at(ExpectedPicture::centreOf(f->Mond())).value_or(QColor()), colors::Orange);
    for (const selvaro::TColor body : {selvaro::clBlue, selvaro::clMoon}) {
        const std::vector<selvaro::TrailDot> trail = traildots::of(s.SpurPunkte(), body);
        int shown = 0;
        for (std::size_t i = trail.size() - 360; i < trail.size(); ++i) {
            const QPoint c = ExpectedPicture::centreOf(trail[i]);
            const QColor color = body == selvaro::clBlue ? colors::Blue : colors::Orange;
            shown += expected.at(c) == color && image.pixelColor(c) == color;
        }
        QVERIFY2(shown > 100, qPrintable(QString::number(shown)));
    }
}

QTEST_MAIN(SoakTest)
#include "SoakTest.moc"
