// SPDX-License-Identifier: GPL-3.0-or-later
#include "Startup.h"

// Hands argc and argv to runProgram, whose return value becomes the exit status.
int main(int argc, char *argv[]) { return selvaro::runProgram(argc, argv); }
