#!/usr/bin/env bash
# End to end under Wine: the real Korvane.exe in a fresh folder. It makes its data folder,
# the first start shows the thank-you panel in a window grown for it, which gets its size
# back when the panel closes, a second instance ends at once without touching anything, a
# close request saves the window's geometry, and a stored size is restored at the next start.
# Runs inside scripts/wine-env (a display and a warm wineserver); argument: Korvane.exe.
set -uo pipefail
source "$(dirname "$0")/common.sh"
enter_work_folder "$1"

# First start in an empty folder
fresh_start=1 start_launcher
check "the window appears" test -n "$window_id"
check "the data folder is made" test -d data
check "the lock file holds one zero byte" test "$(od -An -tx1 data/zub.s 2>/dev/null | tr -d ' ')" = "00"
check "the designed position" test "$(window_origin)" = "50,50"
size_is() { [ "$(window_size)" = "$1" ]; }
check "the window grows for the thank-you panel" becomes size_is 314x424
# The panel's button: frame at 16,32, button at 192,192 in it, 72x24.
pointer_to $((50 + 16 + 192 + 36)) $((50 + 32 + 192 + 12))
xdotool click 1
check "its button closes it and the window has the designed size again" becomes size_is 318x294

# A second instance while the first runs
before=$(ls -l --time-style=+%s.%N data)
t0=$(date +%s.%N)
timeout 30 wine Korvane.exe >/dev/null 2>&1
rc=$?
t1=$(date +%s.%N)
echo "second instance ended with code $rc after $(echo "$t1 - $t0" | bc) s"
check "the second instance exits with code 0" test "$rc" = 0
check "the second instance touches nothing" test "$before" = "$(ls -l --time-style=+%s.%N data)"

# A close request saves the geometry
stop_launcher
check "the launcher ends on a close request" bash -c "! kill -0 $launcher_pid 2>/dev/null"
saved=$(settings_text)
check "the geometry is saved" grep -q '^\[窗口数据\]' <<<"$saved"
for kv in "左边=50" "顶边=50" "宽=318" "高=294"; do
    check "saved $kv" grep -q "^$kv"$'\r'"\$" <<<"$saved"
done

# A stored size is restored
printf '[窗口数据]\r\n左边=60\r\n顶边=40\r\n宽=400\r\n高=300\r\n' | iconv -f utf-8 -t gbk >data/data.s
start_launcher
check "the stored size is restored" test "$(window_size)" = "400x300"
check "the stored position is restored" test "$(window_origin)" = "60,40"
stop_launcher

report
