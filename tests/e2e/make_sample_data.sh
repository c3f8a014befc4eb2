#!/usr/bin/env bash
# Lays out a sample data folder for Korvane beside an executable: three categories with a
# few items each, their icon files in the cache, and "常用" as the last opened category.
#   tests/e2e/make_sample_data.sh FOLDER
# FOLDER is the program's folder; FOLDER/data is created (an existing one is left alone).
set -euo pipefail
dir=$1/data
[ -e "$dir" ] && exit 0
mkdir -p "$dir"

# An icon: a rounded square in one colour with a lighter disc, as a 64x64 PNG.
make_icon() { # name colour
    local hash
    hash=$(printf '%s' "$1" | md5sum | cut -c1-32)
    convert -size 64x64 xc:none -fill "$2" -draw 'roundrectangle 2,2,61,61,12,12' \
        -fill 'rgba(255,255,255,0.55)' -draw 'circle 32,30 32,14' "PNG32:$dir/$hash.png"
    echo "$hash.png"
}

# One item section; target and arguments as given.
item() { # name target colour [arguments]
    local icon
    icon=$(make_icon "$1" "$3")
    printf '[%s]\r\n文件位置=%s\r\n运行参数=%s\r\n图标位置=%s\r\n图标hash=%s\r\n' \
        "$1" "$2" "${4:-null}" "$2" "$icon"
}

to_gbk() { iconv -f utf-8 -t gbk; }

{
    item "记事本" 'C:\windows\notepad.exe' '#2e86de'
    item "命令提示符" 'C:\windows\system32\cmd.exe' '#222f3e'
    item "注册表编辑器" 'C:\windows\regedit.exe' '#10ac84'
    item "Windows 文件夹" 'C:\windows' '#feca57'
    item "写字板" 'C:\Program Files\Windows NT\Accessories\wordpad.exe' '#ee5253'
} | to_gbk >"$dir/常用.ini"
{
    item "任务管理器" 'C:\windows\system32\taskmgr.exe' '#5f27cd'
    item "控制面板" 'C:\windows\system32\control.exe' '#01a3a4'
    item "已不存在的工具" 'C:\no\such\tool.exe' '#8395a7'
} | to_gbk >"$dir/工具.ini"
{
    item "扫雷" 'C:\windows\system32\winemine.exe' '#ff9f43'
} | to_gbk >"$dir/游戏.ini"
# File names on disk are what Wine makes of the Windows names: UTF-8; contents are GBK.
printf '[类别数据]\r\n类别=常用#@#@#工具#@#@#游戏#@#@#\r\n上次打开=常用\r\n' | to_gbk >"$dir/data.s"
