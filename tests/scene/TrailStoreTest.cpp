// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrailStore.h"
#include "Scene.h"
#include "TrailDots.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace selvaro;

namespace {

// Seeded runs of dots from a small field, so that most dots repeat earlier
// ones: the store must hold exactly what every dot made, in the order made,
// comes to.
TEST(TrailStore, AgreesWithEveryDotMade)
{
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        std::mt19937_64 rng(seed);
        const int field = 2 + int(seed % 7) * 3;
        std::uniform_int_distribution<int> coordinate(-field, field);
        std::bernoulli_distribution moon(0.5), clear(0.002);
        TrailStore store;
        std::vector<TrailDot> made;
        for (int i = 0; i < 5000; ++i) {
            if (clear(rng)) {
                store.clear();
                made.clear();
                EXPECT_TRUE(store.empty());
                EXPECT_EQ(store.made(), 0u);
                continue;
            }
            const TrailDot d{coordinate(rng), coordinate(rng), moon(rng) ? clMoon : clBlue};
            store.add(d);
            made.push_back(d);
            ASSERT_EQ(store.back(), d) << "seed " << seed << " dot " << i;
            ASSERT_EQ(store.made(), made.size());
            if (i % 97 == 0) {
                ASSERT_EQ(traildots::all(store), traildots::distinct(made)) << "seed " << seed << " dot " << i;
            }
        }
        EXPECT_EQ(traildots::all(store), traildots::distinct(made)) << "seed " << seed;
        EXPECT_EQ(store.size(), traildots::distinct(made).size());
        // Walking back from the end meets the same dots.
        std::vector<TrailDot> backwards;
        for (auto it = store.end(); it != store.begin();)
            backwards.push_back(*--it);
        EXPECT_EQ(std::vector<TrailDot>(backwards.rbegin(), backwards.rend()), traildots::all(store));
        // A copy holds the same dots in the same order.
        const TrailStore copy = store;
        EXPECT_EQ(copy, store);
    }
}

// The same corner in the other color is another dot; the same dot again only
// moves to the top.
TEST(TrailStore, IdentityIsCornerAndColor)
{
    TrailStore s;
    s.add({1, 2, clBlue});
    s.add({1, 2, clMoon});
    s.add({3, 4, clBlue});
    s.add({1, 2, clBlue});
    EXPECT_EQ(traildots::all(s), (std::vector<TrailDot>{{1, 2, clMoon}, {3, 4, clBlue}, {1, 2, clBlue}}));
    EXPECT_EQ(s.made(), 4u);
    s.add({1, 2, clBlue});
    EXPECT_EQ(s.size(), 3u);
    EXPECT_EQ(s.back(), (TrailDot{1, 2, clBlue}));
}

// The motion repeats every 360 steps: ten years at full speed with both
// trails make 7200 dots, and the store keeps a year's, 360 of the Earth and
// 361 of the Moon, whatever the running time.
TEST(TrailStore, BoundedByThePictureNotByTheRunningTime)
{
    Scene s;
    s.MMneuClick(792, 554, 19, FrameSonne);
    std::size_t afterAYear = 0;
    for (int step = 1; step <= 3600; ++step) {
        s.TimerAnimationTimer(FrameSonne, true, true);
        if (step == 360)
            afterAYear = s.SpurPunkte().size();
    }
    EXPECT_EQ(s.SpurPunkte().made(), 7200u);
    EXPECT_EQ(s.ErdSpurGemacht(), 3600u);
    EXPECT_EQ(s.SpurPunkte().size(), 721u);
    EXPECT_EQ(traildots::of(s.SpurPunkte(), clBlue).size(), 360u);
    EXPECT_EQ(traildots::of(s.SpurPunkte(), clMoon).size(), 361u);
    EXPECT_LE(afterAYear, 721u);
}

} // namespace
