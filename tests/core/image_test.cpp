#include "core/image/bmp.h"
#include "core/image/ico.h"
#include "core/image/jpeg.h"
#include "core/image/picture.h"
#include "core/image/png.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <tuple>

extern "C" {
#include <jpeglib.h>
}

namespace korvane::image {
namespace {

// ---------------------------------------------------------------------------------------
// Making test files

void put_u16(std::string& s, std::size_t at, std::uint32_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void put_u32(std::string& s, std::size_t at, std::uint32_t v) {
    put_u16(s, at, v & 0xFFFF);
    put_u16(s, at + 2, v >> 16);
}
std::uint32_t get_u32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<std::uint8_t>(s[at + i]);
    return v;
}
std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

// A BMP file as a writer would lay it out: masks after a 40-byte header or inside a larger
// one, the palette (0x00RRGGBB values), then the pixel rows exactly as given.
struct BmpSpec {
    std::int32_t width = 0;
    std::int32_t height = 0;
    int bits = 24;
    std::uint32_t compression = 0;
    std::uint32_t header_size = 40;
    std::vector<std::uint32_t> masks;
    std::vector<std::uint32_t> palette;
    std::string rows;
};

std::string bmp_file(const BmpSpec& spec) {
    const std::size_t trailing_masks = spec.header_size == 40 ? spec.masks.size() * 4 : 0;
    const std::size_t pixel_offset = 14 + spec.header_size + trailing_masks + spec.palette.size() * 4;
    std::string s(pixel_offset, '\0');
    s[0] = 'B';
    s[1] = 'M';
    put_u32(s, 2, static_cast<std::uint32_t>(pixel_offset + spec.rows.size()));
    put_u32(s, 10, static_cast<std::uint32_t>(pixel_offset));
    put_u32(s, 14, spec.header_size);
    put_u32(s, 18, static_cast<std::uint32_t>(spec.width));
    put_u32(s, 22, static_cast<std::uint32_t>(spec.height));
    put_u16(s, 26, 1);
    put_u16(s, 28, static_cast<std::uint32_t>(spec.bits));
    put_u32(s, 30, spec.compression);
    put_u32(s, 46, static_cast<std::uint32_t>(spec.palette.size()));
    for (std::size_t i = 0; i < spec.masks.size(); ++i)
        put_u32(s, 54 + 4 * i, spec.masks[i]);
    const std::size_t palette_at = 14 + spec.header_size + trailing_masks;
    for (std::size_t i = 0; i < spec.palette.size(); ++i)
        put_u32(s, palette_at + 4 * i, spec.palette[i]);
    return s + spec.rows;
}

Pixels make_pixels(int width, int height, std::vector<std::uint32_t> argb) {
    Pixels p;
    p.width = width;
    p.height = height;
    p.argb = std::move(argb);
    return p;
}

// Every pixel different, so that swapped rows, columns or channels show.
Pixels gradient(int width, int height, bool with_alpha = false) {
    Pixels p = make_pixels(width, height, {});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.argb.push_back(
                make_argb(x * 37 + y, y * 53 + x, (x ^ y) * 29, with_alpha ? (x * 40 + y * 7) : 255));
    return p;
}

// Solid 16×16 blocks (a whole JPEG block with halved colour resolution) survive JPEG
// compression almost exactly.
Pixels colour_blocks(int width, int height) {
    static const std::uint32_t colours[] = {make_argb(200, 30, 30), make_argb(30, 200, 30),
                                            make_argb(30, 30, 200), make_argb(240, 240, 240),
                                            make_argb(20, 20, 20)};
    Pixels p = make_pixels(width, height, {});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.argb.push_back(colours[(x / 16 + 2 * (y / 16)) % 5]);
    return p;
}

bool close_colours(std::uint32_t a, std::uint32_t b, int tolerance) {
    const auto near = [&](unsigned u, unsigned v) {
        return std::abs(static_cast<int>(u) - static_cast<int>(v)) <= tolerance;
    };
    return near(red_of(a), red_of(b)) && near(green_of(a), green_of(b)) && near(blue_of(a), blue_of(b)) &&
           alpha_of(a) == alpha_of(b);
}

// A JPEG written with libjpeg directly, for the kinds encode_jpeg does not make (grey, CMYK,
// progressive scripts). The inputs are valid, so libjpeg's default error handling is fine.
std::string compress_jpeg(int width, int height, int components, J_COLOR_SPACE space,
                          const std::string& samples,
                          const std::function<void(jpeg_compress_struct&)>& configure = {}) {
    jpeg_compress_struct codec;
    jpeg_error_mgr errors;
    codec.err = jpeg_std_error(&errors);
    jpeg_create_compress(&codec);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&codec, &buffer, &size);
    codec.image_width = width;
    codec.image_height = height;
    codec.input_components = components;
    codec.in_color_space = space;
    jpeg_set_defaults(&codec);
    jpeg_set_quality(&codec, 95, TRUE);
    if (configure) configure(codec);
    jpeg_start_compress(&codec, TRUE);
    while (codec.next_scanline < codec.image_height) {
        auto* row = reinterpret_cast<JSAMPROW>(const_cast<char*>(samples.data())) +
                    static_cast<std::size_t>(codec.next_scanline) * width * components;
        jpeg_write_scanlines(&codec, &row, 1);
    }
    jpeg_finish_compress(&codec);
    jpeg_destroy_compress(&codec);
    std::string out(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return out;
}

void make_progressive(jpeg_compress_struct& codec) {
    jpeg_simple_progression(&codec);
}

// Samples that change across the picture, so that every scan has data to carry.
std::string varied_samples(int width, int height, int components) {
    std::string samples;
    for (int i = 0; i < width * height * components; ++i)
        samples.push_back(static_cast<char>((i * 7) ^ (i / (width * components) * 13)));
    return samples;
}

std::uint32_t big_endian_u16(const std::string& s, std::size_t at) {
    return static_cast<std::uint8_t>(s[at]) << 8 | static_cast<std::uint8_t>(s[at + 1]);
}

// Where the coded data of the scan whose header (FF DA, length, ...) starts at sos begins.
std::size_t scan_data(const std::string& jpeg, std::size_t sos) {
    return sos + 2 + big_endian_u16(jpeg, sos + 2);
}

// Where the coded data that starts at data ends: at the first marker other than a restart
// marker (a 0xFF inside the data is followed by a stuffed 0x00).
std::size_t coded_data_end(const std::string& jpeg, std::size_t data) {
    for (std::size_t i = data; i + 1 < jpeg.size(); ++i) {
        const auto next = static_cast<std::uint8_t>(jpeg[i + 1]);
        if (static_cast<std::uint8_t>(jpeg[i]) == 0xFF && next != 0 && (next < 0xD0 || next > 0xD7)) return i;
    }
    return jpeg.size();
}

// The frame header: FF C0 (baseline) or FF C2 (progressive), length, precision, height, width.
void set_jpeg_size(std::string& jpeg, int width, int height) {
    std::size_t frame = jpeg.find("\xFF\xC0");
    if (frame == std::string::npos) frame = jpeg.find("\xFF\xC2");
    ASSERT_NE(frame, std::string::npos);
    jpeg[frame + 5] = static_cast<char>(height >> 8), jpeg[frame + 6] = static_cast<char>(height);
    jpeg[frame + 7] = static_cast<char>(width >> 8), jpeg[frame + 8] = static_cast<char>(width);
}

// ---------------------------------------------------------------------------------------
// The largest single allocation while a decoder runs, seen through the address sanitizer's
// allocation hooks (the native tests are built with it). Without the sanitizer it is unknown.

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*));
#endif

std::atomic<bool> watching_allocations{false};
std::atomic<std::size_t> largest_allocation{0};

std::optional<std::size_t> largest_allocation_during(const std::function<void()>& run) {
#if defined(__SANITIZE_ADDRESS__)
    static const bool hooked =
        __sanitizer_install_malloc_and_free_hooks(
            [](const volatile void*, std::size_t size) {
                if (!watching_allocations) return;
                std::size_t seen = largest_allocation;
                while (size > seen && !largest_allocation.compare_exchange_weak(seen, size)) {
                }
            },
            [](const volatile void*) {}) != 0;
    if (hooked) {
        largest_allocation = 0;
        watching_allocations = true;
        run();
        watching_allocations = false;
        return largest_allocation.load();
    }
#endif
    run();
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------
// Writing 24-bit BMP files

TEST(BmpWriter, ThumbnailOf256PixelsHasTheStoredLayout) {
    const std::string bmp = encode_bmp24(gradient(256, 256));
    ASSERT_EQ(bmp.size(), 196662u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(get_u32(bmp, 2), 196662u); // file size
    EXPECT_EQ(get_u32(bmp, 6), 0u);      // reserved words
    EXPECT_EQ(get_u32(bmp, 10), 54u);    // pixel offset
    EXPECT_EQ(get_u32(bmp, 14), 40u);    // bitmap header size
    EXPECT_EQ(get_u32(bmp, 18), 256u);
    EXPECT_EQ(get_u32(bmp, 22), 256u);           // positive height: bottom-up
    EXPECT_EQ(get_u32(bmp, 26), 1u | 24u << 16); // one plane, 24 bits
    EXPECT_EQ(get_u32(bmp, 30), 0u);             // uncompressed
}

TEST(BmpWriter, RowsRunBottomUpInBgrOrderPaddedToFourBytes) {
    // 5 pixels make 15 bytes, padded to 16.
    Pixels picture = make_pixels(5, 2, std::vector<std::uint32_t>(10, make_argb(1, 2, 3)));
    picture.argb[0] = make_argb(0xAA, 0xBB, 0xCC); // top left
    picture.argb[5] = make_argb(0x11, 0x22, 0x33); // bottom left
    const std::string bmp = encode_bmp24(picture);
    ASSERT_EQ(bmp.size(), 54u + 2 * 16);
    EXPECT_EQ(get_u32(bmp, 34), 32u); // image size
    EXPECT_EQ(bmp.substr(54, 3), bytes({0x33, 0x22, 0x11}));
    EXPECT_EQ(bmp.substr(54 + 15, 1), bytes({0}));
    EXPECT_EQ(bmp.substr(54 + 16, 3), bytes({0xCC, 0xBB, 0xAA}));
}

TEST(BmpWriter, TransparencyIsFlattenedOverWhite) {
    struct Case {
        std::uint32_t argb;
        std::string bgr;
    } cases[] = {
        {make_argb(0x10, 0x20, 0x30, 255), bytes({0x30, 0x20, 0x10})},
        {make_argb(0x12, 0x34, 0x56, 0), bytes({0xFF, 0xFF, 0xFF})},
        {make_argb(0, 0, 0, 128), bytes({127, 127, 127})},
        {make_argb(255, 0, 0, 64), bytes({191, 191, 255})},
    };
    for (const auto& c : cases) {
        const std::string bmp = encode_bmp24(make_pixels(1, 1, {c.argb}));
        ASSERT_EQ(bmp.size(), 58u);
        EXPECT_EQ(bmp.substr(54, 3), c.bgr) << std::hex << c.argb;
    }
}

TEST(BmpWriter, RefusesPicturesWithoutPixels) {
    EXPECT_EQ(encode_bmp24(Pixels{}), "");
    EXPECT_EQ(encode_bmp24(make_pixels(2, 2, {0, 0, 0})), ""); // array shorter than 2 × 2
}

// ---------------------------------------------------------------------------------------
// Reading BMP files

TEST(BmpReader, ReadsBackWhatTheWriterWroteAtEveryPadding) {
    for (int width = 1; width <= 5; ++width) {
        const Pixels picture = gradient(width, 3);
        const auto decoded = decode_bmp(encode_bmp24(picture));
        ASSERT_TRUE(decoded) << width;
        EXPECT_EQ(decoded->width, width);
        EXPECT_EQ(decoded->height, 3);
        EXPECT_EQ(decoded->argb, picture.argb) << width;
    }
}

struct BmpCase {
    const char* name;
    BmpSpec spec;
    std::vector<std::uint32_t> expected; // top row first
};

std::uint32_t grey(unsigned v) {
    return make_argb(v, v, v);
}

const std::uint32_t red = make_argb(255, 0, 0), green = make_argb(0, 255, 0), blue = make_argb(0, 0, 255),
                    white = make_argb(255, 255, 255), black = make_argb(0, 0, 0);

TEST(BmpReader, DecodesEachPixelLayout) {
    const BmpCase cases[] = {
        {"24 bits bottom-up",
         {2, 2, 24, 0, 40, {}, {}, bytes({255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0})},
         {red, green, blue, white}},
        {"24 bits top-down",
         {2, -2, 24, 0, 40, {}, {}, bytes({0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0})},
         {red, green, blue, white}},
        {"32 bits keep their alpha",
         {2, 1, 32, 0, 40, {}, {}, bytes({0x10, 0x20, 0x30, 0x80, 0, 0, 0, 0})},
         {make_argb(0x30, 0x20, 0x10, 0x80), make_argb(0, 0, 0, 0)}},
        {"32 bits with every alpha zero are opaque",
         {2, 1, 32, 0, 40, {}, {}, bytes({0x10, 0x20, 0x30, 0, 1, 2, 3, 0})},
         {make_argb(0x30, 0x20, 0x10), make_argb(3, 2, 1)}},
        {"32 bits with colour masks inside a large header",
         {1,
          1,
          32,
          3,
          108,
          {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF},
          {},
          bytes({0x44, 0x33, 0x22, 0x11})},
         {make_argb(0x11, 0x22, 0x33, 0x44)}},
        {"16 bits as 5-5-5",
         {3, 1, 16, 0, 40, {}, {}, bytes({0x00, 0x7C, 0x1F, 0x00, 0x00, 0x02, 0, 0})},
         {red, blue, make_argb(0, 132, 0)}},
        {"16 bits with 5-6-5 masks after the header",
         {2, 1, 16, 3, 40, {0xF800, 0x07E0, 0x001F}, {}, bytes({0x00, 0xF8, 0xE0, 0x07})},
         {red, green}},
        {"8 bits with a short palette: unknown indices are black",
         {3, 1, 8, 0, 40, {}, {0xFF0000, 0x0000FF}, bytes({0, 1, 200, 0})},
         {red, blue, black}},
        {"4 bits, high nibble first",
         {3,
          2,
          4,
          0,
          40,
          {},
          [] {
              std::vector<std::uint32_t> p;
              for (unsigned i = 0; i < 16; ++i)
                  p.push_back(i * 17 * 0x010101);
              return p;
          }(),
          bytes({0x12, 0x30, 0, 0, 0xF0, 0xE0, 0, 0})},
         {grey(255), grey(0), grey(238), grey(17), grey(34), grey(51)}},
        {"1 bit across a byte boundary",
         {9, 1, 1, 0, 40, {}, {0x000000, 0xFFFFFF}, bytes({0xA0, 0x80, 0, 0})},
         {white, black, white, black, black, black, black, black, white}},
    };
    for (const auto& c : cases) {
        const auto decoded = decode_bmp(bmp_file(c.spec));
        ASSERT_TRUE(decoded) << c.name;
        EXPECT_EQ(decoded->width, c.spec.width) << c.name;
        EXPECT_EQ(decoded->height, std::abs(c.spec.height)) << c.name;
        EXPECT_EQ(decoded->argb, c.expected) << c.name;
    }
}

TEST(BmpReader, AcceptsALastRowWithoutPaddingButNothingShorter) {
    const std::string file = encode_bmp24(gradient(5, 3)); // rows of 15 + 1 padding byte
    EXPECT_TRUE(decode_bmp(file.substr(0, file.size() - 1)));
    for (std::size_t length = 0; length + 1 < file.size(); ++length)
        EXPECT_FALSE(decode_bmp(file.substr(0, length))) << length;
}

TEST(BmpReader, RefusesLyingHeaders) {
    const BmpSpec valid{2, 2, 24, 0, 40, {}, {}, std::string(16, '\0')};
    ASSERT_TRUE(decode_bmp(bmp_file(valid)));
    struct Case {
        const char* name;
        std::function<void(std::string&)> lie;
    } cases[] = {
        {"not BM", [](std::string& f) { f[1] = 'A'; }},
        {"width above the limit", [](std::string& f) { put_u32(f, 18, 16385); }},
        {"width negative", [](std::string& f) { put_u32(f, 18, static_cast<std::uint32_t>(-2)); }},
        {"height zero", [](std::string& f) { put_u32(f, 22, 0); }},
        {"height of the most negative number", [](std::string& f) { put_u32(f, 22, 0x80000000u); }},
        {"pixel count above the limit", [](std::string& f) { put_u32(f, 18, 10000), put_u32(f, 22, 10000); }},
        {"width that needs more rows than stored", [](std::string& f) { put_u32(f, 18, 3); }},
        {"pixel offset past the end", [](std::string& f) { put_u32(f, 10, 0xFFFFFFF0u); }},
        {"run-length compressed", [](std::string& f) { put_u32(f, 30, 1); }},
        {"embedded PNG", [](std::string& f) { put_u32(f, 30, 5); }},
        {"seven bits per pixel", [](std::string& f) { put_u16(f, 28, 7); }},
        {"header larger than the file", [](std::string& f) { put_u32(f, 14, 120); }},
        {"unknown header size", [](std::string& f) { put_u32(f, 14, 20); }},
        {"palette of 8 bits past the end", [](std::string& f) { put_u16(f, 28, 8); }},
        {"masks past the end", [](std::string& f) { f.resize(56), put_u16(f, 28, 32), put_u32(f, 30, 3); }},
    };
    for (const auto& c : cases) {
        std::string file = bmp_file(valid);
        c.lie(file);
        EXPECT_FALSE(decode_bmp(file)) << c.name;
    }
}

// ---------------------------------------------------------------------------------------
// PNG

// The IHDR chunk follows the 8-byte signature: length, "IHDR", width, height at 16 and 20.
void set_png_size(std::string& png, std::uint32_t width, std::uint32_t height) {
    const auto put_be = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = static_cast<char>(v >> (24 - 8 * i));
    };
    put_be(16, width);
    put_be(20, height);
    put_be(29, crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17));
}

TEST(PngCodec, RoundTripKeepsColoursAndStraightAlpha) {
    const Pixels picture = gradient(7, 5, true);
    const std::string png = encode_png(picture);
    ASSERT_FALSE(png.empty());
    const auto decoded = decode_png(png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 7);
    EXPECT_EQ(decoded->height, 5);
    EXPECT_EQ(decoded->argb, picture.argb);
}

TEST(PngCodec, GreyPicturesBecomeOpaqueGrey) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 3;
    image.height = 1;
    image.format = PNG_FORMAT_GRAY;
    const unsigned char samples[] = {0, 128, 255};
    png_alloc_size_t size = 1024;
    std::string png(size, '\0');
    ASSERT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, samples, 0, nullptr));
    png.resize(size);
    const auto decoded = decode_png(png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->argb, (std::vector<std::uint32_t>{grey(0), grey(128), grey(255)}));
}

TEST(PngCodec, RefusesCutShortDamagedAndOversizedFiles) {
    const std::string png = encode_png(gradient(9, 7, true));
    // Only the 12-byte end chunk may be missing: every row is there without it.
    for (std::size_t length = 0; length + 12 < png.size(); ++length)
        EXPECT_FALSE(decode_png(png.substr(0, length))) << length;

    std::string damaged = png;
    damaged[18] ^= 1; // the width, under an unchanged checksum
    EXPECT_FALSE(decode_png(damaged));

    // Compressed data makes small files that claim large pictures: refused before allocating.
    for (auto [width, height] : {std::pair{20000u, 1u}, {1u, 20000u}, {9000u, 9000u}}) {
        std::string oversized = png;
        set_png_size(oversized, width, height);
        EXPECT_FALSE(decode_png(oversized)) << width << "x" << height;
    }
}

// A header that claims far more rows than its compressed data can expand to (deflate expands
// at most 1032 times) is refused before the picture is allocated; a real picture that
// compresses about as well as any can still decodes.
TEST(PngCodec, RefusesLyingSizesBeforeAllocatingThePicture) {
    const std::string png = encode_png(gradient(9, 7, true));
    for (auto [width, height] : {std::pair{16384u, 4096u}, {4096u, 4096u}, {2000u, 1000u}}) {
        std::string lying = png;
        set_png_size(lying, width, height);
        std::optional<Pixels> decoded;
        const auto largest = largest_allocation_during([&] { decoded = decode_png(lying); });
        EXPECT_FALSE(decoded) << width << "x" << height;
        if (largest) {
            EXPECT_LT(*largest, 1u << 20) << width << "x" << height;
        }
    }

    const Pixels white =
        make_pixels(1024, 1024, std::vector<std::uint32_t>(1024 * 1024, make_argb(255, 255, 255)));
    const std::string flat = encode_png(white);
    ASSERT_LT(flat.size(), 8192u);
    const auto decoded = decode_png(flat);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->argb, white.argb);
}

// ---------------------------------------------------------------------------------------
// JPEG

TEST(JpegCodec, RoundTripKeepsColoursAndSize) {
    for (auto [width, height] : {std::pair{32, 32}, {35, 17}}) {
        const Pixels picture = colour_blocks(width, height);
        const auto decoded = decode_jpeg(encode_jpeg(picture, 95));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width, width);
        EXPECT_EQ(decoded->height, height);
        // Colour is smoothed across block edges; inside a block it must be the block's.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (x % 16 >= 2 && x % 16 < 14 && y % 16 >= 2 && y % 16 < 14) {
                    ASSERT_TRUE(close_colours(decoded->at(x, y), picture.at(x, y), 8))
                        << x << "," << y << ": " << std::hex << decoded->at(x, y) << " vs "
                        << picture.at(x, y);
                }
    }
}

TEST(JpegCodec, DecodesGreyCmykAndProgressiveFiles) {
    std::string grey_samples;
    for (int i = 0; i < 64; ++i)
        grey_samples.push_back(static_cast<char>(i < 32 ? 40 : 220));
    const auto grey_picture = decode_jpeg(compress_jpeg(8, 8, 1, JCS_GRAYSCALE, grey_samples));
    ASSERT_TRUE(grey_picture);
    EXPECT_TRUE(close_colours(grey_picture->at(0, 0), grey(40), 6));
    EXPECT_TRUE(close_colours(grey_picture->at(7, 7), grey(220), 6));

    // libjpeg marks CMYK files with the Adobe segment, whose samples count ink inverted:
    // 255 is no ink. Cyan-free, full magenta and yellow, no black: red.
    std::string cmyk_samples;
    for (int i = 0; i < 64; ++i)
        cmyk_samples += bytes({255, 0, 0, 255});
    const auto cmyk_picture = decode_jpeg(compress_jpeg(8, 8, 4, JCS_CMYK, cmyk_samples));
    ASSERT_TRUE(cmyk_picture);
    EXPECT_TRUE(close_colours(cmyk_picture->at(3, 3), red, 6)) << std::hex << cmyk_picture->at(3, 3);

    std::string rgb_samples;
    for (int i = 0; i < 64; ++i)
        rgb_samples += bytes({30, 60, 200});
    const auto progressive = decode_jpeg(compress_jpeg(8, 8, 3, JCS_RGB, rgb_samples, make_progressive));
    ASSERT_TRUE(progressive);
    EXPECT_TRUE(close_colours(progressive->at(4, 4), make_argb(30, 60, 200), 6));
}

TEST(JpegCodec, RefusesAFileOfHundredsOfTinyScans) {
    // Valid but absurd: every AC coefficient of a grey picture sent one bit at a time.
    static std::vector<jpeg_scan_info> script;
    script.push_back({1, {0}, 0, 0, 0, 0});
    for (int k = 1; k < 64; ++k) {
        script.push_back({1, {0}, k, k, 0, 9});
        for (int al = 8; al >= 0; --al)
            script.push_back({1, {0}, k, k, al + 1, al});
    }
    ASSERT_GT(script.size(), 600u);
    const std::string file =
        compress_jpeg(8, 8, 1, JCS_GRAYSCALE, std::string(64, '\x80'), [](jpeg_compress_struct& c) {
            c.scan_info = script.data();
            c.num_scans = static_cast<int>(script.size());
        });
    EXPECT_FALSE(decode_jpeg(file));
}

TEST(JpegCodec, RefusesCutShortDamagedAndOversizedFiles) {
    const std::string jpeg = encode_jpeg(gradient(24, 16));
    ASSERT_TRUE(decode_jpeg(jpeg));
    // Only the end marker may be missing: every row is there without it.
    for (std::size_t length = 0; length + 2 < jpeg.size(); ++length)
        EXPECT_FALSE(decode_jpeg(jpeg.substr(0, length))) << length;

    EXPECT_FALSE(decode_jpeg(std::string("\xFF\xD8\xFF") + std::string(100, 'x')));

    const std::size_t frame = jpeg.find("\xFF\xC0"); // baseline frame header: FF C0 length precision H W
    ASSERT_NE(frame, std::string::npos);
    for (auto [width, height] : {std::pair{20000, 16}, {16, 20000}, {10000, 10000}}) {
        std::string oversized = jpeg;
        oversized[frame + 5] = static_cast<char>(height >> 8),
                          oversized[frame + 6] = static_cast<char>(height);
        oversized[frame + 7] = static_cast<char>(width >> 8), oversized[frame + 8] = static_cast<char>(width);
        EXPECT_FALSE(decode_jpeg(oversized)) << width << "x" << height;
    }
}

// libjpeg pads a scan whose data runs out with grey and only warns; such a file is refused.
TEST(JpegCodec, RefusesAScanCutShortAndEndedByAMarker) {
    const std::string baseline = encode_jpeg(gradient(24, 16));
    const std::string progressive =
        compress_jpeg(64, 64, 3, JCS_RGB, varied_samples(64, 64, 3), make_progressive);
    for (const std::string& file : {baseline, progressive}) {
        ASSERT_TRUE(decode_jpeg(file));
        const std::size_t data = scan_data(file, file.find("\xFF\xDA"));
        const std::size_t data_end = coded_data_end(file, data); // EOI, or the next scan's tables
        ASSERT_GT(data_end - data, 20u);
        EXPECT_FALSE(decode_jpeg(file.substr(0, data + (data_end - data) / 2) + "\xFF\xD9"));
    }
}

// Every block of the first scan takes at least one bit of Huffman-coded data: a header that
// claims more blocks than its data has bits is refused before the picture is allocated.
TEST(JpegCodec, RefusesLyingSizesBeforeAllocatingThePicture) {
    const std::string baseline = encode_jpeg(gradient(16, 16));
    const std::string progressive =
        compress_jpeg(16, 16, 3, JCS_RGB, varied_samples(16, 16, 3), make_progressive);
    for (const std::string& file : {baseline, progressive})
        for (auto [width, height] : {std::pair{16384, 4096}, {4096, 4096}, {1000, 1000}}) {
            std::string lying = file;
            set_jpeg_size(lying, width, height);
            std::optional<Pixels> decoded;
            const auto largest = largest_allocation_during([&] { decoded = decode_jpeg(lying); });
            EXPECT_FALSE(decoded) << width << "x" << height;
            if (largest) {
                EXPECT_LT(*largest, 1u << 20) << width << "x" << height;
            }
        }
}

TEST(JpegCodec, RefusesScansWithoutData) {
    // The first scan whole, then its successor's header again and again with nothing after it.
    const std::string file = compress_jpeg(16, 16, 3, JCS_RGB, varied_samples(16, 16, 3), make_progressive);
    const std::size_t second = file.find("\xFF\xDA", file.find("\xFF\xDA") + 2);
    ASSERT_NE(second, std::string::npos);
    std::string empty_scans = file.substr(0, second);
    for (int i = 0; i < 499; ++i)
        empty_scans += file.substr(second, scan_data(file, second) - second);
    EXPECT_FALSE(decode_jpeg(empty_scans + "\xFF\xD9"));
}

// Scans that each walk the whole picture: twenty of them decode, fifty (well under the cap on
// the number of scans) are more than the decoder spends on one picture.
TEST(JpegCodec, RefusesScansThatWalkThePictureTooManyTimes) {
    const auto file_of_scans = [](int scans) {
        std::vector<jpeg_scan_info> script{{1, {0}, 0, 0, 0, 0}}; // DC, then one AC coefficient a scan
        for (int k = 1; k < scans; ++k)
            script.push_back({1, {0}, k, k, 0, 0});
        return compress_jpeg(256, 256, 1, JCS_GRAYSCALE, varied_samples(256, 256, 1),
                             [&](jpeg_compress_struct& c) {
                                 c.scan_info = script.data();
                                 c.num_scans = static_cast<int>(script.size());
                             });
    };
    EXPECT_TRUE(decode_jpeg(file_of_scans(20)));
    EXPECT_FALSE(decode_jpeg(file_of_scans(50)));
}

// Arithmetic coding can describe any number of blocks in a few bytes, so nothing tells a lying
// header from a real one before decoding: such files are refused.
TEST(JpegCodec, RefusesArithmeticCoding) {
    const std::string samples = varied_samples(16, 16, 3);
    ASSERT_TRUE(decode_jpeg(compress_jpeg(16, 16, 3, JCS_RGB, samples)));
    EXPECT_FALSE(decode_jpeg(
        compress_jpeg(16, 16, 3, JCS_RGB, samples, [](jpeg_compress_struct& c) { c.arith_code = TRUE; })));
}

TEST(JpegCodec, KeepsRestartMarkersAndStrayBytesBetweenSegments) {
    const std::string restarts = compress_jpeg(32, 32, 3, JCS_RGB, varied_samples(32, 32, 3),
                                               [](jpeg_compress_struct& c) { c.restart_in_rows = 1; });
    ASSERT_NE(restarts.find("\xFF\xD0"), std::string::npos);
    EXPECT_TRUE(decode_jpeg(restarts));

    std::string padded = encode_jpeg(gradient(24, 16));
    padded.insert(padded.find("\xFF\xDB"), "\x00\x00\x00", 3); // before the quantization tables
    const auto decoded = decode_jpeg(padded);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->argb, decode_jpeg(encode_jpeg(gradient(24, 16)))->argb);
}

// ---------------------------------------------------------------------------------------
// Pictures of any format

TEST(Picture, FormatComesFromTheFirstBytes) {
    EXPECT_EQ(sniff_picture_format(encode_bmp24(gradient(2, 2))), PictureFormat::bmp);
    EXPECT_EQ(sniff_picture_format(encode_png(gradient(2, 2))), PictureFormat::png);
    EXPECT_EQ(sniff_picture_format(encode_jpeg(gradient(2, 2))), PictureFormat::jpeg);
    EXPECT_EQ(sniff_picture_format("GIF89a"), PictureFormat::unknown);
    EXPECT_EQ(sniff_picture_format(""), PictureFormat::unknown);
    EXPECT_FALSE(decode_picture("GIF89a\x01\x00\x01\x00"));
}

TEST(Picture, ConvertsEachFormatToA24BitBmp) {
    const Pixels picture = colour_blocks(32, 16);
    for (const std::string& file : {encode_bmp24(picture), encode_png(picture), encode_jpeg(picture, 95)}) {
        const auto bmp = convert_picture_to_bmp24(file);
        ASSERT_TRUE(bmp);
        ASSERT_EQ(bmp->size(), 54u + 32 * 3 * 16);
        const auto back = decode_bmp(*bmp);
        ASSERT_TRUE(back);
        EXPECT_TRUE(close_colours(back->at(0, 0), picture.at(0, 0), 8));
        EXPECT_TRUE(close_colours(back->at(31, 15), picture.at(31, 15), 8));
    }
}

TEST(Picture, ConversionFlattensPngTransparencyOverWhite) {
    const auto bmp = convert_picture_to_bmp24(encode_png(make_pixels(2, 1, {make_argb(0, 0, 0, 0), blue})));
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->substr(54, 6), bytes({255, 255, 255, 255, 0, 0}));
}

TEST(Picture, ConversionFailsOnUnreadablePictures) {
    EXPECT_FALSE(convert_picture_to_bmp24(""));
    EXPECT_FALSE(convert_picture_to_bmp24("not a picture"));
    const std::string png = encode_png(gradient(4, 4));
    EXPECT_FALSE(convert_picture_to_bmp24(png.substr(0, png.size() / 2)));
}

// Random damage to valid files of every kind: the decoders may refuse or decode, but must
// stay inside the buffer (the sanitizers watch) and return consistent pictures.
TEST(Picture, DamagedFilesNeverBreakTheDecoders) {
    const std::vector<std::string> seeds = {
        bmp_file({7, 5, 8, 0, 40, {}, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, std::string(40, '\x02')}),
        bmp_file({3, -2, 32, 3, 108, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {}, std::string(24, '\x7F')}),
        bmp_file({9, 2, 4, 0, 40, {}, {0xFF0000, 0x00FF00}, std::string(16, '\x01')}),
        encode_png(gradient(9, 7, true)),
        encode_jpeg(gradient(24, 16)),
        compress_jpeg(8, 8, 3, JCS_RGB, std::string(192, '\x40'), make_progressive),
    };
    std::mt19937 random(20240601);
    int decoded = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string file = seeds[round % seeds.size()];
        const int damage = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < damage; ++i) {
            // Half of the damage lands in the headers, where lies do the most harm.
            const std::size_t span = random() % 2 ? std::min<std::size_t>(file.size(), 80) : file.size();
            file[random() % span] = static_cast<char>(random());
        }
        if (random() % 4 == 0) file.resize(random() % file.size());
        const auto picture = decode_picture(file);
        if (!picture) continue;
        ++decoded;
        ASSERT_TRUE(dimensions_acceptable(picture->width, picture->height)) << round;
        ASSERT_EQ(picture->argb.size(), static_cast<std::size_t>(picture->width) * picture->height) << round;
        ASSERT_FALSE(encode_bmp24(*picture).empty()) << round;
    }
    EXPECT_GT(decoded, 400); // the damage is mild enough to reach the pixel loops too
}

// An icon file of one picture stored as it is (a PNG, say).
std::string icon_holding(const std::string& image) {
    std::string file(6 + 16, '\0');
    put_u16(file, 2, 1);
    put_u16(file, 4, 1);
    put_u16(file, 10, 1);
    put_u16(file, 12, 32);
    put_u32(file, 14, static_cast<std::uint32_t>(image.size()));
    put_u32(file, 18, static_cast<std::uint32_t>(file.size()));
    return file + image;
}

// A caller that can use only so many pixels refuses a larger picture before it is decoded,
// whatever the format, while a picture of exactly that many still decodes.
TEST(PictureLimits, EveryDecoderRefusesAPictureBeyondThePixelsItIsAllowed) {
    const Pixels picture = gradient(20, 10);
    using Decoder = std::function<std::optional<Pixels>(std::string_view, std::int64_t)>;
    const std::tuple<const char*, std::string, Decoder> cases[] = {
        {"BMP", encode_bmp24(picture), decode_bmp},
        {"PNG", encode_png(picture), decode_png},
        {"JPEG", encode_jpeg(picture), decode_jpeg},
        {"icon", encode_ico32(picture), decode_ico},
        {"icon holding a PNG", icon_holding(encode_png(picture)), decode_ico},
        {"any picture", encode_png(picture), decode_picture},
    };
    for (const auto& [what, file, decode] : cases) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(decode(file, 199));
        const auto decoded = decode(file, 200);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width, 20);
    }
}

} // namespace
} // namespace korvane::image
