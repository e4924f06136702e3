// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_COLOR_H
#define SELVARO_UI_COLOR_H

#include "Body.h"

#include <QColor>

namespace selvaro {

// The scene's $00BBGGRR colour as Qt's.
inline QColor toQColor(TColor c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

} // namespace selvaro

#endif
