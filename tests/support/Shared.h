// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_TESTS_SHARED_H
#define SELVARO_TESTS_SHARED_H

#include "USelvaro.h"

// What the window tests and the benchmarks both need. Kept free of Qt Test,
// so that the benchmarks can use it without it.
namespace shared {

// Frame "Sonne" with both trails on, as a user sets it up.
void sunWithBothTrails(TForm1 &form);

// The process's resident memory in bytes, from the kernel's own count of its
// pages (on Windows its working set); 0 when it cannot be read.
long long residentBytes();

} // namespace shared

#endif
