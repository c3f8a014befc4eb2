#!/usr/bin/env bash
# End to end under Wine: "设置开机启动" of the "设置" menu writes the program's quoted path under
# the machine's Run key, says so, and a second click removes it again.
# Runs inside scripts/wine-env (a display and a warm wineserver); argument: Korvane.exe.
set -uo pipefail
source "$(dirname "$0")/common.sh"
enter_work_folder "$1"

run_key='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run'
run_value() { wine reg query "$run_key" /v Korvane 2>/dev/null | tr -d '\r' | awk '/Korvane/{sub(/.*REG_SZ[ \t]*/, ""); print}'; }
wine reg delete "$run_key" /v Korvane /f >/dev/null 2>&1

start_launcher 1
# The "设置" button of the top bar: 54 to 80 pixels left of the window's right edge.
origin=$(window_origin)
settings_x=$((${origin%,*} + 318 - 67))
settings_y=$((${origin#*,} + 12))

choose_autostart() {
    local before box
    before=$(shown_windows)
    pointer_to "$settings_x" "$settings_y"
    xdotool click 1
    window_shown_since "$before" >/dev/null || return 1
    sleep 0.3
    before=$(shown_windows)
    xdotool key Down Return
    box=$(window_shown_since "$before") || return 1
    answer_box "$box"
}

check "the menu item is chosen and its message answered" choose_autostart
check "the Run value holds the quoted path" becomes bash -c "[[ \"\$(wine reg query '$run_key' /v Korvane 2>/dev/null)\" == *'\"'*'Korvane.exe\"'* ]]"
echo "Run value: $(run_value)"

check "chosen again" choose_autostart
check "the Run value is gone" becomes bash -c "! wine reg query '$run_key' /v Korvane >/dev/null 2>&1"

stop_launcher
report
