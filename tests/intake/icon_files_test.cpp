/*
 * Tests the icon intake helpers: the text and MD5 digest that name an icon from a local time and
 * an application name, encoding ARGB pixels as a single-image 24-bit icon with a transparency
 * mask, writing 24-bit BMP files, and reducing a multi-image icon file to one kept image. Expected
 * bytes are checked by reading little-endian fields at fixed offsets and by decoding the output
 * again with the image decoders. The reducer tests build icon files by hand with dib_image and
 * icon_file, then feed them both consistent and deliberately inconsistent directories. The last
 * test runs the reducer over real files through PosixFiles in a temporary folder.
 */
#include "intake/icon_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/image/bmp.h"
#include "core/image/ico.h"
#include "core/image/png.h"
#include "core/md5.h"
#include "support/fakes.h"

namespace korvane {
namespace {

using image::make_argb;
using image::Pixels;

// Reads a little-endian 16-bit value from two bytes of s; the caller must keep at + 1 inside the
// string.
std::uint32_t u16_at(const std::string& s, std::size_t at) {
    return static_cast<std::uint8_t>(s[at]) | static_cast<std::uint8_t>(s[at + 1]) << 8;
}
// Little-endian 32-bit read built from two 16-bit reads, low half first.
std::uint32_t u32_at(const std::string& s, std::size_t at) {
    return u16_at(s, at) | u16_at(s, at + 2) << 16;
}
// Writes v little-endian over four existing bytes, so s must already be long enough.
void put_u32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Fills pixels row by row, so the pixel at (x, y) lands at index y * width + x and neighbouring
// positions get different colours for the round-trip checks.
Pixels gradient(int width, int height) {
    Pixels p{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.argb.push_back(make_argb(x * 7 + 1, y * 5 + 2, (x + y) & 0x7F));
    return p;
}

// ---- icon hash ----

struct HashCase {
    LocalTime time;
    const char* text;
};

// The date part always appears, and hours, minutes and seconds are dropped from the end only while
// they are zero. So 0:07:00 keeps "0时7分", and 0:00:00 leaves just the date. The hash is the MD5
// hex of that text.
TEST(IconFileHash, TimeTextDropsTrailingZeroUnits) {
    const std::vector<HashCase> cases = {
        {{2019, 1, 1, 12, 30, 15}, "2019年1月1日12时30分15秒Notepad"},
        {{2019, 1, 1, 12, 0, 5}, "2019年1月1日12时0分5秒Notepad"}, // zero minutes kept before seconds
        {{2019, 1, 1, 0, 7, 0}, "2019年1月1日0时7分Notepad"},
        {{2019, 1, 1, 9, 0, 0}, "2019年1月1日9时Notepad"},
        {{2019, 1, 1, 0, 0, 0}, "2019年1月1日Notepad"},
        {{2024, 12, 31, 23, 59, 59}, "2024年12月31日23时59分59秒Notepad"},
    };
    for (const HashCase& c : cases) {
        EXPECT_EQ(icon_hash_text(c.time, "Notepad"), c.text);
        EXPECT_EQ(icon_hash(c.time, "Notepad"), md5_hex(c.text));
    }
}

TEST(IconFileHash, DigestOfGbkTextMatchesKnownValues) {
    // Digests computed independently over the GBK bytes of the texts.
    EXPECT_EQ(icon_hash(LocalTime{2019, 1, 1, 12, 30, 15}, "Notepad"), "fabf17c262722105c05eeeeb1069b803");
    EXPECT_EQ(icon_hash(LocalTime{2024, 12, 31, 0, 0, 0}, "记事本"), "c7f3c73f8bdc993f08459c3d04a1f1d5");
    // The clock overload must give the same digest as passing the clock's time directly.
    testing::FakeClock clock;
    clock.time = LocalTime{2019, 1, 1, 12, 30, 15};
    EXPECT_EQ(icon_hash(clock, "Notepad"), "fabf17c262722105c05eeeeb1069b803");
}

// ---- encoding pixels as an icon ----

TEST(IconFileEncode, WhiteCornersOf128IconAreMaskedWithZeroColour) {
    Pixels p = gradient(128, 128);
    const std::uint32_t white = make_argb(255, 255, 255);
    // Row-major indices of the four corners: top-left, top-right, bottom-left and bottom-right.
    p.argb[0] = p.argb[127] = p.argb[127 * 128] = p.argb[128 * 128 - 1] = white;

    const std::string file = encode_icon_from_pixels(p, 0xFFFFFF);
    // 22 bytes of icon header and one directory entry, followed by the 51240 bytes of image data
    // counted below.
    ASSERT_EQ(file.size(), 51262u);
    const std::string header("\0\0\1\0\1\0\x80\x80\0\0\1\0\x18\0", 14);
    EXPECT_EQ(file.substr(0, 14), header);
    EXPECT_EQ(u32_at(file, 14), 51240u); // 40 + 128 * 384 + 128 * 16
    EXPECT_EQ(u32_at(file, 18), 22u);
    EXPECT_EQ(u32_at(file, 22), 40u);
    EXPECT_EQ(u32_at(file, 26), 128u);
    // Twice the height, since the height in an icon image covers the colour rows and the mask rows
    // together.
    EXPECT_EQ(u32_at(file, 30), 256u);
    EXPECT_EQ(u16_at(file, 34), 1u);
    EXPECT_EQ(u16_at(file, 36), 24u);
    EXPECT_EQ(u32_at(file, 38), 0u);
    EXPECT_EQ(u32_at(file, 42), 128u * 384u);
    // The remaining info-header fields (resolutions and colour counts) are zero, and pixel data
    // begins at 22 + 40 = 62.
    EXPECT_EQ(file.substr(46, 16), std::string(16, '\0'));

    // The first stored colour row is the bottom row; its first pixel is the bottom-left corner.
    EXPECT_EQ(file.substr(62, 3), std::string(3, '\0'));
    const std::size_t second = 62 + 3; // pixel (1, 127)
    const std::uint32_t expected = p.at(1, 127);
    // Each pixel is stored in blue, green, red order.
    EXPECT_EQ(static_cast<std::uint8_t>(file[second]), image::blue_of(expected));
    EXPECT_EQ(static_cast<std::uint8_t>(file[second + 2]), image::red_of(expected));

    // The mask follows 128 colour rows of 384 bytes. Each mask row is 16 bytes, bottom row first,
    // and the high bit of each byte is the leftmost pixel, so 0x80 marks x = 0 and 0x01 at byte 15
    // marks x = 127.
    const std::size_t mask = 62 + 128 * 384;
    EXPECT_EQ(static_cast<std::uint8_t>(file[mask]), 0x80);      // bottom-left
    EXPECT_EQ(static_cast<std::uint8_t>(file[mask + 15]), 0x01); // bottom-right
    EXPECT_EQ(static_cast<std::uint8_t>(file[mask + 1]), 0x00);
    EXPECT_EQ(static_cast<std::uint8_t>(file[mask + 127 * 16]), 0x80); // top-left

    // After decoding, the masked corners come back fully transparent while unmasked pixels match
    // the input.
    const auto decoded = image::decode_ico(file);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(image::alpha_of(decoded->at(0, 0)), 0u);
    EXPECT_EQ(image::alpha_of(decoded->at(127, 127)), 0u);
    EXPECT_EQ(decoded->at(64, 50), p.at(64, 50));
}

TEST(IconFileEncode, OddSizesRoundTripThroughTheIconDecoder) {
    struct Size {
        int width, height;
    };
    for (const Size s : {Size{1, 1}, Size{2, 3}, Size{3, 5}, Size{31, 2}, Size{33, 7}, Size{255, 255}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        Pixels p = gradient(s.width, s.height);
        p.argb.back() = make_argb(10, 20, 30); // the transparent colour below
        const std::string file = encode_icon_from_pixels(p, 0x1E140A);
        // Each colour row is padded to a multiple of four, and 3 * w + w % 4 gives 12 for w = 3
        // and 100 for w = 33. Each mask row takes one bit per pixel rounded up to 32 bits, so w =
        // 33 needs 8 bytes.
        const std::size_t colour_row = 3 * s.width + s.width % 4, mask_row = 4 * ((s.width + 31) / 32);
        ASSERT_EQ(file.size(), 62 + s.height * (colour_row + mask_row));
        EXPECT_EQ(colour_row % 4, 0u);
        // The directory's width and height bytes hold the size directly, up to 255.
        EXPECT_EQ(static_cast<std::uint8_t>(file[6]), s.width);
        EXPECT_EQ(static_cast<std::uint8_t>(file[7]), s.height);

        const auto decoded = image::decode_ico(file);
        ASSERT_TRUE(decoded);
        ASSERT_EQ(decoded->width, s.width);
        ASSERT_EQ(decoded->height, s.height);
        // Every pixel but the last must survive exactly; the last one matched the transparent
        // colour, so only its alpha is checked.
        for (std::size_t i = 0; i + 1 < p.argb.size(); ++i)
            ASSERT_EQ(decoded->argb[i], p.argb[i]) << i;
        EXPECT_EQ(image::alpha_of(decoded->argb.back()), 0u);
    }
}

TEST(IconFileEncode, TranslucentPixelsAreTakenOverWhite) {
    Pixels p{2, 1, {make_argb(0, 0, 0, 0), make_argb(0, 0, 0, 128)}};
    const std::string file = encode_icon_from_pixels(p, 0xFFFFFF);
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.substr(62, 3), std::string(3, '\0')); // fully transparent: white, masked
    // Black at alpha 128 over white leaves white weighted by 255 - 128 out of 255, which gives 127
    // in the blue byte.
    EXPECT_EQ(static_cast<std::uint8_t>(file[65]), 127); // half black over white
    // Width 2 gives 6 colour bytes padded to 8, so the mask starts at 70, and only the fully
    // transparent first pixel is masked.
    EXPECT_EQ(static_cast<std::uint8_t>(file[62 + 8]), 0x80);
}

// Sides above 255, an empty image and an argb array shorter than width * height all produce an
// empty string.
TEST(IconFileEncode, RefusesWhatAnIconDirectoryCannotHold) {
    EXPECT_TRUE(encode_icon_from_pixels(gradient(256, 10), 0xFFFFFF).empty());
    EXPECT_TRUE(encode_icon_from_pixels(gradient(10, 256), 0xFFFFFF).empty());
    EXPECT_TRUE(encode_icon_from_pixels(Pixels{}, 0xFFFFFF).empty());
    Pixels short_array = gradient(4, 4);
    short_array.argb.pop_back();
    EXPECT_TRUE(encode_icon_from_pixels(short_array, 0xFFFFFF).empty());
}

TEST(IconFileEncode, BitmapToIconEncodesTheBmpPixels) {
    const Pixels p = gradient(128, 128);
    const std::string bmp = bitmap_file_bytes(p);
    // A BMP of the pixels must encode to the same bytes as the pixels themselves. Unreadable input
    // or a 300-wide image yields an empty string.
    EXPECT_EQ(bitmap_to_icon(bmp, 0xFFFFFF), encode_icon_from_pixels(p, 0xFFFFFF));
    EXPECT_TRUE(bitmap_to_icon("not a bitmap", 0xFFFFFF).empty());
    EXPECT_TRUE(bitmap_to_icon(bitmap_file_bytes(gradient(300, 20)), 0xFFFFFF).empty());
}

// ---- BMP files ----

TEST(IconFileBitmap, ThumbnailOf256IsA196662ByteBmp) {
    const Pixels p = gradient(256, 256);
    const std::string file = bitmap_file_bytes(p);
    // 54 header bytes plus 256 rows of 768 bytes, with no row padding since 768 is a multiple of
    // four.
    ASSERT_EQ(file.size(), 196662u);
    EXPECT_EQ(file.substr(0, 2), "BM");
    EXPECT_EQ(u32_at(file, 2), 196662u);
    EXPECT_EQ(u32_at(file, 6), 0u);
    // A 14-byte file header plus a 40-byte info header.
    EXPECT_EQ(u32_at(file, 10), 54u);
    EXPECT_EQ(u32_at(file, 14), 40u);
    EXPECT_EQ(u32_at(file, 18), 256u);
    EXPECT_EQ(u32_at(file, 22), 256u); // positive: bottom-up
    EXPECT_EQ(u16_at(file, 28), 24u);
    EXPECT_EQ(u32_at(file, 30), 0u);
    const auto decoded = image::decode_bmp(file);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->argb, p.argb);
}

TEST(IconFileBitmap, RowsArePaddedAndAlphaIsDropped) {
    for (int width : {1, 2, 3, 5}) {
        Pixels p = gradient(width, 3);
        p.argb[0] = make_argb(200, 100, 50, 0); // colour kept, as a 24-bit copy keeps it
        const std::string file = bitmap_file_bytes(p);
        // Each row of 3 * width bytes is rounded up to a multiple of four, so width 5 gives 15,
        // which becomes 16.
        ASSERT_EQ(file.size(), 54u + 3 * ((3u * width + 3) / 4 * 4)) << width;
        const auto decoded = image::decode_bmp(file);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->at(0, 0), make_argb(200, 100, 50));
        EXPECT_EQ(decoded->at(width - 1, 2), p.at(width - 1, 2));
    }
    EXPECT_TRUE(bitmap_file_bytes(Pixels{}).empty());
    // Two values are too few for a 3x3 image, so nothing is written.
    EXPECT_TRUE(bitmap_file_bytes(Pixels{3, 3, {1, 2}}).empty());
}

// ---- reducing icon files ----

// A 32-bit bitmap image as icon files carry it, mask all zero.
std::string dib_image(int side, int bits = 32) {
    // Row bytes are rounded up to whole 32-bit words: 16 pixels at 32 bits give 64, and 32 pixels
    // at 8 bits give 32. Depths of 8 bits or less get a full palette of four-byte entries, 1024
    // bytes at 8 bits, and the mask adds one bit per pixel per row, rounded to 32 bits.
    const std::size_t stride = (static_cast<std::size_t>(side) * bits + 31) / 32 * 4;
    const std::size_t palette = bits <= 8 ? (std::size_t{1} << bits) * 4 : 0;
    std::string dib(40 + palette + stride * side + 4 * ((side + 31) / 32) * side, '\0');
    put_u32(dib, 0, 40);
    put_u32(dib, 4, side);
    // The height is recorded doubled, counting colour rows and mask rows.
    put_u32(dib, 8, 2 * side);
    dib[12] = 1;
    dib[14] = static_cast<char>(bits);
    for (std::size_t i = 0; i < palette; i += 4)
        dib[40 + i + 2] = static_cast<char>(i / 4); // red ramp
    for (std::size_t i = 40 + palette; i < 40 + palette + stride * side; ++i)
        dib[i] = static_cast<char>(bits == 32 && i % 4 == 3 ? 0xFF : 0x11 + i % 3);
    return dib;
}

// One directory entry to build; an override of -1 means the real data length or the real offset is
// used.
struct Entry {
    int width_byte;
    std::string data;
    std::int64_t size_override = -1;
    std::int64_t offset_override = -1;
};

// Lays out a 6-byte header and 16 bytes per entry, then appends each entry's data in order. A
// default offset is the file length just before that data is added, so the first image lands at 6
// + 16 * n.
std::string icon_file(const std::vector<Entry>& entries) {
    std::string file(6 + 16 * entries.size(), '\0');
    file[2] = 1;
    // Only the low byte of the count is stored, so counts above 255 wrap.
    file[4] = static_cast<char>(entries.size());
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const std::size_t at = 6 + 16 * k;
        // Width and height bytes share one value; 0 is used below for the 256-pixel PNG.
        file[at] = file[at + 1] = static_cast<char>(entries[k].width_byte);
        file[at + 4] = 1;
        file[at + 6] = 32;
        const auto size = entries[k].size_override >= 0 ? entries[k].size_override : entries[k].data.size();
        const auto offset = entries[k].offset_override >= 0 ? entries[k].offset_override : file.size();
        put_u32(file, at + 8, static_cast<std::uint32_t>(size));
        put_u32(file, at + 12, static_cast<std::uint32_t>(offset));
        file += entries[k].data;
    }
    return file;
}

TEST(IconFileReduce, FirstPngImageIsKeptUnchanged) {
    const std::string png16 = image::encode_png(gradient(16, 16)); // not 256 high: bytes untouched
    const std::string png256 = image::encode_png(gradient(256, 256));
    const std::string file =
        icon_file({{16, dib_image(16)}, {32, dib_image(32)}, {48, dib_image(48)}, {0, png256}, {16, png16}});
    const ReducedIcon reduced = reduce_icon_bytes(file);
    EXPECT_EQ(reduced.extension, "png");
    EXPECT_EQ(reduced.bytes, png256);

    const ReducedIcon small_png = reduce_icon_bytes(icon_file({{48, dib_image(48)}, {16, png16}}));
    EXPECT_EQ(small_png.extension, "png");
    EXPECT_EQ(small_png.bytes, png16);
    EXPECT_TRUE(image::decode_png(small_png.bytes));
}

TEST(IconFileReduce, LargestBitmapBecomesASingleImageIconSaying32Bits) {
    // An 8-bit image shows that the bit count in the new directory is written as 32 rather than
    // copied from the image.
    const std::string big = dib_image(32, 8);
    const std::string file = icon_file({{16, dib_image(16)}, {32, big}});
    const ReducedIcon reduced = reduce_icon_bytes(file);
    EXPECT_EQ(reduced.extension, "ico");
    ASSERT_EQ(reduced.bytes.size(), 22 + big.size());
    const std::string header("\0\0\1\0\1\0\x20\x20\0\0\1\0\x20\0", 14);
    EXPECT_EQ(reduced.bytes.substr(0, 14), header);
    // The directory size is the image length, and its offset is 22, right after the one entry.
    EXPECT_EQ(u32_at(reduced.bytes, 14), big.size());
    EXPECT_EQ(u32_at(reduced.bytes, 18), 22u);
    EXPECT_EQ(reduced.bytes.substr(22), big);
    const auto decoded = image::decode_ico(reduced.bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 32);
}

TEST(IconFileReduce, EqualLargestSizesTakeTheFirst) {
    std::string first = dib_image(24), second = dib_image(24);
    // Changing one byte lets the test tell which of the two same-size images was kept.
    second[100] = 0x55;
    const ReducedIcon reduced =
        reduce_icon_bytes(icon_file({{16, dib_image(16)}, {24, first}, {25, second}}));
    // The second entry's directory byte of 25 does not win: the width written is 24 and the first
    // image is kept, so sizes are not compared by that byte alone.
    EXPECT_EQ(static_cast<std::uint8_t>(reduced.bytes[6]), 24);
    EXPECT_EQ(reduced.bytes.substr(22), first);
}

TEST(IconFileReduce, EncodedIconReducesToItsOwnImage) {
    const std::string encoded = encode_icon_from_pixels(gradient(128, 128), 0xFFFFFF);
    const ReducedIcon reduced = reduce_icon_bytes(encoded);
    EXPECT_EQ(reduced.extension, "ico");
    ASSERT_EQ(reduced.bytes.size(), encoded.size());
    // The 24-bit image keeps its data, but the rewritten directory entry says 32.
    EXPECT_EQ(u16_at(reduced.bytes, 12), 32u); // the directory says 32 even for 24 bits
    EXPECT_EQ(reduced.bytes.substr(22), encoded.substr(22));
    EXPECT_EQ(image::decode_ico(reduced.bytes)->argb, image::decode_ico(encoded)->argb);
}

TEST(IconFileReduce, LyingEntriesArePassedOver) {
    const std::string small = dib_image(16), big = dib_image(32);
    const std::string png = image::encode_png(gradient(8, 8));
    struct Case {
        const char* name;
        std::string file;
        std::string expected_data; // empty: nothing to write
    };
    // An entry is kept only when its offset and size fit within the file, and 0x10 + 0xFFFFFFF8
    // wraps to 8 in 32 bits yet must still be rejected. When no entry fits, or the header or
    // directory is incomplete, the bytes are empty but the extension stays "ico". A count of 200
    // with one real entry still yields that entry.
    const std::vector<Case> cases = {
        {"size beyond the end", icon_file({{16, small}, {32, big, 0xFFFFFFF0}}), small},
        {"offset beyond the end", icon_file({{16, small}, {32, big, -1, 0xFFFFFFFF}}), small},
        {"offset plus size overflows 32 bits", icon_file({{16, small}, {32, big, 0x10, 0xFFFFFFF8}}), small},
        {"PNG entry cut short", icon_file({{8, png, 0x7FFFFFFF}, {16, small}}), small},
        {"zero size", icon_file({{16, small}, {32, big, 0}}), small},
        {"all entries lie", icon_file({{32, big, 0xFFFFFFFF}}), ""},
        {"directory cut short", icon_file({{16, small}}).substr(0, 20), ""},
        {"count claims more entries",
         [&] {
             std::string f = icon_file({{16, small}});
             f[4] = static_cast<char>(200);
             return f;
         }(),
         small},
        {"header only", std::string("\0\0\1\0", 4), ""},
        {"no images", std::string("\0\0\1\0\0\0", 6), ""},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReducedIcon reduced = reduce_icon_bytes(c.file);
        EXPECT_EQ(reduced.extension, "ico");
        if (c.expected_data.empty())
            EXPECT_TRUE(reduced.bytes.empty());
        else
            EXPECT_EQ(reduced.bytes.substr(22), c.expected_data);
    }
}

TEST(IconFileReduce, FileVersionWritesTheKeptKind) {
    testing::TempFolder folder;
    PosixFiles files;
    const std::string dir = folder.native() + "/";
    const std::string png = image::encode_png(gradient(8, 8));
    const std::string with_png = icon_file({{16, dib_image(16)}, {8, png}});
    folder.write("a.ico", with_png);
    // The result is written to the base path plus the returned extension, and the source file is
    // left in place.
    EXPECT_EQ(reduce_icon_file(files, dir + "a.ico", dir + "a"), "png");
    EXPECT_EQ(folder.read("a.png"), png);
    EXPECT_EQ(folder.read("a.ico"), with_png); // the caller deletes it

    folder.write("b.ico", icon_file({{16, dib_image(16)}, {32, dib_image(32)}}));
    // With no PNG the output path is the source path itself, so b.ico is overwritten by the
    // reduced single-image icon.
    EXPECT_EQ(reduce_icon_file(files, dir + "b.ico", dir + "b"), "ico");
    EXPECT_EQ(folder.read("b.ico").size(), 22 + dib_image(32).size());
    EXPECT_FALSE(folder.exists("b.png"));

    // A missing source still reports "ico" and creates nothing, and an empty source stays empty.
    EXPECT_EQ(reduce_icon_file(files, dir + "missing.ico", dir + "missing"), "ico");
    EXPECT_FALSE(folder.exists("missing.ico"));
    folder.write("empty.ico", "");
    EXPECT_EQ(reduce_icon_file(files, dir + "empty.ico", dir + "empty"), "ico");
    EXPECT_EQ(folder.read("empty.ico"), "");
}

} // namespace
} // namespace korvane
