// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shared.h"

#include <QCheckBox>
#include <QRadioButton>

#include <cstdio>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>
#else
#include <unistd.h>
#endif

namespace shared {

// Frame "Sonne" with both trails on, as a user sets it up.
void sunWithBothTrails(TForm1 &form)
{
    form.RGBezugssystemSonne->click();
    form.CBErdspur->setChecked(true);
    form.CBMondspur->setChecked(true);
}

// The process's resident memory in bytes, from the kernel's own count of its
// pages (on Windows its working set); 0 when it cannot be read.
long long residentBytes()
{
#if defined(_WIN32)
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return static_cast<long long>(counters.WorkingSetSize);
#else
    long long size = 0, resident = 0;
    if (std::FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lld %lld", &size, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
#endif
}

} // namespace shared
