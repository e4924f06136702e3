# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds for 64-bit Windows with Debian's MinGW-w64 compiler in its
# POSIX threads variant (g++-mingw-w64-x86-64-posix), whose std::thread and
# std::mutex Qt and GoogleTest need. There long double is the 80-bit x87
# type, so the scene takes the native path. The programs and tests run under
# Wine, which CTest puts in front of every test program of the build (through
# scripts/wine-run.sh, which hands Qt's variables on).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_CROSSCOMPILING_EMULATOR sh ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)

# Headers and libraries from the MinGW sysroot and from the prefixes handed
# in through CMAKE_PREFIX_PATH (GoogleTest, GMP and MPFR, Qt), never from
# the build machine's /usr; its programs (Qt's code generators) are found
# as usual.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes linked in statically, so a program, library or
# plugin needs no libstdc++ DLL beside it (winpthread's stays a DLL).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

# The prefixes handed in count as roots of their own, so that what they hold
# is found as well.
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})
