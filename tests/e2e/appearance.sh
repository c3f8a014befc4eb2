#!/usr/bin/env bash
# End to end under Wine: the window's looks, chosen through the real menus of Korvane.exe.
# The "显示" menu stores the icon size, the column count and the automatic arrangements and
# redraws the grid, which a restart brings back as it was; columns that do not fit widen the
# window, which keeps that width. "自定义工具标题" paints and keeps a title of the user's own, a
# title too long for the top bar is shortened before the buttons, and a cancelled title box
# brings the program's own back. "设置背景图"
# turns the picture chosen in the file chooser (PNG, JPEG or BMP) into "Korvane底图.bmp"
# beside the program, and the window shows that picture's crop mixed into the frame, to the
# exact colour, under a pure red selection frame; "关闭背景图" and "载入背景图" take it away and
# bring it back, a file that is no picture is refused with a message and leaves the old file
# alone, and the picture is there again at the next start.
# Runs inside scripts/wine-env (a display and a warm wineserver); argument: Korvane.exe.
set -uo pipefail
source "$(dirname "$0")/common.sh"
enter_work_folder "$1"
bash "$here/../../scripts/make-sample-data" "$work"

# The sample window: 318 x 294 at (50, 50); window point (x, y) is screen (50 + x, 50 + y).
display_command() { menu_command "$display_button" "$1"; }
# The pointer rests on empty ground, where it highlights nothing.
park_pointer() { pointer_to $((50 + 250)) $((50 + 270)); }

has_setting_line() { settings_text | tr -d '\r' | grep -qx "$1"; }
# Areas of the window, as pictures: the title's part of the top bar (whatever the window's
# width, the buttons are right of it), the top bar's buttons, the items, the ground below the
# items.
snap_top_bar() { snapshot 50 50 160 25 "$1"; }
snap_buttons() { snapshot $((display_button - 43)) 50 138 25 "$1"; }
snap_items() { snapshot $((50 + 46)) $((50 + 27)) 270 265 "$1"; }
snap_lower_window() { snapshot 50 $((50 + 130)) 318 164 "$1"; }
# The area, pictured again, equals the picture given.
area_is() { # snap function, picture
    "$1" "again-$2" && same_picture "again-$2" "$2"
}
# Colours as "r,g,b": a pixel of the window, a pixel of a picture file.
window_pixel() { # x y
    import -window root -crop "1x1+$((50 + $1))+$((50 + $2))" -depth 8 txt:- 2>/dev/null |
        sed -n '2s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}
picture_pixel() { # file x y
    convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- 2>/dev/null |
        sed -n '2s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}
window_pixel_is() { [ "$(window_pixel "$1" "$2")" = "$3" ]; }
# The colour a picture's colour takes over the frame's colour: each byte is
# trunc(p * 0.6f + d * 0.39999998), exactly (p * 10066330 + d * 6710886) >> 24.
blend() { # picture "r,g,b", frame "r,g,b"
    local p d i out=()
    IFS=, read -ra p <<<"$1"
    IFS=, read -ra d <<<"$2"
    for i in 0 1 2; do out+=($(((p[i] * 10066330 + d[i] * 6710886) >> 24))); done
    (IFS=,; echo "${out[*]}")
}
ground=128,128,128 # the frame's ground beneath a picture
# Without its window nothing further can be driven: the script ends there.
window_appeared() {
    check "the window appears" test -n "$window_id"
    [ -n "$window_id" ] || { report; exit 1; }
}

# --- the "显示" menu and the title ---------------------------------------------------------------
start_launcher 1
window_appeared
park_pointer
snap_items items-64.png
snap_top_bar top-bar-default.png

display_command 4 # 图标大小 32x32
check "\"图标大小 32x32\" stores the size" becomes setting_is 图片大小 32
snap_items items-32.png
check "the grid is drawn again with the smaller icons" different_picture items-64.png items-32.png

display_command 13 # 自动横排
check "\"自动横排\" is switched on" becomes setting_is 自动横排 T
display_command 14 # 自动竖排
check "\"自动竖排\" is switched on" becomes setting_is 自动竖排 T
check "and \"自动横排\" is switched off by it" setting_is 自动横排 F

window_width() { local size; size=$(window_size); echo "${size%x*}"; }
stored_width() { settings_text | tr -d '\r' | awk -F= '$1 == "宽" {print $2}'; }
width_stored() { [ "$(stored_width)" = "$(window_width)" ]; }
display_command 10 # 三列显示
check "\"三列显示\" stores three columns" becomes setting_is 横向图标列数 3
automatic_off() { setting_is 自动横排 F && setting_is 自动竖排 F; }
check "a column count ends both automatic arrangements" automatic_off
# Three cells of 32 + 16 x 7 + 6 = 150 pixels beside the tab column: more than 318.
wider_than() { [ "$(window_width)" -gt "$1" ]; }
check "three columns widen the window" becomes wider_than 450
three_wide=$(window_width)
check "the new width is stored as a resize is" becomes width_stored
buttons_follow_window

display_command 12 # 自定义列数
box=$("$wait_window" "设置列数" 10)
check "the column count box appears" test -n "$box"
check "a column count is typed into it" type_into_box "$box" 4
check "the typed column count is stored" becomes setting_is 横向图标列数 4
check "four columns widen it by one more cell" becomes wider_than $((three_wide + 149))
check "that width is stored too" becomes width_stored
four_wide=$(window_width)
buttons_follow_window
park_pointer
sleep 0.5
snap_items items-custom.png

menu_command "$settings_button" 10 # 自定义工具标题
box=$("$wait_window" "设置新标题" 10)
check "the title box appears" test -n "$box"
check "the window stays shown while the title box is up" viewable
xdotool windowfocus "$box" 2>/dev/null
sleep 0.3
xdotool key Escape
check "the title box can be cancelled" becomes is_gone "$box"
check "a cancelled title is stored empty" becomes has_setting_line 标题=
park_pointer
check "a cancelled title paints the program's own" becomes area_is snap_top_bar top-bar-default.png
snap_buttons buttons-default.png

long_title="A title far too long for the top bar of this launcher window, which shortens it before its buttons"
menu_command "$settings_button" 10
box=$("$wait_window" "设置新标题" 10)
check "the title box appears for a long title" test -n "$box"
check "a long title is typed into it" \
    type_into_box "$box" "$long_title"
check "the long title is stored" becomes setting_is 标题 "$long_title"
park_pointer
sleep 0.5
check "the long title is shortened before the buttons, which stay whole" \
    becomes area_is snap_buttons buttons-default.png

menu_command "$settings_button" 10
box=$("$wait_window" "设置新标题" 10)
check "the title box appears again" test -n "$box"
check "a title is typed into it" type_into_box "$box" "Quick Tools"
check "the title is stored" becomes setting_is 标题 "Quick Tools"
park_pointer
sleep 0.5
snap_top_bar top-bar-titled.png
check "the top bar shows the new title" different_picture top-bar-default.png top-bar-titled.png
stop_launcher

# --- a restart keeps them ------------------------------------------------------------------------
# The window is named after its title.
window_title="Quick Tools" start_launcher 1
window_appeared
park_pointer
check "the icon size is kept" setting_is 图片大小 32
check "the column count is kept" setting_is 横向图标列数 4
check "the grid comes back with the chosen size and columns" becomes area_is snap_items items-custom.png
check "the title comes back" becomes area_is snap_top_bar top-bar-titled.png
check "the widened width comes back" test "$(window_width)" = "$four_wide"
stop_launcher

# The background pictures below are foretold for the sample window's 318 x 294: one column,
# which that width holds, of the category with one item, which leaves the window's lower part
# to the picture.
settings_text | tr -d '\r' |
    sed -e 's/^横向图标列数=.*/横向图标列数=1/' -e 's/^宽=.*/宽=318/' -e 's/^上次打开=.*/上次打开=游戏/' |
    sed 's/$/\r/' | iconv -f utf-8 -t gbk >data/data.s.new && mv data/data.s.new data/data.s
window_title="Quick Tools" start_launcher 1
window_appeared
check "one column leaves the sample width" test "$(window_size)" = 318x294
buttons_follow_window

# --- the background picture ----------------------------------------------------------------------
# Pictures of flat colours, so that every pixel of the window can be foretold. The wide one
# splits at x = 500; the window, landscape like it, shows the crop x = 400 .. 800, which puts
# the split 80 pixels from the window's left edge (a picture stretched whole would put it at
# 132). The tall JPEG splits at y = 512, a block boundary; the window shows its crop
# y = 311 .. 588, full width, which puts the split at y = 213 (stretched whole: 167).
red=200,40,10 blue=20,60,230 gold=230,200,40 teal=10,130,120 green=90,160,60
convert -size 500x400 "xc:rgb($red)" -size 700x400 "xc:rgb($blue)" +append "$outside/wide.png"
convert -size 300x512 "xc:rgb($gold)" -size 300x388 "xc:rgb($teal)" -append -quality 95 "$outside/tall.jpg"
convert -size 640x480 "xc:rgb($green)" BMP3:"$outside/flat.bmp"
echo "this is no picture at all" >"$outside/notes.png"
head -c "$(($(stat -c %s "$outside/tall.jpg") / 2))" "$outside/tall.jpg" >"$outside/cut.jpg"
background=Korvane底图.bmp

# Chooses "设置背景图" and the file at the path given in the file chooser.
set_background() { # file
    display_command 16 || return 1
    local chooser
    chooser=$("$wait_window" "设置程序背景图" 10) || return 1
    type_into_box "$chooser" "$(winepath -w "$1")"
}
# The header of a 24-bit BMP: "BM", the width and height, 24 bits.
bmp_header() { # file
    echo "$(head -c 2 "$1") $(od -An -tu4 -j18 -N8 "$1" | xargs) $(od -An -tu2 -j28 -N2 "$1" | xargs)"
}
bmp_header_is() { [ "$(bmp_header "$1")" = "$2" ]; }
# True when the converted file holds exactly the pixels of the picture it was made from.
same_pixels() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }

snap_lower_window lower-plain.png
check "a PNG wider than the window is chosen" set_background "$outside/wide.png"
check "the window comes back after the chooser" becomes viewable
check "the background file is made beside the program" becomes test -s "$background"
check "it is a 24-bit BMP of the picture's size" bmp_header_is "$background" "BM 1200 400 24"
check "it holds the picture's pixels" same_pixels "$background" "$outside/wide.png"
park_pointer
check "the picture's right part is mixed into the ground" becomes window_pixel_is 250 200 "$(blend $blue $ground)"
check "left of the split, the picture's left part" window_pixel_is 62 200 "$(blend $red $ground)"
check "right of the split, the right part: the crop is centred" window_pixel_is 96 200 "$(blend $blue $ground)"

# A click on the first item frames it: its frame's top edge runs along y = 25 and 26.
pointer_to $((50 + 66)) $((50 + 48))
xdotool click 1
park_pointer
check "the selection frame is pure red over the picture" becomes window_pixel_is 60 25 255,0,0
check "inside the frame the picture shows untouched" window_pixel_is 60 27 "$(blend $red $ground)"

display_command 17 # 关闭背景图
check "\"关闭背景图\" brings back the plain ground" becomes window_pixel_is 250 200 255,255,255
check "the window below the items is the plain one again" becomes area_is snap_lower_window lower-plain.png
check "the background file stays" test -s "$background"
display_command 15 # 载入背景图
check "\"载入背景图\" brings the picture back" becomes window_pixel_is 250 200 "$(blend $blue $ground)"

check "a JPEG taller than the window is chosen" set_background "$outside/tall.jpg"
check "its background file has its size" becomes bmp_header_is "$background" "BM 300 900 24"
# JPEG colours come back a unit or so off: the file's own pixels say what the window shows.
upper=$(picture_pixel "$background" 150 400)
lower=$(picture_pixel "$background" 150 700)
echo "tall JPEG decoded as $upper over $lower"
park_pointer
check "above the split, the upper part of the tall picture" becomes window_pixel_is 250 195 "$(blend "$upper" $ground)"
check "below the split, the lower part: the crop is centred" window_pixel_is 250 235 "$(blend "$lower" $ground)"

check "a BMP is chosen" set_background "$outside/flat.bmp"
check "its background file has its size" becomes bmp_header_is "$background" "BM 640 480 24"
check "it holds the chosen picture's pixels" same_pixels "$background" "$outside/flat.bmp"
park_pointer
check "the BMP is mixed into the ground" becomes window_pixel_is 250 200 "$(blend $green $ground)"

# Files that are no picture: a message, the old file as it was, the launcher running on.
kept=$(md5sum <"$background")
for refused in notes.png cut.jpg; do
    check "$refused is chosen" set_background "$outside/$refused"
    box=$("$wait_window" "信息" 10)
    check "$refused: the failure is reported in a box" test -n "$box"
    check "$refused: the box can be answered" answer_box "$box"
    check "$refused: the window comes back" becomes viewable
    check "$refused: the old background file is unchanged" test "$(md5sum <"$background")" = "$kept"
    check "$refused: the launcher runs on" kill -0 "$launcher_pid"
done
park_pointer
check "the old picture still shows" becomes window_pixel_is 250 200 "$(blend $green $ground)"
stop_launcher

# --- the picture is there from the start ---------------------------------------------------------
window_title="Quick Tools" start_launcher 1
window_appeared
park_pointer
check "a background file beside the program shows from the start" becomes window_pixel_is 250 200 "$(blend $green $ground)"
stop_launcher

report
