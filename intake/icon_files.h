#pragma once
// The icon cache's files: their names (an MD5 hash of the time and the item name) and the
// byte formats the launcher writes for them. Everything here works on bytes and pixel
// arrays; extracting icons from programs and making thumbnails is the Win32 layer's part.
//
// Kinds of cache file:
//   ".ico"  a single-image icon file, reduced from an extracted icon group, or the
//           24-bit image that bitmap_to_icon encodes;
//   ".png"  the PNG image taken out of an icon file, unchanged;
//   ".bmp"  a 24-bit BMP file of a picture's thumbnail.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/image/pixels.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace korvane {

// The text the icon hash digests: "%d年%d月%d日", then "%d时%d分%d秒" when the seconds are
// not 0, else "%d时%d分" when the minutes are not 0, else "%d时" when the hour is not 0,
// then the item name. GBK bytes, numbers without leading zeros.
std::string icon_hash_text(const LocalTime& now, std::string_view item_name);

// The 32 lower-case hex digits of the MD5 of icon_hash_text. Since the text changes every
// second, an icon made again gets a new file name and cached copies never go stale.
std::string icon_hash(const LocalTime& now, std::string_view item_name);
std::string icon_hash(const Clock& clock, std::string_view item_name);

// What reducing an icon file gives: the extension of the cache file to keep ("png" or
// "ico") and the bytes to write to it; no bytes means nothing is written and the icon file
// stays as it was.
struct ReducedIcon {
    std::string extension;
    std::string bytes;
};

// Reduces a multi-image icon file to the one image the launcher shows. When an image is a
// PNG, the first one in directory order comes out unchanged as a ".png" file. Otherwise the
// first image of the largest data size comes out as a single-image icon file: its
// directory entry's width and height, 32 bits per pixel in the directory whatever the
// image holds, its data exactly as it stood. Entries whose data is empty or lies outside
// the file (a lying size or offset) are passed over; when no entry is left, or the file is
// empty or holds no images, the result is "ico" with nothing to write.
ReducedIcon reduce_icon_bytes(std::string_view icon_file);

// reduce_icon_bytes on a file: a PNG goes to stem + ".png" and the icon file is left for
// the caller to delete; a reduced icon goes to stem + ".ico". Returns the extension kept.
std::string reduce_icon_file(Files& files, const std::string& icon_path, const std::string& stem);

// Pictures up to 255 pixels on a side fit the width and height bytes of an icon directory.
constexpr int max_encoded_icon_side = 255;

// The picture as an icon file of one 24-bit image with a 1-bit mask: rows bottom first,
// colour rows padded to 4 bytes, mask rows to whole 32-bit words. Pixels of the
// transparent colour (a COLORREF, red in the low byte) get mask bit 1 and zero colour
// bytes. The picture is taken as a 24-bit bitmap: pixels that are not opaque are first
// composited over white, the colour icons are drawn on. Empty when the picture has no
// pixels, its array is short, or a side is 256 or more.
std::string encode_icon_from_pixels(const image::Pixels& picture, std::uint32_t transparent_colorref);

// encode_icon_from_pixels on a BMP file's pixels; empty when the bytes do not decode.
std::string bitmap_to_icon(std::string_view bitmap_bytes, std::uint32_t transparent_colorref);

// The picture as a 24-bit uncompressed bottom-up BMP file: 14-byte file header (pixel
// offset 54), 40-byte bitmap header, rows padded to 4 bytes. A bitmap's colours are
// written as they are and alpha is dropped, as a 24-bit copy of a bitmap does (the
// thumbnail maker has already put transparent parts on black). Empty when the picture has
// no pixels or its array is short.
std::string bitmap_file_bytes(const image::Pixels& picture);

} // namespace korvane
