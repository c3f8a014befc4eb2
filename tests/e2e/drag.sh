#!/usr/bin/env bash
# End to end under Wine: dragging items on the real Korvane.exe with the sample data folder.
# An item dragged from 常用 onto the tab 工具 moves its section, keys and all, to the end of
# 工具.ini and leaves every other section byte for byte; an item dragged onto the leading half
# of the first item becomes the first; the window never moves with an item; a hotkey hide in
# the middle of a drag ends it, and the next click on the grid selects without moving the
# window; files dropped from a file manager onto a tab join that tab's category.
# Runs inside scripts/wine-env (a display and a warm wineserver); argument: Korvane.exe.
set -uo pipefail
source "$(dirname "$0")/common.sh"
enter_work_folder "$1"
bash "$here/../../scripts/make-sample-data" "$work"
gcc -O2 -o "$work/xdnd_drop" "$here/tools/xdnd_drop.c" -lX11 || exit 1

# The sample window: 318 x 294 at (50, 50), two columns of cells 72 pixels high: item k sits
# in row (k + 1) / 2, the odd ones left (icon near x 130), the even ones right (x 290).
item_x() { if (($1 % 2)); then echo 130; else echo 290; fi; }
item_y() { echo $((112 + ($1 - 1) / 2 * 72)); }
tab_y() { echo $((87 + ($1 - 1) * 19)); } # 常用, 工具, 游戏
tab_x=70

# The section names of a category file, comma-separated, in file order.
sections() { iconv -f gbk -t utf-8 "data/$1.ini" | tr -d '\r' | sed -n 's/^\[\(.*\)\]$/\1/p' | paste -sd, -; }
# Presses at (x1, y1), moves to (x2, y2) in ten steps and lets go there.
drag_to() { # x1 y1 x2 y2
    xdotool mousemove --sync "$1" "$2" mousedown 1
    local step
    for step in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove --sync $(($1 + ($3 - $1) * step / 10)) $(($2 + ($4 - $2) * step / 10))
    done
    sleep 0.2
    xdotool mouseup 1
    sleep 0.6
}
# Pure red pixels (a selection frame, a landing mark) on a row of the screen.
red_pixels_on_row() { # y x_from x_to
    import -window root -crop "$(($3 - $2))x1+$2+$1" -depth 8 txt:- 2>/dev/null | grep -c '(255,0,0)'
}
# The moved section is the old file's section byte for byte, at the end of the other file,
# and both files hold every other byte as before.
moved_whole() { # from-before to-before name
    python3 - "$1" "$2" "$3" data/常用.ini data/工具.ini <<'EOF'
import sys
old_from, old_to = (open(p, 'rb').read() for p in sys.argv[1:3])
name = sys.argv[3].encode('gbk')
new_from, new_to = (open(p, 'rb').read() for p in sys.argv[4:6])
start = old_from.index(b'[' + name + b']\r\n')
end = old_from.index(b'\r\n', old_from.index('图标hash='.encode('gbk'), start)) + 2
unit = old_from[start:end]
ok = new_from == old_from[:start] + old_from[end:] and new_to == old_to + unit
sys.exit(0 if ok else 1)
EOF
}

hidden() { ! viewable; }
opened_is() { grep -q "^上次打开=$1"$'\r''$' <<<"$(settings_text)"; }

start_launcher 0.5
cp data/常用.ini common-before.ini
cp data/工具.ini tools-before.ini

# 记事本 (item 1) onto the tab 工具.
drag_to "$(item_x 1)" "$(item_y 1)" $tab_x "$(tab_y 2)"
check "an item dragged onto a tab leaves its category" \
    becomes test "$(sections 常用)" = "命令提示符,注册表编辑器,Windows 文件夹,写字板"
check "and joins the tab's category at its end" \
    test "$(sections 工具)" = "任务管理器,控制面板,已不存在的工具,记事本"
check "its section moved whole, every other byte kept" moved_whole common-before.ini tools-before.ini 记事本
check "the window does not move with the item" test "$(window_origin)" = "50,50"
check "the data folder's icon files are all still there" test "$(ls data/*.png | wc -l)" = 9

# 写字板 (now item 4, on the right) onto the leading half of the first item.
drag_to "$(item_x 4)" "$(item_y 4)" 110 "$(item_y 1)"
check "an item dragged before the first becomes the first" \
    becomes test "$(sections 常用)" = "写字板,命令提示符,注册表编辑器,Windows 文件夹"
check "the window still has not moved" test "$(window_origin)" = "50,50"

# A drag cut short by a hotkey hide ends with the hide: nothing moves, and the next click on
# the grid selects an item instead of dragging anything, the window included.
xdotool mousemove --sync "$(item_x 3)" "$(item_y 3)" mousedown 1
xdotool mousemove --sync $(($(item_x 3) + 20)) $(($(item_y 3) + 20))
xdotool mousemove --sync $(($(item_x 3) + 40)) $(($(item_y 1)))
xdotool key super+grave
check "the hotkey hides the window in the middle of a drag" becomes hidden
xdotool mouseup 1
sleep 0.3
xdotool key super+grave
check "the hotkey brings it back" becomes viewable
sleep 0.5
check "the cut drag moved nothing" test "$(sections 常用)" = "写字板,命令提示符,注册表编辑器,Windows 文件夹"
row=$(($(item_y 1) - 30))
before_red=$(red_pixels_on_row "$row" 90 200)
xdotool mousemove --sync "$(item_x 1)" "$(item_y 1)" click 1
sleep 0.5
check "the next click selects the item" test "$(red_pixels_on_row "$row" 90 200)" -gt "$before_red"
check "and does not move the window" test "$(window_origin)" = "50,50"

# Folders dropped from a file manager onto the tab 游戏 go into that category, which opens.
mkdir "$outside/攻略" "$outside/存档"
./xdnd_drop -t 20 $tab_x "$(tab_y 3)" "$outside/攻略" "$outside/存档"
check "folders dropped on a tab join its category" becomes test "$(sections 游戏)" = "扫雷,攻略,存档"
check "the category of the open tab keeps its items" \
    test "$(sections 常用)" = "写字板,命令提示符,注册表编辑器,Windows 文件夹"
check "the tab dropped on opens" becomes opened_is 游戏
stop_launcher

report
