/*
 * Tests decode_ico and encode_ico32 on icon files built byte by byte. icon_bitmap writes one
 * BMP-style entry with a doubled height, an optional palette, bottom-up colour rows and a 1-bit
 * AND mask. icon_file wraps entries in a directory whose offsets point at each entry in turn. The
 * decode tests cover 32-bit alpha with mask fallback, 24-bit and palette entries, embedded PNGs,
 * the choice among entries and the refusal of damaged files. The encode tests check a round trip,
 * the mask bits and the file sizes.
 */
#include "core/image/ico.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/image/png.h"

namespace korvane::image {
namespace {

// Writes little-endian; s must already reach at + 2 (at + 4 for put_u32).
void put_u16(std::string& s, std::size_t at, std::uint32_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void put_u32(std::string& s, std::size_t at, std::uint32_t v) {
    put_u16(s, at, v & 0xFFFF);
    put_u16(s, at + 2, v >> 16);
}

// One bitmap entry as icon files hold it: header (height doubled), palette, colour rows and
// mask rows, both bottom-up. colour(x, y) gives the stored bytes of a pixel (B, G, R[, A]
// or a palette index); masked(x, y) sets its AND bit.
template <class Colour, class Masked>
std::string icon_bitmap(int w, int h, int bits, Colour colour, Masked masked,
                        std::vector<std::uint32_t> palette = {}) {
    // A 40-byte info header: its size, width, height at 8, one plane at 12, bits at 14 and palette
    // count at 32. All other fields stay zero, including compression.
    std::string dib(40, '\0');
    put_u32(dib, 0, 40);
    put_u32(dib, 4, w);
    put_u32(dib, 8, 2 * h);
    put_u16(dib, 12, 1);
    put_u16(dib, 14, bits);
    put_u32(dib, 32, static_cast<std::uint32_t>(palette.size()));
    for (std::uint32_t bgr : palette) {
        std::string q(4, '\0');
        put_u32(q, 0, bgr);
        dib += q;
    }
    // Rows are padded to 4 bytes. For example, 9 pixels at 4 bits: (36 + 31) / 32 = 2 words, so 8
    // bytes.
    const int colour_stride = (w * bits + 31) / 32 * 4, mask_stride = (w + 31) / 32 * 4;
    for (int y = h - 1; y >= 0; --y) {
        std::string row(colour_stride, '\0');
        for (int x = 0; x < w; ++x) {
            std::string px = colour(x, y);
            if (bits >= 8) {
                row.replace(x * bits / 8, px.size(), px);
            } else {
                // The leftmost pixel takes the high bits. At 4 bits, x 0 shifts by 4 and x 1 by 0.
                int per_byte = 8 / bits, shift = (per_byte - 1 - x % per_byte) * bits;
                row[x / per_byte] = static_cast<char>(row[x / per_byte] | (px[0] << shift));
            }
        }
        dib += row;
    }
    for (int y = h - 1; y >= 0; --y) {
        std::string row(mask_stride, '\0');
        for (int x = 0; x < w; ++x)
            if (masked(x, y)) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        dib += row;
    }
    return dib;
}

// An icon file of the given images; each entry's directory says 32 bits, like the cache's.
std::string icon_file(const std::vector<std::string>& images) {
    // A 6-byte header plus one 16-byte directory entry per image.
    std::string file(6 + 16 * images.size(), '\0');
    // Type 1 marks an icon; type 2, a cursor, is refused below.
    put_u16(file, 2, 1);
    put_u16(file, 4, static_cast<std::uint32_t>(images.size()));
    for (std::size_t k = 0; k < images.size(); ++k) {
        const std::size_t e = 6 + 16 * k;
        // The entry's width and height bytes at e and e + 1 stay zero.
        put_u16(file, e + 4, 1);
        put_u16(file, e + 6, 32);
        put_u32(file, e + 8, static_cast<std::uint32_t>(images[k].size()));
        // Each offset is the file's length before the entry is appended, so entries follow the
        // directory back to back.
        put_u32(file, e + 12, static_cast<std::uint32_t>(file.size()));
        file += images[k];
    }
    return file;
}

std::string bgra(int b, int g, int r, int a) {
    return {char(b), char(g), char(r), char(a)};
}
std::string bgr(int b, int g, int r) {
    return {char(b), char(g), char(r)};
}
auto no_mask = [](int, int) { return false; };

TEST(Ico, ThirtyTwoBitEntryKeepsItsAlphaAndRowOrder) {
    auto colour = [](int x, int y) {
        // Row y 0 is the top row, which icon_bitmap stores last; the bottom row's first pixel has
        // alpha 0.
        return y == 0 ? bgra(0, 0, 255, 128) : bgra(255, 0, 0, x == 0 ? 0 : 255);
    };
    auto out = decode_ico(icon_file({icon_bitmap(3, 2, 32, colour, no_mask)}));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->width, 3);
    EXPECT_EQ(out->height, 2);
    EXPECT_EQ(out->at(1, 0), make_argb(255, 0, 0, 128)) << "the top row is stored last";
    EXPECT_EQ(alpha_of(out->at(0, 1)), 0u);
    EXPECT_EQ(out->at(2, 1), make_argb(0, 0, 255, 255));
}

TEST(Ico, ThirtyTwoBitEntryWithoutAlphaFallsBackToTheMask) {
    // Every alpha byte is 0, so the mask decides: unmasked pixels come out opaque at 255.
    auto colour = [](int, int) { return bgra(10, 20, 30, 0); };
    auto out =
        decode_ico(icon_file({icon_bitmap(2, 2, 32, colour, [](int x, int y) { return x == 1 && y == 1; })}));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->at(0, 0), make_argb(30, 20, 10, 255));
    EXPECT_EQ(alpha_of(out->at(1, 1)), 0u);
}

TEST(Ico, TwentyFourBitEntryTakesTransparencyFromTheMask) {
    // 33 pixels wide: colour rows padded to 100 bytes, mask rows to 8 bytes
    auto colour = [](int x, int) { return x % 2 ? bgr(0, 255, 0) : bgr(0, 0, 0); };
    auto masked = [](int x, int y) { return x == 32 || (x == 0 && y == 0); };
    auto out = decode_ico(icon_file({icon_bitmap(33, 3, 24, colour, masked)}));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->at(1, 2), make_argb(0, 255, 0, 255));
    EXPECT_EQ(out->at(2, 2), make_argb(0, 0, 0, 255));
    EXPECT_EQ(alpha_of(out->at(32, 1)), 0u);
    EXPECT_EQ(alpha_of(out->at(0, 0)), 0u);
    EXPECT_EQ(alpha_of(out->at(0, 1)), 255u);
}

TEST(Ico, PaletteEntriesOfOneFourAndEightBits) {
    const std::vector<std::uint32_t> palette = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000}; // 0x00RRGGBB
    for (int bits : {1, 4, 8}) {
        SCOPED_TRACE(bits);
        auto colour = [&](int x, int) { return std::string(1, char(x % (bits == 1 ? 2 : 4))); };
        // A 1-bit entry gets only two palette colours, since a larger palette is refused.
        auto colours = bits == 1 ? std::vector<std::uint32_t>(palette.begin(), palette.begin() + 2) : palette;
        auto out = decode_ico(icon_file({icon_bitmap(
            9, 2, bits, colour, [](int x, int) { return x == 8; }, colours)}));
        ASSERT_TRUE(out);
        // x 1 is index 1, 0x0000FF, which is pure blue.
        EXPECT_EQ(out->at(1, 0), make_argb(0, 0, 255, 255));
        if (bits > 1) {
            // x 3 is index 3, 0xFF0000, which is red; 1-bit entries have no index 3.
            EXPECT_EQ(out->at(3, 1), make_argb(255, 0, 0, 255));
        }
        EXPECT_EQ(alpha_of(out->at(8, 1)), 0u);
    }
}

TEST(Ico, ThePngEntryIsDecodedAndTheLargestEntryWins) {
    Pixels big{48, 48, std::vector<std::uint32_t>(48 * 48, make_argb(1, 2, 3, 64))};
    std::string small = icon_bitmap(
        16, 16, 32, [](int, int) { return bgra(9, 9, 9, 255); }, no_mask);
    // The 48-square PNG wins over the 16-square bitmap even though it comes second.
    auto out = decode_ico(icon_file({small, encode_png(big)}));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->width, 48);
    EXPECT_EQ(out->at(5, 5), make_argb(1, 2, 3, 64));
}

TEST(Ico, AtEqualSizeThirtyTwoBitsWinAndTheFirstOfEqualsOtherwise) {
    auto opaque = icon_bitmap(
        4, 4, 24, [](int, int) { return bgr(0, 0, 200); }, no_mask);
    auto alpha = icon_bitmap(
        4, 4, 32, [](int, int) { return bgra(0, 200, 0, 255); }, no_mask);
    auto alpha2 = icon_bitmap(
        4, 4, 32, [](int, int) { return bgra(200, 0, 0, 255); }, no_mask);
    // The green 32-bit entry beats the earlier 24-bit one and the later 32-bit one of the same
    // size.
    auto out = decode_ico(icon_file({opaque, alpha, alpha2}));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->at(0, 0), make_argb(0, 200, 0, 255));
}

TEST(Ico, ABrokenBestEntryGivesWayToTheNext) {
    std::string damaged = encode_png(Pixels{64, 64, std::vector<std::uint32_t>(64 * 64, 0)});
    damaged.resize(60); // the signature and the size stay, the picture is gone
    auto good = icon_bitmap(
        8, 8, 32, [](int, int) { return bgra(1, 1, 1, 255); }, no_mask);
    auto out = decode_ico(icon_file({damaged, good}));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->width, 8);
}

TEST(Ico, APngEntryOfAbsurdSidesGivesWayToTheNext) {
    // Its header's sides are two unsigned 32-bit numbers: their product only fits an unsigned
    // 64-bit area (the sanitizers report a signed overflow).
    std::string absurd = encode_png(Pixels{2, 2, std::vector<std::uint32_t>(4, 0)});
    // After the 8-byte signature and the 8-byte chunk length and type, bytes 16 to 23 are the IHDR
    // width and height; all 0xFF makes each 4294967295.
    absurd.replace(16, 8, std::string(8, '\xFF'));
    auto good = icon_bitmap(
        3, 3, 32, [](int, int) { return bgra(1, 1, 1, 255); }, no_mask);
    auto out = decode_ico(icon_file({good, absurd}));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->width, 3);
}

TEST(Ico, LyingOrTruncatedFilesAreRefused) {
    const std::string good = icon_file({icon_bitmap(
        4, 4, 24, [](int, int) { return bgr(1, 2, 3); }, no_mask)});
    ASSERT_TRUE(decode_ico(good));
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases;
    // With one entry, the size sits at byte 14 and the offset at 18, and the image header starts
    // at 22. Within it, the header size is at 22, the width at 26, the height at 30, the bits at
    // 36 and the compression at 38.
    auto with = [&](const char* what, auto change) {
        std::string b = good;
        change(b);
        cases.push_back({what, b});
    };
    with("empty", [](std::string& b) { b.clear(); });
    with("cut inside the directory", [](std::string& b) { b.resize(15); });
    with("cut inside the image", [](std::string& b) { b.resize(b.size() - 1); });
    with("type 2 is a cursor", [](std::string& b) { put_u16(b, 2, 2); });
    with("no images", [](std::string& b) { put_u16(b, 4, 0); });
    // 200 entries would need 6 + 200 × 16 = 3206 directory bytes, more than the file holds.
    with("more entries than the directory holds", [](std::string& b) { put_u16(b, 4, 200); });
    with("size past the end", [](std::string& b) { put_u32(b, 14, 0xFFFFFFF0); });
    with("offset past the end", [](std::string& b) { put_u32(b, 18, 0x7FFFFFFF); });
    with("offset inside the directory", [](std::string& b) { put_u32(b, 18, 2); });
    with("zero size", [](std::string& b) { put_u32(b, 14, 0); });
    with("header size past the entry", [](std::string& b) { put_u32(b, 22, 5000); });
    with("absurd width", [](std::string& b) { put_u32(b, 26, 0x7FFFFFFF); });
    with("negative height", [](std::string& b) { put_u32(b, 30, 0xFFFFFFF8); });
    // A stored height of 1 halves to 0 rows.
    with("height of one row: no image after halving", [](std::string& b) { put_u32(b, 30, 1); });
    with("compressed", [](std::string& b) { put_u32(b, 38, 1); });
    with("16 bits", [](std::string& b) { put_u16(b, 36, 16); });
    // 64 columns need more row bytes than a 4-wide entry contains.
    with("wider than its data", [](std::string& b) { put_u32(b, 26, 64); });
    for (const Case& c : cases)
        EXPECT_FALSE(decode_ico(c.bytes)) << c.what;
}

TEST(Ico, APaletteLargerThanItsBitsAllowIsRefused) {
    std::vector<std::uint32_t> palette(3, 0); // a 1-bit image has at most two colours
    auto bytes = icon_file({icon_bitmap(
        2, 2, 1, [](int, int) { return std::string(1, '\0'); }, no_mask, palette)});
    EXPECT_FALSE(decode_ico(bytes));
}

TEST(IcoEncode, ARoundTripKeepsEveryPixelAndSixteenSquareIsTheClassicSize) {
    Pixels p{16, 16, std::vector<std::uint32_t>(256, make_argb(0, 0, 0, 0))};
    for (int y = 2; y < 14; ++y)
        for (int x = 3; x < 13; ++x)
            p.argb[y * 16 + x] = make_argb(x * 10, y * 10, 200, x == 3 ? 128 : 255);
    const std::string file = encode_ico32(p);
    // 1150 = 6 + 16 + 40 header bytes + 1024 colour bytes (16 × 16 × 4) + 64 mask bytes (16 rows
    // of 4).
    EXPECT_EQ(file.size(), 1150u);
    auto back = decode_ico(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->argb, p.argb);
}

TEST(IcoEncode, TheMaskMarksTheHolesForReadersWithoutAlphaAndBadSizesGiveNothing) {
    const std::uint32_t solid = make_argb(1, 2, 3);
    Pixels p{3, 2, {0, solid, solid, solid, solid, 0}};
    const std::string file = encode_ico32(p);
    const std::size_t mask = 6 + 16 + 40 + 3 * 2 * 4; // rows of 4 bytes, the bottom row first
    ASSERT_EQ(file.size(), mask + 2 * 4);
    // The bottom row is {solid, solid, 0}, so x 2 is a hole: 0x80 >> 2 = 0x20.
    EXPECT_EQ(static_cast<unsigned char>(file[mask]), 0x20u) << "bottom row: its last pixel is a hole";
    EXPECT_EQ(static_cast<unsigned char>(file[mask + 4]), 0x80u) << "top row: its first pixel is a hole";
    EXPECT_EQ(encode_ico32(Pixels{0, 0, {}}), "");
    // A width of 257 gives an empty string, as do empty sides or too few pixels.
    EXPECT_EQ(encode_ico32(Pixels{257, 1, std::vector<std::uint32_t>(257)}), "");
    EXPECT_EQ(encode_ico32(Pixels{2, 2, {1}}), "") << "fewer pixels than the sides promise";
}

} // namespace
} // namespace korvane::image
