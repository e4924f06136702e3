# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds for arm64 with Debian's cross compiler and the arm64 libraries
# installed beside the native ones (multiarch: dpkg --add-architecture arm64).
# The programs and tests run under qemu's user-mode emulation, which CTest
# puts in front of every test program of the build.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)

# Qt's code generators (moc, uic) are the build machine's own.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake)

# Libraries and headers for the target only: the arm64 ones under /usr.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
