#!/usr/bin/env bash
# End to end under Wine: the real Korvane.exe on a data folder that takes no more writes. The
# folder is a small tmpfs filled to the brim, and later remounted read-only. Files dropped on
# the window, a new category and the menu choice "关闭声音" each bring up one message box
# saying what was not saved; the launcher keeps running with its items shown, ends without a
# word, and nothing in data\ changes.
# Mounting needs root: where it is not permitted the suite is skipped (exit code 77).
# Runs inside scripts/wine-env (a display and a warm wineserver); argument: Korvane.exe.
set -uo pipefail
source "$(dirname "$0")/common.sh"
enter_work_folder "$1"
gcc -O2 -o "$work/xdnd_drop" "$here/tools/xdnd_drop.c" -lX11 || exit 1

data=$work/data
unmount_data() {
    umount "$data/zub.s" 2>/dev/null
    umount "$data" 2>/dev/null || umount -l "$data" 2>/dev/null
}
# The launcher goes first: a file it holds would keep the folder busy.
trap 'if [ -n "${launcher_pid:-}" ]; then stop_launcher; fi; unmount_data; rm -rf "$work" "$outside"' EXIT

mkdir -p "$data"
if ! mount -t tmpfs -o size=1m korvane-data "$data" 2>/dev/null; then
    echo "skipped: mounting a tmpfs as the data folder is not permitted here"
    exit 77
fi
bash "$here/../../scripts/make-sample-data" "$outside/sample"
cp -a "$outside/sample/data/." "$data/"
# The launcher holds its lock file open for writing as long as it runs, and a file open for
# writing keeps a file system from going read-only: the lock file lies on another one.
printf '\0' >"$outside/zub.s"
mount --bind "$outside/zub.s" "$data/zub.s" || exit 1

# Message boxes are counted, and their texts read, in Wine's trace of them.
log=$work/wine.log
WINEDEBUG=trace+msgbox wine Korvane.exe >/dev/null 2>"$log" &
launcher_pid=$!
window_id=$("$wait_window" Korvane 30)
sleep 0.8
check "the window appears" test -n "$window_id"

# A text as Wine's trace writes it: printable ASCII as it is, any other character as "\" and
# four hex digits.
traced() {
    local hex out="" i unit
    hex=$(printf '%s' "$1" | iconv -f utf-8 -t utf-16be | od -An -v -tx1 | tr -d ' \n')
    for ((i = 0; i < ${#hex}; i += 4)); do
        unit=${hex:i:4}
        if [[ $unit == 00* ]] && ((16#${unit:2} >= 32 && 16#${unit:2} < 127)); then
            out+=$(printf "\\x${unit:2}")
        else
            out+="\\$unit"
        fi
    done
    printf '%s' "$out"
}
boxes_shown() { grep -ac 'MSGBOX_OnInit' "$log"; }
more_boxes_than() { [ "$(boxes_shown)" -gt "$1" ]; }
boxes_seen=0
# After a command: exactly one more box came up, it holds the text, and once it is answered
# no other follows.
one_box_saying() { # text
    becomes -t 10 more_boxes_than "$boxes_seen" || return 1
    boxes_seen=$((boxes_seen + 1))
    local box
    box=$("$wait_window" '信息' 5) && answer_box "$box"
    sleep 1
    [ "$(boxes_shown)" = "$boxes_seen" ] && grep -a 'MSGBOX_OnInit' "$log" | tail -1 | grep -qF "$(traced "$1")"
}
# The data folder: every name, and every file's contents but the lock's.
folder_state() { (cd "$data" && find . | sort && find . -type f ! -name zub.s -exec md5sum {} + | sort); }
park_pointer() { pointer_to 700 600; sleep 1; }
category_button=$((50 + 318 - 123))
drop() { "$work/xdnd_drop" -t 20 250 200 "$@"; }
printf 'one' >"$outside/一.txt"
printf 'two' >"$outside/二.txt"
printf 'three' >"$outside/三.txt"

# Filled to the brim: a write of any size fails now, while an empty file still can be made.
dd if=/dev/zero of="$data/filler" bs=4k >/dev/null 2>&1
check "the data folder is full" test "$(df --output=avail "$data" | tail -1 | tr -d ' ')" = 0
# The tabs and the items, below the top bar (whose buttons keep the highlight of the last
# command).
snap_tabs_and_items() { snapshot 50 $((50 + 27)) 318 267 "$1"; }
park_pointer
snap_tabs_and_items before.png
before=$(folder_state)

drop "$outside/一.txt" "$outside/二.txt"
check "two files dropped on a full disk bring up one message" one_box_saying "拖入的文件中有 2 个没有添加为项目"

check "the data folder goes read-only" mount -o remount,ro "$data"
menu_command "$category_button" 1 # 新建类别
box=$("$wait_window" "输入项目" 10)
check "the new category's name box appears" test -n "$box"
check "a name is typed into it" type_into_box "$box" fresh
check "a new category on a read-only folder brings up one message" one_box_saying "类别“fresh”没有建立"

menu_command "$settings_button" 2 # 关闭声音
check "a menu choice brings up one message" one_box_saying "设置没有写入文件 data.s"

drop "$outside/三.txt"
check "a file dropped on a read-only folder brings up one message" one_box_saying "拖入的文件中有 1 个没有添加为项目"

check "the launcher is still running" kill -0 "$launcher_pid"
park_pointer
snap_tabs_and_items after.png
check "the window still shows its tabs and items as before" same_picture before.png after.png
check "nothing in the data folder changed" test "$(folder_state)" = "$before"

stop_launcher
check "the launcher ends on a close request" bash -c "! kill -0 $launcher_pid 2>/dev/null"
check "it ends without a message" test "$(boxes_shown)" = "$boxes_seen"
check "nothing in the data folder changed at the end" test "$(folder_state)" = "$before"
launcher_pid=

report
