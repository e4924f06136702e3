// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_TESTS_TRAILDOTS_H
#define SELVARO_TESTS_TRAILDOTS_H

#include "Body.h"
#include "TrailDot.h"
#include "TrailStore.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

// Views of the scene's trail store for tests, and the brute-force reference
// it must agree with.
namespace traildots {

// The kept dots, oldest first.
inline std::vector<selvaro::TrailDot> all(const selvaro::TrailStore &store) { return {store.begin(), store.end()}; }

// The kept dots of one body's trail (a dot has its body's color), oldest first.
inline std::vector<selvaro::TrailDot> of(const selvaro::TrailStore &store, selvaro::TColor body)
{
    std::vector<selvaro::TrailDot> dots;
    for (const selvaro::TrailDot &d : store)
        if (d.Color == body)
            dots.push_back(d);
    return dots;
}

// What every dot ever made, in the order made, comes to: each distinct dot
// once, at the place of its last making.
inline std::vector<selvaro::TrailDot> distinct(const std::vector<selvaro::TrailDot> &made)
{
    std::map<std::tuple<int, int, selvaro::TColor>, std::size_t> last;
    for (std::size_t i = 0; i < made.size(); ++i)
        last[{made[i].Left, made[i].Top, made[i].Color}] = i;
    std::vector<std::size_t> order;
    order.reserve(last.size());
    for (const auto &entry : last)
        order.push_back(entry.second);
    std::sort(order.begin(), order.end());
    std::vector<selvaro::TrailDot> dots;
    dots.reserve(order.size());
    for (std::size_t i : order)
        dots.push_back(made[i]);
    return dots;
}

} // namespace traildots

#endif
