#!/usr/bin/env bash
# End to end under Wine: files dropped on the real Korvane.exe through a real X drag-and-drop
# (XDND, as a file manager drops) become items of the open category. A folder, a picture, a
# program and a text file each get their section with the keys in order and an icon file in
# the data folder; three files dropped at once get three sections in the order of the drop;
# files under the program's folder are stored in the "##APP##" form, others with their full
# path; a dropped name that is taken is refused with a message; a name GBK cannot hold is stored as a short path that reaches the file. A shortcut to a
# program becomes an item named after the shortcut with the shortcut's arguments; a shortcut to
# a document becomes an item named after the document.
# Runs inside scripts/wine-env (a display and a warm wineserver).
# Arguments: Korvane.exe, and a small program with an icon to drop.
set -uo pipefail
program=$(realpath "$2")
source "$(dirname "$0")/common.sh"
enter_work_folder "$1"
bash "$here/../../scripts/make-sample-data" "$work"
gcc -O2 -o "$work/xdnd_drop" "$here/tools/xdnd_drop.c" -lX11 || exit 1

category_file=常用.ini  # the open category
section_names() { category_lines | sed -n 's/^\[\(.*\)\]$/\1/p'; }
section_count() { section_names | wc -l; }
# The keys of a section, in file order, on one line.
section_keys() { # section
    category_lines | awk -v s="[$1]" '$0 == s {on = 1; next} /^\[/ {on = 0} on && /=/ {
        printf "%s%s", sep, substr($0, 1, index($0, "=") - 1); sep = " " }'
}
icon_file_of() { # section: the icon file in the data folder, from the UTF-8 name
    local name
    name=$(section_value "$1" "图标hash")
    [ -n "$name" ] && [ -s "data/$name" ]
}
# Answers message boxes (the icon message, for one) while waiting for the category file to
# reach a number of sections. The wait is bounded in time, not in tries: a box that will not
# close takes two seconds a try.
boxes_answered=0
wait_for_sections() { # count [seconds]
    local deadline=$((SECONDS + ${2:-20})) j box
    while [ $SECONDS -lt $deadline ]; do
        [ "$(section_count)" -ge "$1" ] && return 0
        box=$(xdotool search --onlyvisible --name '信息' 2>/dev/null | head -1)
        if [ -n "$box" ]; then
            xdotool windowfocus --sync "$box" key Return 2>/dev/null
            boxes_answered=$((boxes_answered + 1))
            echo "answered message box $box while waiting for $1 sections"
            for j in $(seq 1 20); do
                xdotool search --onlyvisible --name '信息' 2>/dev/null | grep -qx "$box" || break
                sleep 0.1
            done
        fi
        sleep 0.1
    done
    echo "the category has $(section_count) sections, expected $1" >&2
    return 1
}
drop() { ./xdnd_drop -t 20 250 200 "$@"; }

# What is dropped: a folder, a picture, a program and a text file beside the launcher, three
# text files (one with square brackets) elsewhere, and a file whose name GBK cannot hold.
mkdir -p drops/工具箱
convert -size 48x48 xc:'#1e90ff' drops/风景.png
cp "$program" drops/探针.exe
printf 'notes\r\n' >drops/笔记.txt
printf '1' >"$outside/一.txt"
printf '2' >"$outside/二.txt"
printf '3' >"$outside/清单[1].txt"
printf 'k' >drops/한글.txt
printf 'r' >"$outside/说明书.txt"
# Shortcuts are written by the system's own scripting shell object.
printf '%s\r\n' 'Set link = CreateObject("WScript.Shell").CreateShortcut(WScript.Arguments(0))' \
    'link.TargetPath = WScript.Arguments(1)' 'If WScript.Arguments.Count > 2 Then link.Arguments = WScript.Arguments(2)' \
    'link.Save' >make_shortcut.vbs
make_shortcut() { wine cscript //nologo make_shortcut.vbs "$(winepath -w "$1")" "$(winepath -w "$2")" "${@:3}" >/dev/null 2>&1; }
make_shortcut drops/编辑器.lnk drops/探针.exe "-x 1"
make_shortcut drops/便笺.lnk "$outside/说明书.txt"

start_launcher 0.5
check "the window appears" test -n "$window_id"
sections=$(section_count)

snapshot 50 50 318 294 before.png
drop drops/工具箱
check "a folder dropped through XDND is taken" test $? = 0
check "the folder becomes an item" wait_for_sections $((sections + 1))
check "the folder's item is named after the whole folder" test "$(section_names | tail -1)" = "工具箱"
check "the folder's keys: location, icon hash" test "$(section_keys 工具箱)" = "文件位置 图标hash"
check "a folder under the program's folder is stored in the ##APP## form" \
    test "$(section_value 工具箱 文件位置)" = '##APP##drops\工具箱'
check "the folder's icon file exists and is not empty" icon_file_of 工具箱
sleep 0.5
snapshot 50 50 318 294 after.png
check "the new item shows in the window" different_picture before.png after.png

# The same folder again: its name is taken, the user is told, and nothing is added.
drop drops/工具箱
answered=$boxes_answered
wait_for_sections $((sections + 2)) 3 >/dev/null 2>&1  # answers the message; no section comes
check "dropping a name that is taken shows one message" test $((boxes_answered - answered)) = 1
check "dropping a name that is taken adds nothing" test "$(section_count)" = $((sections + 1))

drop drops/风景.png
check "a picture becomes an item" wait_for_sections $((sections + 2))
check "the picture's keys: location, icon hash" test "$(section_keys 风景)" = "文件位置 图标hash"
check "the picture's icon is its thumbnail" test "$(section_value 风景 图标hash | sed 's/.*\.//')" = "bmp"
check "the picture's icon file exists and is not empty" icon_file_of 风景

drop drops/探针.exe
check "a program becomes an item" wait_for_sections $((sections + 3))
check "the program's keys: location, arguments, icon hash" test "$(section_keys 探针)" = "文件位置 运行参数 图标hash"
check "the program has no arguments" test "$(section_value 探针 运行参数)" = "null"
check "the program's icon file exists and is not empty" icon_file_of 探针

drop drops/笔记.txt
check "a text file becomes an item" wait_for_sections $((sections + 4))
check "the text file's keys: location, icon hash" test "$(section_keys 笔记)" = "文件位置 图标hash"
check "the text file's icon file exists and is not empty" icon_file_of 笔记

drop "$outside/一.txt" "$outside/二.txt" "$outside/清单[1].txt"
check "three files dropped at once become three items" wait_for_sections $((sections + 7))
check "the three in the order of the drop, brackets made full-width" \
    test "$(section_names | tail -3 | tr '\n' ' ')" = "一 二 清单【1】 "
check "a file outside the program's folder is stored with its full path" \
    test "$(section_value 二 文件位置)" = "$(winepath -w "$outside/二.txt" 2>/dev/null)"
for name in 一 二 清单【1】; do
    check "$name: location, icon hash" test "$(section_keys "$name")" = "文件位置 图标hash"
    check "$name: its icon file exists and is not empty" icon_file_of "$name"
done

drop drops/한글.txt
check "a name GBK cannot hold still becomes an item" wait_for_sections $((sections + 8))
check "its item name has the missing characters replaced" test "$(section_names | tail -1)" = "__"
stored=$(section_value __ 文件位置)
check "its stored path reaches the file" test -e "$(winepath -u "${stored/'##APP##'/$(winepath -w "$work")\\}" 2>/dev/null)"

drop drops/编辑器.lnk
check "a shortcut to a program becomes an item" wait_for_sections $((sections + 9))
check "it is named after the shortcut" test "$(section_names | tail -1)" = "编辑器"
check "its keys: location, arguments, icon hash" test "$(section_keys 编辑器)" = "文件位置 运行参数 图标hash"
check "its location is the program" test "$(section_value 编辑器 文件位置)" = '##APP##drops\探针.exe'
check "its arguments are the shortcut's" test "$(section_value 编辑器 运行参数)" = "-x 1"
check "its icon file exists and is not empty" icon_file_of 编辑器

drop drops/便笺.lnk
check "a shortcut to a document becomes an item" wait_for_sections $((sections + 10))
check "it is named after the document" test "$(section_names | tail -1)" = "说明书"
check "its keys: location, icon hash" test "$(section_keys 说明书)" = "文件位置 图标hash"
check "its location is the document" test "$(section_value 说明书 文件位置)" = "$(winepath -w "$outside/说明书.txt" 2>/dev/null)"
check "its icon file exists and is not empty" icon_file_of 说明书

echo "message boxes answered during the drops: $boxes_answered"
[ -n "${KORVANE_DROP_SHOW:-}" ] && category_lines
stop_launcher

report
