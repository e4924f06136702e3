#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows program under Wine, as CTest's emulator for the Windows
# build. Wine hands a Unix variable whose name starts with QT_ to a Windows
# program only when it is spelled WINEQT_..., so each is passed on so; an
# absolute Unix path in one (a configfile=) names the same file on Wine's
# drive Z:.
for name in $(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p'); do
    eval "export WINE$name=\"\$$name\""
done
exec wine "$@"
