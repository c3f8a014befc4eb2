#!/usr/bin/env bash
# Times a large drop on the real Korvane.exe under Wine: COUNT copies of a small program with
# an icon, dropped at once through a real X drag-and-drop on a launcher whose open category is
# empty and whose window is large enough (20-pixel icons, eight columns) to show every new item.
# Reports the time from the drop to the category file holding every item, to the window's last
# change (the frame showing the last item's icon), and the longest time the window went without
# a visible change meanwhile (the launcher is meant to show progress at least once a second).
# Also the time per item from the hand-over, and when the file held 100, 1000, 2000 … items.
# KORVANE_DROP_BENCH_LIMIT (seconds after the hand-over, 900 by default) caps the wait: a run
# cut short reports the milestones it reached (a slow build on thousands of files).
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

# The window covers most of the 1280x800 screen; the category "基准" starts empty. A lock file
# as a launcher that has run before has one keeps the first start's thank-you panel away.
left=0 top=0 width=1240 height=780
mkdir data programs
printf '\0' >data/zub.s
printf '[类别数据]\r\n类别=基准#@#@#\r\n上次打开=基准\r\n图片大小=20\r\n横向图标列数=8\r\n[窗口数据]\r\n左边=%s\r\n顶边=%s\r\n宽=%s\r\n高=%s\r\n' \
    $left $top $width $height | iconv -f utf-8 -t gbk >data/data.s
: >"data/基准.ini"
# Hard links where the file system allows: thousands of copies of the program would be gigabytes.
cp "$program" programs/original.bin
for i in $(seq -w 1 "$count"); do
    ln programs/original.bin "programs/程序$i.exe" 2>/dev/null || cp "$program" "programs/程序$i.exe"
done

# One process per look (the key's ASCII tail is enough): the watching takes little of the
# processor the launcher needs.
items() { local n; n=$(grep -c 'hash=' "data/基准.ini" 2>/dev/null); echo "${n:-0}"; }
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
limit=${KORVANE_DROP_BENCH_LIMIT:-900}
milestones=""   # "items seconds-after-the-drop" pairs
next_milestone=100
looks=0
while :; do
    held=$(items)
    while [ "$next_milestone" -le "$held" ] && [ "$next_milestone" -le "$count" ]; do
        milestones="$milestones $next_milestone $(now)"
        if [ "$next_milestone" -lt 1000 ]; then next_milestone=1000; else next_milestone=$((next_milestone + 1000)); fi
    done
    if [ "$held" -ge "$count" ]; then t_file=$(now); break; fi
    if awk -v a="$(now)" -v b="$t_handed" -v l="$limit" 'BEGIN { exit !(a - b > l) }'; then break; fi
    looks=$((looks + 1))
    box=""
    [ $((looks % 10)) -eq 0 ] && box=$(xdotool search --onlyvisible --name '信息' 2>/dev/null | head -1)
    if [ -n "$box" ]; then
        xdotool windowfocus --sync "$box" key Return 2>/dev/null
        boxes=$((boxes + 1))
        sleep 0.3
    fi
    sleep 0.05
done
cut_short=""
if [ -z "$t_file" ]; then
    cut_short="cut short ${limit} s after the hand-over with $(items) of $count items in the file"
    t_file=$(now)
fi
# The final reload paints after the last item is written; wait for the picture to settle.
sleep 3
kill "$watch_pid" 2>/dev/null
wait "$watch_pid" 2>/dev/null
watch_pid=""

awk -v drop="$t_drop" -v handed="$t_handed" -v file="$t_file" -v count="$count" -v boxes="$boxes" \
    -v milestones="$milestones" -v cut_short="$cut_short" '
    $1 > drop { n++; t[n] = $1 }
    END {
        if (n == 0) { print "the window never changed after the drop"; exit 1 }
        # Until the hand-over the launcher has no drop to show; from then on it should
        # show progress at least once a second.
        gap = t[1] - handed
        for (i = 2; i <= n; i++) if (t[i] - t[i - 1] > gap) gap = t[i] - t[i - 1]
        # A window that stopped changing while items were still being added counts too.
        last = 0
        for (i = 1; i <= n; i++) if (t[i] <= file) last = t[i]
        if (last > 0 && file - last > gap) gap = file - last
        list = ""
        for (i = 1; i <= n && i <= 25; i++) list = list sprintf(" %.2f", t[i] - drop)
        if (n > 25) list = list " …"
        printf "drop of %d programs\n", count
        printf "  drop handed over (XdndFinished):  %6.2f s\n", handed - drop
        printf "  first visible change:             %6.2f s\n", t[1] - drop
        if (cut_short != "") printf "  %s\n", cut_short
        else printf "  every item in the category file:  %6.2f s (%.2f s after the hand-over, %.2f ms per item)\n",
                    file - drop, file - handed, (file - handed) / count * 1000
        m = split(milestones, ms, " ")
        for (i = 1; i + 1 <= m; i += 2)
            printf "    %5d items in the file:        %6.2f s (%.2f ms per item from the hand-over)\n",
                   ms[i], ms[i + 1] - drop, (ms[i + 1] - handed) / ms[i] * 1000
        printf "  last visible change (all shown):  %6.2f s\n", t[n] - drop
        printf "  visible changes:                  %d, at%s s\n", n, list
        printf "  longest time without a change after the hand-over: %.2f s (%s)\n", gap,
               gap <= 1.0 ? "repainted at least once a second" : "NOT repainted every second"
        printf "  message boxes answered:           %d\n", boxes
        if (cut_short != "") exit 1
    }' changes.txt
