// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_REFRESHRATE_H
#define SELVARO_UI_REFRESHRATE_H

#include <QtGlobal>

namespace selvaro {

// The screen's refresh rate as the pacing uses it: where the screen cannot
// tell (0) or tells nonsense, a common 60 Hz.
constexpr qreal saneRefreshRate(qreal rate) { return rate >= 20 && rate <= 1000 ? rate : 60; }

} // namespace selvaro

#endif
