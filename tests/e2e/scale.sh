#!/usr/bin/env bash
# End to end under Wine at the display scales people use: the real Korvane.exe at 150 % and
# 200 % (144 and 192 DPI), and a DPI change at run time.
# - At 144 and 192 DPI, each in a Wine prefix of its own whose "LogPixels" says so: the window
#   opens at 1.5 and 2 times its stored size; a click at the scaled place of the third tab
#   opens it, and a folder dropped then lands in that category; an icon file holding a green
#   64-pixel and a blue 256-pixel image fills a square of 96 (128) pixels, all blue: it is
#   drawn from the large image, never the small one stretched; at the left edge the window
#   docks to a strip of 3 (4) pixels and comes back when the pointer is within 30 (40) pixels.
# - At 96 DPI, a WM_DPICHANGED for 144 with a suggested rectangle makes the window take that
#   rectangle and draw at the new scale: the icon square, the third tab at its new place.
# Runs inside scripts/wine-env; arguments: Korvane.exe, dpi_change.exe. The other scales run
# this script again inside their own scripts/wine-env (own prefix, own display).
set -uo pipefail
exe=$(realpath "$1")
dpi_change=$(realpath "$2")
source "$(dirname "$0")/common.sh"
repo=$(cd "$here/../.." && pwd)

dpi=${KORVANE_SCALE_DPI:-96}
scaled() { echo $((($1 * dpi + 48) / 96)); } # a 96-DPI measure at this DPI, rounded to nearest

# A data folder of three categories; "常用" holds one item whose icon file has a green 64-pixel
# and a blue 256-pixel image.
make_data() {
    mkdir -p data
    printf '\0' >data/zub.s
    printf '[类别数据]\r\n类别=常用#@#@#工具#@#@#游戏#@#@#\r\n上次打开=常用\r\n[窗口数据]\r\n左边=%s\r\n顶边=%s\r\n宽=318\r\n高=294\r\n' \
        "$1" "$2" | iconv -f utf-8 -t gbk >data/data.s
    printf '[本程序]\r\n文件位置=##APP##Korvane.exe\r\n运行参数=null\r\n图标位置=null\r\n图标hash=two.ico\r\n' |
        iconv -f utf-8 -t gbk >data/常用.ini
    : >data/工具.ini
    : >data/游戏.ini
    convert -size 64x64 xc:'#00ff00' PNG32:small.png
    convert -size 256x256 xc:'#0000ff' PNG32:large.png
    python3 - small.png large.png data/two.ico <<'EOF'
import struct, sys
images = [open(p, "rb").read() for p in sys.argv[1:3]]
offset = 6 + 16 * len(images)
head = struct.pack("<HHH", 0, 1, len(images))
for side, image in zip((64, 0), images):  # 0 is 256
    head += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(image), offset)
    offset += len(image)
open(sys.argv[3], "wb").write(head + b"".join(images))
EOF
}

# Pixels of one colour within the window.
count_in_window() { # "r,g,b"
    local x y
    IFS=, read -r x y <<<"$(window_origin)"
    import -window root -crop "$(window_size)+$x+$y" -depth 8 txt:- 2>/dev/null | grep -c "($1)"
}
blue_square_is() { [ "$(count_in_window 0,0,255)" = "$(($1 * $1))" ] && [ "$(count_in_window 0,255,0)" = 0 ]; }
click_surface() { # surface x y (window at its origin)
    local x y
    IFS=, read -r x y <<<"$(window_origin)"
    xdotool mousemove --sync $((x + $1)) $((y + $2)) click 1
    sleep 0.4
}
origin_is() { [ "$(window_origin)" = "$1" ]; }
dropped_item_is_there() { category_lines | grep -qx '\[掉落\]'; }
size_is() { [ "$(window_size)" = "$1" ]; }
# The third tab ("游戏") at 96 DPI: its middle is at (20, 76) on the surface.
third_tab_x=20 third_tab_y=76

at_this_scale() {
    enter_work_folder "$exe"
    make_data 50 50
    gcc -O2 -o xdnd_drop "$here/tools/xdnd_drop.c" -lX11 || exit 1
    xdotool mousemove --sync 900 700
    start_launcher 0.5
    local w h
    w=$(scaled 318) h=$(scaled 294)
    check "at $dpi DPI the window opens at its stored size scaled (${w}x$h)" becomes size_is "${w}x$h"
    check "at $dpi DPI the icon fills a $(scaled 64)-pixel square from the 256-pixel image" \
        becomes blue_square_is "$(scaled 64)"
    click_surface "$(scaled $third_tab_x)" "$(scaled $third_tab_y)"
    check "at $dpi DPI a click at the scaled place of the third tab opens it" becomes setting_is 上次打开 游戏
    mkdir -p "$outside/掉落"
    local x y
    IFS=, read -r x y <<<"$(window_origin)"
    ./xdnd_drop -t 20 $((x + w * 2 / 3)) $((y + h * 2 / 3)) "$outside/掉落"
    category_file=游戏.ini
    check "at $dpi DPI a drop lands in the category shown" becomes -t 10 dropped_item_is_there
    stop_launcher

    # Docked at the left edge, the strip is 2 pixels at 96 DPI, scaled; the pointer brings the
    # window back from 20 pixels, scaled.
    make_data 0 100
    xdotool mousemove --sync 200 200
    start_launcher 0.5
    xdotool mousemove --sync 900 700
    local strip near
    strip=$(scaled 2) near=$(scaled 20)
    check "at $dpi DPI the window docks to a $strip-pixel strip" becomes origin_is "$((strip - w)),100"
    xdotool mousemove --sync $((strip + near + 6)) 250
    sleep 0.5
    check "at $dpi DPI the pointer just beyond $near pixels leaves it docked" origin_is "$((strip - w)),100"
    xdotool mousemove --sync $((strip + near - 1)) 250
    check "at $dpi DPI the pointer within $near pixels brings it back" becomes origin_is "0,100"
    xdotool mousemove --sync 900 700
    stop_launcher
}

# At 96 DPI the system never changes the DPI under Wine: the test sends what Windows would.
dpi_change_at_run_time() {
    enter_work_folder "$exe"
    make_data 50 50
    xdotool mousemove --sync 900 700
    start_launcher 0.5
    check "at 96 DPI the icon fills a 64-pixel square" becomes blue_square_is 64
    wine "$dpi_change" 144 40 60 477 441
    check "a DPI change takes the suggested rectangle" becomes origin_is "40,60"
    check "a DPI change takes the suggested size" size_is 477x441
    check "after a change to 144 DPI the icon is drawn at 96 pixels from the large image" \
        becomes blue_square_is 96
    dpi=144
    click_surface "$(scaled $third_tab_x)" "$(scaled $third_tab_y)"
    check "after a change to 144 DPI the third tab is at its scaled place" becomes setting_is 上次打开 游戏
    stop_launcher
    check "the stored size stays the 96-DPI one" grep -q '^宽=318'$'\r''$' <<<"$(settings_text)"
    dpi=96
}

if [ "$dpi" = 96 ]; then
    dpi_change_at_run_time
    for other in 144 192; do
        # A prefix of its own per DPI, made once and kept; its DPI applies from the next start
        # of its wineserver, so it is set in one run of the environment and used in the next.
        prefix=${KORVANE_WINEPREFIX:-/var/cache/korvane/wineprefix}-dpi$other
        hex=$(printf '0x%x' "$other")
        KORVANE_WINEPREFIX=$prefix KORVANE_OWN_DISPLAY=1 bash "$repo/scripts/wine-env" bash -c "
            wine reg query 'HKCU\\Control Panel\\Desktop' /v LogPixels 2>/dev/null | grep -qi '$hex' ||
                wine reg add 'HKCU\\Control Panel\\Desktop' /v LogPixels /t REG_DWORD /d $other /f" \
            >/dev/null 2>&1
        if KORVANE_SCALE_DPI=$other KORVANE_WINEPREFIX=$prefix KORVANE_OWN_DISPLAY=1 \
            bash "$repo/scripts/wine-env" bash "$here/scale.sh" "$exe" "$dpi_change"; then
            passed=$((passed + 1))
        else
            failed=$((failed + 1))
            echo "FAILED: the checks at $other DPI" >&2
        fi
    done
else
    at_this_scale
fi
report
