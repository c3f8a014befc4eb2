#!/usr/bin/env bash
# Starts the launcher under Wine on a data folder whose pictures lie or are huge, and prints
# how long its window took and the launcher's peak memory. Run under scripts/wine-env:
#     scripts/wine-env bash bench/win32/picture_bombs.sh build/win64/app/Korvane.exe
# The category holds two ordinary items beside the hostile ones; the background file is the
# largest picture a window may keep plus one that claims far more than its bytes hold.
set -euo pipefail
exe=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
wait_window="$here/../../scripts/wait-window"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$exe" "$work/Korvane.exe" # the data folder is the one beside the program
cd "$work"
mkdir -p data tools
to_gbk() { iconv -f utf-8 -t gbk; }

# Pictures as icon files: a flat 8192 x 8192 JPEG (about 400 KB), a progressive JPEG of a few
# hundred bytes whose frame claims 16384 x 4096, a PNG as large as an icon may be, a PNG
# claiming 16384 x 16384 over a few bytes, and two plain icons.
convert -size 8192x8192 xc:'#3060a0' -quality 90 data/huge.jpg
convert -size 16x16 xc:'#a06030' -interlace JPEG data/liar.jpg
python3 - data/liar.jpg <<'PY'
import sys
p = sys.argv[1]
b = bytearray(open(p, 'rb').read())
i = b.find(b'\xff\xc2')  # the progressive frame header: height, then width
b[i + 5:i + 7] = (4096).to_bytes(2, 'big')
b[i + 7:i + 9] = (16384).to_bytes(2, 'big')
open(p, 'wb').write(b)
PY
convert -size 2048x2048 xc:'#208040' data/big.png
convert -size 16x16 xc:'#802040' data/claims.png
python3 - data/claims.png <<'PY'
import sys, struct, zlib
p = sys.argv[1]
b = bytearray(open(p, 'rb').read())
b[16:24] = struct.pack('>II', 16384, 16384)
b[29:33] = struct.pack('>I', zlib.crc32(bytes(b[12:29])))
open(p, 'wb').write(b)
PY
convert -size 48x48 xc:'#c02020' data/plain1.png
convert -size 48x48 xc:'#2020c0' data/plain2.png
for name in tool1 tool2 tool3 tool4 tool5 tool6; do printf 'x' >"tools/$name.exe"; done

item() { # name target icon
    printf '[%s]\r\n文件位置=##APP##tools\\%s.exe\r\n运行参数=null\r\n图标位置=null\r\n图标hash=%s\r\n' "$1" "$2" "$3"
}
{
    item 甲 tool1 plain1.png
    item 巨图 tool2 huge.jpg
    item 说谎 tool3 liar.jpg
    item 大图 tool4 big.png
    item 假大 tool5 claims.png
    item 乙 tool6 plain2.png
} | to_gbk >data/炸弹.ini
printf '[类别数据]\r\n类别=炸弹#@#@#\r\n上次打开=炸弹\r\n' | to_gbk >data/data.s
printf '\0' >data/zub.s
# The background file: 4096 x 2048, the most a window picture may be.
convert -size 4096x2048 xc:'#90a0b0' -type truecolor "BMP3:$(printf '%s' 'Korvane底图.bmp')"

start=$(date +%s.%N)
wine Korvane.exe >/dev/null 2>&1 &
pid=$!
window=$("$wait_window" Korvane 30 || true)
shown=$(date +%s.%N)
sleep 3 # the icons are loaded and painted
peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
kept=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
import -window "$window" "$work/shot.png" 2>/dev/null || true
wine taskkill /im Korvane.exe >/dev/null 2>&1 || true
wait "$pid" 2>/dev/null || true
printf 'window after %.2f s; peak memory %d MB, %d MB held once the icons are painted\n' \
    "$(echo "$shown - $start" | bc)" $((peak / 1024)) $((kept / 1024))
[ -z "${KEEP_SHOT:-}" ] || cp "$work/shot.png" "$KEEP_SHOT"
