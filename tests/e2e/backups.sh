#!/usr/bin/env bash
# End to end under Wine: the real Korvane.exe keeps backups of its text files. A start writes
# one zip into the data folder's backup folder holding "data.s", every category file and
# "timedata.s" byte for byte; a start with nothing changed since the last backup writes none; a category file
# zero-filled while the launcher was away comes back at the next start from that backup, with
# one message box, the damaged copy kept beside it under a name that is no category.
# Runs inside scripts/wine-env (a display and a warm wineserver); argument: Korvane.exe.
set -uo pipefail
source "$(dirname "$0")/common.sh"
enter_work_folder "$1"
bash "$here/../../scripts/make-sample-data" "$work"
printf '每年每月每日9时0分#$#1 #$#早#$##*#' | iconv -f utf-8 -t gbk >data/timedata.s

backup_folder=data/$(printf '备份')
zips() { find "$backup_folder" -maxdepth 1 -name '*.zip' 2>/dev/null | sort; }
zip_count() { zips | wc -l; }
zip_count_is() { [ "$(zip_count)" = "$1" ]; }
# Every entry of the zip is the data folder's file of that name, byte for byte, and every
# text file of the data folder is in it. Entry names are GBK, which Python reads as cp437; Wine
# keeps the names of the Unix folder in UTF-8.
holds_the_text_files() { # zip
    python3 - "$1" <<'PY'
import os, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    held = {i.filename.encode("cp437").decode("gbk").encode(): z.read(i) for i in z.infolist()}
names = {n for n in os.listdir(b"data") if n.lower().endswith(b".ini")} | {b"data.s", b"timedata.s"}
same = all(open(b"data/" + n, "rb").read() == b for n, b in held.items())
sys.exit(0 if same and set(held) == names else 1)
PY
}

start_launcher
check "the window appears" test -n "$window_id"
check "one backup is written after the start" becomes -t 10 zip_count_is 1
first=$(zips)
check "it holds data.s, every category file and timedata.s as they are" holds_the_text_files "$first"
stop_launcher

# The close request stored the window's place in data.s: the next start backs that up, and the
# one after it finds nothing changed.
start_launcher 3
stop_launcher
backups_then=$(zip_count)
start_launcher 3
check "a start with nothing changed since the last backup writes none" zip_count_is "$backups_then"
stop_launcher

category=$(cd data && ls *.ini | head -1)
original=$(md5sum <"data/$category")
size=$(stat -c %s "data/$category")
head -c "$size" /dev/zero >"data/$category"
log=$work/wine.log
WINEDEBUG=trace+msgbox wine Korvane.exe >/dev/null 2>"$log" &
launcher_pid=$!
# The box comes up as soon as the window has shown, and the window steps aside for it.
box=$("$wait_window" '信息' 30)
check "one box tells of it after the first frame" test -n "$box"
check "the zero-filled category file is restored" test "$(md5sum <"data/$category")" = "$original"
kept=$(ls data | grep -F "$category." | head -1)
check "the damaged copy is kept beside it" test "$(tr -d '\0' <"data/$kept" | wc -c)" = 0 -a -n "$kept"
[ -n "$box" ] && answer_box "$box"
sleep 1
check "only one box" test "$(grep -ac 'MSGBOX_OnInit' "$log")" = 1
check "the restore leaves the backups as they were" zip_count_is "$backups_then"
stop_launcher

report
