#!/usr/bin/env bash
# Korvane.exe loads at start only the system DLLs its first frame needs. Shell32, GDI+, WINMM
# and the DLLs behind them (ole32, comctl32, ...) cost Wine a large part of the start, so
# everything taken from them is delay-loaded (platform/win32/delay_imports.cmake); a function
# that is not listed there links through the ordinary import library and brings its DLL back
# into the start.
# The Common Controls 6 manifest adds no import, but under it the standard controls (static,
# list box, button, edit) are comctl32's: one made before the first frame loads comctl32 into
# the start all the same, which this table does not show. The hint label and the folder
# preview list are therefore made when first shown. Under Wine with a display (scripts/test),
# the check therefore also starts the exe and reads which DLLs it loaded by the time its window
# has been up for a second.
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

# DLLs that nothing of an idle start needs: a control or a call that brings one of them into
# the start shows up here.
not_at_start="comctl32.dll comdlg32.dll"
if [ -n "${DISPLAY:-}" ] && command -v wine >/dev/null; then
    here=$(cd "$(dirname "$0")" && pwd)
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    cp "$exe" "$work/Korvane.exe"
    mkdir "$work/data" && printf '\0' >"$work/data/zub.s" # not the first start: no thank-you panel
    (cd "$work" && WINEDEBUG=+loaddll exec wine Korvane.exe >"$work/loaded.log" 2>&1) &
    pid=$!
    if "$here/../../scripts/wait-window" Korvane 30 >/dev/null; then
        sleep 1
        for dll in $not_at_start; do
            if grep -qi "Loaded L\"[^\"]*\\\\$dll\"" "$work/loaded.log"; then
                echo "start_imports: Korvane.exe loads $dll at start (a control or a call of its start needs it)" >&2
                status=1
            fi
        done
    else
        echo "start_imports: Korvane.exe showed no window" >&2
        status=1
    fi
    (cd "$work" && wine taskkill /im Korvane.exe >/dev/null 2>&1) || true
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
fi
exit $status
