#!/usr/bin/env bash
# Times a large drop on the real Korvane.exe under Wine: COUNT copies of a small program with
# an icon, dropped at once through a real X drag-and-drop on a launcher whose open category is
# empty and whose window is large enough (20-pixel icons, eight columns) to show every new item.
# Reports the time from the drop to the category file holding every item, to the window's last
# change (the frame showing the last item's icon), and the longest time the window went without
# a visible change meanwhile (the launcher is meant to show progress at least once a second).
# Runs inside scripts/wine-env; arguments: Korvane.exe, the program to copy, COUNT.
set -uo pipefail
exe=$(realpath "$1")
program=$(realpath "$2")
count=${3:-100}
here=$(cd "$(dirname "$0")" && pwd)
wait_window="$here/../../scripts/wait-window"
work=$(mktemp -d)
watch_pid=""
launcher_pid=""
finish() {
    [ -n "$watch_pid" ] && kill "$watch_pid" 2>/dev/null
    if [ -n "$launcher_pid" ] && kill -0 "$launcher_pid" 2>/dev/null; then
        wine taskkill /im Korvane.exe >/dev/null 2>&1
        for _ in $(seq 1 50); do kill -0 "$launcher_pid" 2>/dev/null || break; sleep 0.1; done
    fi
    rm -rf "$work"
}
trap finish EXIT
cd "$work"
cp "$exe" Korvane.exe
gcc -O2 -o xdnd_drop "$here/../../tests/e2e/tools/xdnd_drop.c" -lX11 || exit 1
gcc -O2 -o screen_watch "$here/screen_watch.c" -lX11 || exit 1

# The window covers most of the 1280x800 screen; the category "基准" starts empty.
left=0 top=0 width=1240 height=780
mkdir data programs
printf '[类别数据]\r\n类别=基准#@#@#\r\n上次打开=基准\r\n图片大小=20\r\n横向图标列数=8\r\n[窗口数据]\r\n左边=%s\r\n顶边=%s\r\n宽=%s\r\n高=%s\r\n' \
    $left $top $width $height | iconv -f utf-8 -t gbk >data/data.s
: >"data/基准.ini"
for i in $(seq -w 1 "$count"); do cp "$program" "programs/程序$i.exe"; done

items() { iconv -f gbk -t utf-8 "data/基准.ini" 2>/dev/null | grep -c '^图标hash='; }
now() { date +%s.%N; }

wine Korvane.exe >/dev/null 2>&1 &
launcher_pid=$!
"$wait_window" "Korvane" 30 >/dev/null || exit 1
sleep 1.5  # the start-up relayout and first frame

./screen_watch $left $top $width $height 50 >changes.txt &
watch_pid=$!
sleep 0.3

t_drop=$(now)
./xdnd_drop -t 60 $((left + width / 2)) $((top + height / 2)) programs/*.exe || exit 1
t_handed=$(now)
boxes=0
t_file=""
for _ in $(seq 1 3000); do
    if [ "$(items)" -ge "$count" ]; then t_file=$(now); break; fi
    box=$(xdotool search --onlyvisible --name '信息' 2>/dev/null | head -1)
    if [ -n "$box" ]; then
        xdotool windowfocus --sync "$box" key Return 2>/dev/null
        boxes=$((boxes + 1))
        sleep 0.3
    fi
    sleep 0.05
done
[ -n "$t_file" ] || { echo "the category holds $(items) items, expected $count" >&2; exit 1; }
# The final reload paints after the last item is written; wait for the picture to settle.
sleep 3
kill "$watch_pid" 2>/dev/null
wait "$watch_pid" 2>/dev/null
watch_pid=""

awk -v drop="$t_drop" -v handed="$t_handed" -v file="$t_file" -v count="$count" -v boxes="$boxes" '
    $1 > drop { n++; t[n] = $1 }
    END {
        if (n == 0) { print "the window never changed after the drop"; exit 1 }
        # Until the hand-over the launcher has no drop to show; from then on it should
        # show progress at least once a second.
        gap = t[1] - handed
        for (i = 2; i <= n; i++) if (t[i] - t[i - 1] > gap) gap = t[i] - t[i - 1]
        list = ""
        for (i = 1; i <= n; i++) list = list sprintf(" %.2f", t[i] - drop)
        printf "drop of %d programs\n", count
        printf "  drop handed over (XdndFinished):  %6.2f s\n", handed - drop
        printf "  first visible change:             %6.2f s\n", t[1] - drop
        printf "  every item in the category file:  %6.2f s\n", file - drop
        printf "  last visible change (all shown):  %6.2f s\n", t[n] - drop
        printf "  visible changes:                  %d, at%s s\n", n, list
        printf "  longest time without a change after the hand-over: %.2f s (%s)\n", gap,
               gap <= 1.0 ? "repainted at least once a second" : "NOT repainted every second"
        printf "  message boxes answered:           %d\n", boxes
    }' changes.txt
