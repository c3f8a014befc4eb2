#!/usr/bin/env bash
# Korvane.exe loads at start only the system DLLs its first frame needs. Shell32, GDI+, WINMM
# and the DLLs behind them (ole32, comctl32, ...) cost Wine a large part of the start, so
# everything taken from them is delay-loaded (platform/win32/delay_imports.cmake); a function
# that is not listed there links through the ordinary import library and brings its DLL back
# into the start.
# The Common Controls 6 manifest adds no import, but under it the standard controls (static,
# list box, button, edit) are comctl32's: one made before the first frame loads comctl32 into
# the start all the same, which this table does not show. The hint label and the folder
# preview list are therefore made when first shown.
set -euo pipefail
exe=$1
objdump=$(command -v x86_64-w64-mingw32-objdump || command -v objdump)
allowed=" ADVAPI32.dll GDI32.dll KERNEL32.dll MSIMG32.dll msvcrt.dll USER32.dll "
status=0
while read -r dll; do
    case $allowed in
    *" $dll "*) ;;
    *)
        echo "start_imports: Korvane.exe loads $dll at start; delay-load what it takes from it:" >&2
        "$objdump" -p "$exe" | awk -v dll="$dll" '/DLL Name:/ { on = ($3 == dll) } on && /^\t[ 0-9a-f]+\t/ { print "    " $NF }' >&2
        status=1
        ;;
    esac
done < <("$objdump" -p "$exe" | awk '/DLL Name:/ { print $3 }')
exit $status
