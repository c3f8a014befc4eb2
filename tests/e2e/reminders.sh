#!/usr/bin/env bash
# End to end under Wine: the reminders of the real Korvane.exe. "计划提醒" in the "设置" menu
# opens the window "计划任务-添加提醒" beside the launcher, which goes on taking commands; a
# second "计划提醒" opens no second window. "添加提醒" appends the typed message with the time
# in the date boxes to data/timedata.s (GBK), after the records that were there; "5分钟后提醒"
# and a number typed into the countdown box (which has the focus when the window opens) with
# Enter append "临时提醒！" for that many minutes from now. The sound ticked in the window is
# stored under "提醒音" when the window closes, by Escape or with the launcher's end. The list
# shows the records soonest due first, the ones never due again after them; a double click on
# a row loads its record into the boxes and "修改提醒" replaces that record in its place in
# the file. A record due in the coming minute is announced by a balloon at the tray icon in
# that minute.
# Runs inside scripts/wine-env (a display and a warm wineserver); argument: Korvane.exe.
set -uo pipefail
source "$(dirname "$0")/common.sh"
enter_work_folder "$1"
screenshot="$here/../../build/reminders.png"

# Local times as a reminder's pattern: "2024年5月20日8时3分".
pattern_at() { date -d "@$1" +'%Y年%-m月%-d日%-H时%-M分'; }
# The records of timedata.s, one a line, as UTF-8: pattern#$#weekdays#$#message#$#
records() { iconv -f gbk -t utf-8 data/timedata.s 2>/dev/null | sed 's/#\*#/\n/g' | sed '/^$/d'; }
record_count_is() { [ "$(records | wc -l)" = "$1" ]; }
# Record n is one of the records given.
record_is() { # n record...
    local got want
    got=$(records | sed -n "$1p")
    shift
    for want; do [ "$got" = "$want" ] && return 0; done
    echo "record found: $got; expected: $*" >&2
    return 1
}

# Two records: one due every day at the minute `due` starts (announced below), one far off.
# The launcher counts the minute it starts in as examined, so the due minute is one that
# begins well after the start.
now=$(date +%s)
due=$((now - now % 60 + 60))
[ $((now % 60)) -lt 40 ] || due=$((due + 60))
early="$(date -d "@$due" +'每年每月每日%-H时%-M分')#\$##\$#早会#\$#"
later='2030年1月2日3时4分#$#2 3 #$#交报告#$#'
mkdir -p data
printf '%s#*#%s#*#' "$early" "$later" | iconv -f utf-8 -t gbk >data/timedata.s

# The balloon is one of explorer's own windows, with no title, shown beside its tray window.
# Every window of explorer but the tray's is noted with the time it was seen; the pointer stays
# away from the tray, whose tooltip would be one as well. The watch ends with the scratch folder.
pointer_to 900 700
balloons=$work/balloons
(
    while [ -d "$work" ]; do
        for w in $(xdotool search --onlyvisible --class '^explorer\.exe$' 2>/dev/null); do
            [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "Wine System Tray" ] || echo "$(date +%s) $w"
        done >>"$balloons" 2>/dev/null
        sleep 0.3
    done
) &
watcher=$!

start_launcher 1
check "the launcher's window appears" test -n "$window_id"
[ -n "$window_id" ] || { kill "$watcher"; report; exit 1; }

# "计划提醒" is the 11th entry of "设置", separators not counted.
open_reminders() { menu_command "$settings_button" 11; }
title="计划任务-添加提醒"
reminder_windows() { xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | wc -l; }

# Form point (x, y) of the reminder window on the screen: Wine draws its frame, a 3-pixel
# border and a 19-pixel caption, so the form starts 3 pixels right and 22 below the corner.
click_form() { # x y
    local at
    at=$(origin_of "$reminders") || return 1
    xdotool mousemove --sync $((${at%,*} + 3 + $1)) $((${at#*,} + 22 + $2)) click 1
    sleep 0.3
}
# Keys for the reminder window, which gets the X focus first.
keys_to_form() {
    xdotool windowfocus --sync "$reminders" 2>/dev/null
    sleep 0.2
    xdotool "$@"
}

# --- the window beside the launcher ---------------------------------------------------------------
opened_from=$(date +%s)
open_reminders
reminders=$("$wait_window" "$title" 10)
opened_by=$(date +%s)
check "\"计划提醒\" opens the reminder window" test -n "$reminders"
[ -n "$reminders" ] || { stop_launcher; kill "$watcher"; report; exit 1; }

menu_command "$display_button" 4 # 图标大小 32x32
check "the launcher takes commands while the window is open" becomes setting_is 图片大小 32
check "the reminder window stays open meanwhile" is_shown "$reminders"
open_reminders
sleep 1
check "a second \"计划提醒\" opens no second window" test "$(reminder_windows)" = 1
check "the window that is open stays" is_shown "$reminders"

# --- new records -----------------------------------------------------------------------------------
# The message box spans form (8, 320) to (512, 416); "添加提醒" is at (408, 216), 104 x 26.
# xdotool types a character missing from the keyboard map by binding it to a spare key for
# the moment; a long delay gives Wine the time to read the binding before it goes.
click_form 200 360
keys_to_form type --delay 1000 "周会"
keys_to_form type --delay 30 " room 3"
click_form 460 229
check "\"添加提醒\" appends a record" becomes record_count_is 3
check "with the time the date boxes showed at opening and the typed message" record_is 3 \
    "$(pattern_at "$opened_from")#\$##\$#周会 room 3#\$#" "$(pattern_at "$opened_by")#\$##\$#周会 room 3#\$#"
check "the records that were there stay first" test "$(records | head -2)" = "$(printf '%s\n%s' "$early" "$later")"

# "5分钟后提醒" at (8, 422), 96 x 24.
asked=$(date +%s)
click_form 56 434
check "\"5分钟后提醒\" appends a record" becomes record_count_is 4
done_at=$(date +%s)
check "for five minutes from now, with the temporary message" record_is 4 \
    "$(pattern_at $((asked + 300)))#\$##\$#临时提醒！#\$#" "$(pattern_at $((done_at + 300)))#\$##\$#临时提醒！#\$#"

# --- a record changed in its place -----------------------------------------------------------------
# The list, soonest due first: 早会 (in a minute or two), 临时提醒！ (in five), then the ones never
# due again: 交报告 (a Wednesday kept to Mondays and Tuesdays) and 周会 (this minute). Rows
# are 14 pixels high under a 20-pixel heading. "修改提醒" at (408, 246), 104 x 26, is
# disabled until a row is loaded.
before=$(records)
others=$(records | sed -n '1p;3p;4p')
click_form 460 259
sleep 0.5
check "\"修改提醒\" does nothing while no record is loaded" test "$(records)" = "$before"
xdotool mousemove --sync $(($(origin_of "$reminders" | cut -d, -f1) + 3 + 100)) \
    $(($(origin_of "$reminders" | cut -d, -f2) + 22 + 8 + 2 + 20 + 2 * 14 + 7)) click --repeat 2 --delay 80 1
sleep 0.5
click_form 200 400
keys_to_form key ctrl+End
keys_to_form type --delay 30 " v2"
click_form 460 259
check "\"修改提醒\" replaces the loaded record in its place" becomes record_is 2 \
    "2030年1月2日3时4分#\$#2 3 #\$#交报告 v2#\$#"
check "and adds none" record_count_is 4
check "the others stay as they were" test "$(records | sed -n '1p;3p;4p')" = "$others"

# A picture of the window with its records, for people to look at.
sleep 0.5
geometry=$(window_info "$reminders" | awk '/Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print w "x" h "+" x "+" y}')
import -window root -crop "$geometry" +repage "$screenshot" 2>/dev/null ||
    echo "no picture of the window saved" >&2

# --- the sound, stored when the window closes ------------------------------------------------------
# The sound buttons lie at (416, 80 + 16 (n - 1)), 96 x 16.
click_form 440 136 # 提醒铃声4
keys_to_form key Escape
check "Escape closes the window" becomes is_gone "$reminders"
check "the sound ticked is stored when it closes" becomes setting_is 提醒音 4

# --- the countdown box --------------------------------------------------------------------------------
open_reminders
reminders=$("$wait_window" "$title" 10)
check "the window opens again" test -n "$reminders"
asked=$(date +%s)
keys_to_form key End BackSpace BackSpace BackSpace BackSpace
keys_to_form type 12
keys_to_form key Return
check "minutes typed into the countdown box and Enter append a record" becomes record_count_is 5
done_at=$(date +%s)
check "for that many minutes from now" record_is 5 \
    "$(pattern_at $((asked + 720)))#\$##\$#临时提醒！#\$#" "$(pattern_at $((done_at + 720)))#\$##\$#临时提醒！#\$#"

# --- the announcement ------------------------------------------------------------------------------
# The one wait of the suite: up to 20 seconds into the due minute. KORVANE_E2E_NO_WAITS (the
# test command sets it for its second locale, as the announcement does not depend on it)
# leaves it out.
if [ -z "${KORVANE_E2E_NO_WAITS:-}" ]; then
    balloon_seen() { [ -s "$balloons" ]; }
    left=$((due + 20 - $(date +%s)))
    check "a record due is announced by a balloon at the tray" becomes -t $((left > 1 ? left : 1)) balloon_seen
    first_balloon=$(head -1 "$balloons" 2>/dev/null | cut -d' ' -f1)
    check "in the minute it is due, not before" test "${first_balloon:-0}" -ge "$due"
fi

# --- the launcher's end with the window open -------------------------------------------------------
click_form 440 168 # 提醒铃声6
stop_launcher
launcher_pid=
check "ending the launcher with the window open stores the sound ticked" setting_is 提醒音 6

kill "$watcher" 2>/dev/null
wait "$watcher" 2>/dev/null
report
