// Writes the starting inputs of every fuzz target, small and valid, into OUT/TARGET/: pictures
// of each layout the decoders read (made with the project's encoders and with libpng and
// libjpeg directly for the kinds those do not write), icon files, and the texts of settings,
// category and reminder files. Usage: make_seeds OUT
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

#include "backup/zip.h"
#include "core/image/bmp.h"
#include "core/image/bytes.h"
#include "core/image/ico.h"
#include "core/image/jpeg.h"
#include "core/image/pe_icons.h"
#include "core/image/png.h"
#include "intake/icon_files.h"

namespace fs = std::filesystem;
using namespace korvane;
using image::Pixels;

namespace {

// Set once by main from its argument before any seed is written; every seed lands at
// out_root/TARGET/NAME.
fs::path out_root;
// Counts only the files that were written without error, for the closing message.
int written = 0;

// Creates the target's folder as needed and truncates any file already there, so running again
// replaces the old seeds instead of adding to them. A failed write ends the whole program with
// status 1 rather than leaving a partial set behind.
void write_seed(const std::string& target, const std::string& name, const std::string& bytes) {
    const fs::path dir = out_root / target;
    fs::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Testing the stream after the write catches a file that could not be opened as well as a
    // write that failed.
    if (!out) {
        std::fprintf(stderr, "make_seeds: cannot write %s\n", (dir / name).c_str());
        std::exit(1);
    }
    ++written;
}

// Colours that change across the picture, with alpha falling off to the right when asked.
Pixels gradient(int width, int height, bool with_alpha = false) {
    Pixels p;
    p.width = width;
    p.height = height;
    // Pixels are pushed row by row from the top, so index y * width + x holds pixel (x, y).
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.argb.push_back(image::make_argb(x * 255 / width, y * 255 / height, (x + y) * 7,
                                              with_alpha ? 255 - x * 255 / width : 255));
    return p;
}

// ---- BMP files of each layout ----

// A bitmap with a 40-byte header; rows hold what row(y) gives, padded to 4 bytes.
std::string bmp_file(int width, int height, int bits, std::uint32_t compression,
                     const std::vector<std::uint32_t>& masks, const std::vector<std::uint32_t>& palette,
                     const std::function<std::string(int)>& row) {
    // A negative height stands for rows stored top-down; the count of rows is its absolute value,
    // while the header keeps the sign.
    const int rows = height < 0 ? -height : height;
    std::string pixels;
    for (int y = 0; y < rows; ++y) {
        std::string r = row(y);
        // Pads each row to a multiple of 4 bytes: a 9-pixel, 1-bit row is 2 bytes and becomes 4.
        r.resize((r.size() + 3) / 4 * 4, '\0');
        pixels += r;
    }
    std::string out = "BM";
    // The pixels start after the 14-byte file header, the 40-byte info header, 4 bytes per mask
    // and 4 per palette entry. For the 1-bit seed with two colours that is 14 + 40 + 0 + 8 = 62.
    const std::size_t offset = 14 + 40 + masks.size() * 4 + palette.size() * 4;
    image::append_u32(out, static_cast<std::uint32_t>(offset + pixels.size()));
    image::append_u32(out, 0);
    image::append_u32(out, static_cast<std::uint32_t>(offset));
    image::append_u32(out, 40);
    image::append_u32(out, static_cast<std::uint32_t>(width));
    // A negative height is stored as its two's complement, so -3 becomes 0xFFFFFFFD, which is how
    // the top-down layout is marked.
    image::append_u32(out, static_cast<std::uint32_t>(height));
    image::append_u16(out, 1);
    image::append_u16(out, static_cast<std::uint32_t>(bits));
    image::append_u32(out, compression);
    image::append_u32(out, static_cast<std::uint32_t>(pixels.size()));
    image::append_u32(out, 2835);
    image::append_u32(out, 2835);
    // The palette's length is written as the count of colours used; bitmaps without a palette
    // write 0.
    image::append_u32(out, static_cast<std::uint32_t>(palette.size()));
    image::append_u32(out, 0);
    for (const std::uint32_t m : masks)
        image::append_u32(out, m);
    for (const std::uint32_t c : palette)
        image::append_u32(out, c);
    return out + pixels;
}

std::vector<std::string> bmp_seeds() {
    // Eight entries are enough for the 4- and 8-bit seeds too, because indices() keeps every index
    // below 8.
    const std::vector<std::uint32_t> grey_palette = {0x000000, 0x404040, 0x808080, 0xC0C0C0,
                                                     0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    // Builds a row maker for palette bitmaps that packs one index per pixel, the leftmost pixel in
    // the highest bits of its byte.
    const auto indices = [](int width, int bits) {
        return [=](int y) {
            // Bytes for the row before padding: 9 pixels at 1 bit take 2 bytes, and 7 pixels at 4
            // bits take 4.
            std::string r((width * bits + 7) / 8, '\0');
            for (int x = 0; x < width; ++x) {
                // For 4 bits, per_byte is 2, so x = 0 gets shift 4 (the high nibble) and x = 1
                // gets shift 0. For 8 bits the shift is always 0.
                const int per_byte = 8 / bits, shift = (per_byte - 1 - x % per_byte) * bits;
                // The index (x + y) mod 2^bits mod 8 stays within the palette. At 1 bit it
                // alternates 0 and 1 along a row, and each row starts one step on from the row
                // above.
                r[x / per_byte] = static_cast<char>(r[x / per_byte] | (((x + y) % (1 << bits) % 8) << shift));
            }
            return r;
        };
    };
    // The entries cover 24-bit files from the encoder, 1-, 4- and 8-bit palettes, a top-down file,
    // 16 bits without masks, 16 and 32 bits with masks (compression 3), and 32 bits without masks.
    return {
        image::encode_bmp24(gradient(5, 3)),
        image::encode_bmp24(gradient(16, 2, true)),
        bitmap_file_bytes(gradient(3, 3)),
        bmp_file(9, 4, 1, 0, {}, {0x000000, 0xFFFFFF}, indices(9, 1)),
        bmp_file(7, 3, 4, 0, {}, grey_palette, indices(7, 4)),
        bmp_file(6, -3, 8, 0, {}, grey_palette, indices(6, 8)), // top-down
        bmp_file(4, 2, 16, 0, {}, {},
                 [](int y) {
                     std::string r;
                     for (int x = 0; x < 4; ++x)
                         image::append_u16(r, static_cast<std::uint32_t>(0x7C00 >> (5 * ((x + y) % 3))));
                     return r;
                 }),
        bmp_file(3, 2, 16, 3, {0xF800, 0x07E0, 0x001F}, {},
                 [](int) { return std::string("\x00\xF8\xE0\x07\x1F\x00", 6); }),
        bmp_file(3, 2, 32, 3, {0x00FF0000, 0x0000FF00, 0x000000FF}, {},
                 [](int y) { return std::string(12, static_cast<char>(40 * y + 20)); }),
        bmp_file(2, 2, 32, 0, {}, {}, [](int) { return std::string("\x10\x20\x30\x80\x40\x50\x60\xFF", 8); }),
    };
}

// ---- PNG files ----

std::string png_simplified(int width, int height, png_uint_32 format,
                           const std::vector<unsigned char>& samples,
                           const std::vector<unsigned char>& colormap = {}) {
    // The simplified interface wants the structure zeroed and its version set before a write.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    // The colour map is given as RGB triples, so 9 bytes make 3 entries.
    image.colormap_entries = static_cast<png_uint_32>(colormap.size() / 3);
    png_alloc_size_t size = 0;
    // The first call passes no buffer and only reports the size needed. A row stride of 0 lets
    // libpng work out the stride from the width and format.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, samples.data(), 0,
                                   colormap.empty() ? nullptr : colormap.data()))
        return {};
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, samples.data(), 0,
                                   colormap.empty() ? nullptr : colormap.data()))
        return {};
    // After the second call, size holds the bytes actually written.
    out.resize(size);
    return out;
}

// Through libpng's full interface, for what the simplified one does not write: low bit
// depths, palettes with transparency, interlacing.
std::string png_full(int width, int height, int bit_depth, int colour_type, bool interlaced) {
    // With no error handlers given, libpng jumps back to the setjmp below when an error occurs.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::string out;
    // setjmp returns non-zero only when libpng fails later on. The structures are then destroyed
    // and an empty string is returned, which main treats as fatal.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    // Every chunk libpng writes is appended to out through this callback; no flush function is
    // needed for a string.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t length) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), length);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), bit_depth,
                 colour_type, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Four colours fit a 2-bit depth. The transparency chunk gives the first two entries alpha 0
    // and 128 and leaves the other two opaque.
    if (colour_type == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
        png_set_PLTE(png, info, palette, 4);
        png_byte alpha[2] = {0, 128};
        png_set_tRNS(png, info, alpha, 2, nullptr);
    } else if (colour_type == PNG_COLOR_TYPE_GRAY) {
        png_color_16 key{};
        key.gray = 1;
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    // Palette and grey images have one sample per pixel.
    const int channels = colour_type == PNG_COLOR_TYPE_RGB         ? 3
                         : colour_type == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                                                                   : 1;
    // Bytes per row rounded up to whole bytes: 10 pixels at 1 bit give 2, 9 pixels at 2 bits give
    // 3, and 3 RGBA pixels at 16 bits give 24.
    const std::size_t row_bytes = (static_cast<std::size_t>(width) * channels * bit_depth + 7) / 8;
    std::vector<png_byte> row(row_bytes);
    // Returns 7 passes for Adam7 and 1 otherwise. Each pass is handed every row in full, and
    // libpng keeps the pixels that belong to that pass.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y) {
            for (std::size_t i = 0; i < row_bytes; ++i)
                row[i] = static_cast<png_byte>((i * 37 + y * 11) & (bit_depth == 8 ? 0xFF : 0x55));
            png_write_row(png, row.data());
        }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<std::string> png_seeds() {
    // Each buffer is width times height times channels: 8x4 grey, 8x4 grey with alpha, 5x3 RGB,
    // and 6x2 one-byte indices.
    std::vector<unsigned char> grey(8 * 4), grey_alpha(8 * 4 * 2), rgb(5 * 3 * 3), indexed(6 * 2);
    for (std::size_t i = 0; i < grey.size(); ++i)
        grey[i] = static_cast<unsigned char>(i * 8);
    for (std::size_t i = 0; i < grey_alpha.size(); ++i)
        grey_alpha[i] = static_cast<unsigned char>(255 - i * 4);
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<unsigned char>(i * 5);
    for (std::size_t i = 0; i < indexed.size(); ++i)
        indexed[i] = static_cast<unsigned char>(i % 3);
    // Three by two pixels of four 16-bit channels. i * 2500 reaches 57500 at most, which still
    // fits in 16 bits.
    std::vector<png_uint_16> linear(3 * 2 * 4);
    for (std::size_t i = 0; i < linear.size(); ++i)
        linear[i] = static_cast<png_uint_16>(i * 2500);
    std::vector<unsigned char> linear_bytes(linear.size() * 2);
    // The 16-bit samples are copied in host byte order, the layout the linear format takes from a
    // png_uint_16 buffer.
    std::memcpy(linear_bytes.data(), linear.data(), linear_bytes.size());
    // These cover the encoder's output, a 1x1 picture, each simplified format, and through
    // png_full a 2-bit palette, 1-bit grey, interlaced 8-bit RGB and 16-bit RGBA.
    return {
        image::encode_png(gradient(6, 4, true)),
        image::encode_png(gradient(1, 1)),
        png_simplified(8, 4, PNG_FORMAT_GRAY, grey),
        png_simplified(8, 4, PNG_FORMAT_GA, grey_alpha),
        png_simplified(5, 3, PNG_FORMAT_RGB, rgb),
        png_simplified(6, 2, PNG_FORMAT_RGB_COLORMAP, indexed, {255, 0, 0, 0, 255, 0, 0, 0, 255}),
        png_simplified(3, 2, PNG_FORMAT_LINEAR_RGB_ALPHA, linear_bytes),
        png_full(9, 5, 2, PNG_COLOR_TYPE_PALETTE, false),
        png_full(10, 7, 1, PNG_COLOR_TYPE_GRAY, true),
        png_full(4, 4, 8, PNG_COLOR_TYPE_RGB, true),
        png_full(3, 3, 16, PNG_COLOR_TYPE_RGB_ALPHA, false),
    };
}

// ---- JPEG files ----

// libjpeg's defaults for the samples, then whatever configure changes.
std::string jpeg_file(int width, int height, int components, J_COLOR_SPACE space,
                      const std::function<void(jpeg_compress_struct&)>& configure = {}) {
    jpeg_compress_struct codec;
    jpeg_error_mgr errors;
    // libjpeg's standard error manager ends the process on a fatal error, so this function has no
    // failure return.
    codec.err = jpeg_std_error(&errors);
    jpeg_create_compress(&codec);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer and grows it as needed; it is released with free once
    // copied.
    jpeg_mem_dest(&codec, &buffer, &size);
    codec.image_width = static_cast<JDIMENSION>(width);
    codec.image_height = static_cast<JDIMENSION>(height);
    codec.input_components = components;
    codec.in_color_space = space;
    // This must come after in_color_space is set, since the defaults are chosen from the colour
    // space.
    jpeg_set_defaults(&codec);
    jpeg_set_quality(&codec, 75, TRUE);
    // Runs after the defaults and the quality so that its changes are not overwritten.
    if (configure) configure(codec);
    jpeg_start_compress(&codec, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * components);
    while (codec.next_scanline < codec.image_height) {
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] = static_cast<JSAMPLE>(i * 9 + codec.next_scanline * 13);
        JSAMPROW rows[] = {row.data()};
        // One scanline per call; next_scanline advances until the whole height is written.
        jpeg_write_scanlines(&codec, rows, 1);
    }
    jpeg_finish_compress(&codec);
    jpeg_destroy_compress(&codec);
    std::string out(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return out;
}

// These give the encoder at two qualities, baseline grey, progressive colour and grey,
// four-component CMYK, a restart interval of one row with optimized Huffman tables, and colour
// without subsampling (every factor 1).
std::vector<std::string> jpeg_seeds() {
    return {
        image::encode_jpeg(gradient(16, 16), 80),
        image::encode_jpeg(gradient(13, 5), 30),
        jpeg_file(16, 8, 1, JCS_GRAYSCALE),
        jpeg_file(16, 16, 3, JCS_RGB, [](jpeg_compress_struct& c) { jpeg_simple_progression(&c); }),
        jpeg_file(8, 8, 1, JCS_GRAYSCALE, [](jpeg_compress_struct& c) { jpeg_simple_progression(&c); }),
        jpeg_file(8, 8, 4, JCS_CMYK),
        jpeg_file(24, 16, 3, JCS_RGB,
                  [](jpeg_compress_struct& c) {
                      c.restart_in_rows = 1;
                      c.optimize_coding = TRUE;
                  }),
        jpeg_file(16, 16, 3, JCS_RGB,
                  [](jpeg_compress_struct& c) {
                      for (int i = 0; i < c.num_components; ++i)
                          c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
                  }),
    };
}

// ---- icon files ----

// An icon file of the given images, each entry saying 32 bits like the cache's files.
std::string icon_of(const std::vector<std::string>& images) {
    // A 6-byte header with reserved 0, type 1 at offset 2 and the count at 4, then one 16-byte
    // entry per image. All of it is sized up front, so the first image starts at 6 + 16n.
    std::string file(6 + 16 * images.size(), '\0');
    image::put_u16(file, 2, 1);
    image::put_u16(file, 4, static_cast<std::uint32_t>(images.size()));
    for (std::size_t k = 0; k < images.size(); ++k) {
        const std::size_t entry = 6 + 16 * k;
        // Every entry claims 16 by 16, whatever the image's own size.
        file[entry] = file[entry + 1] = 16;
        image::put_u16(file, entry + 4, 1);
        image::put_u16(file, entry + 6, 32);
        image::put_u32(file, entry + 8, static_cast<std::uint32_t>(images[k].size()));
        // The offset is the file's length before this image is appended, so the images follow one
        // another in order.
        image::put_u32(file, entry + 12, static_cast<std::uint32_t>(file.size()));
        file += images[k];
    }
    return file;
}

// A palette bitmap entry of an icon: header with the doubled height, palette, colour rows
// and mask rows.
std::string icon_palette_bitmap(int side, int bits) {
    // A 40-byte info header whose height is twice the side, because the colour rows are followed
    // by as many mask rows.
    std::string dib(40, '\0');
    image::put_u32(dib, 0, 40);
    image::put_u32(dib, 4, static_cast<std::uint32_t>(side));
    image::put_u32(dib, 8, static_cast<std::uint32_t>(2 * side));
    image::put_u16(dib, 12, 1);
    image::put_u16(dib, 14, static_cast<std::uint32_t>(bits));
    // Holds 2^bits entries: 2, 16 and 256 for the three seeds.
    for (int i = 0; i < (1 << bits); ++i)
        image::append_u32(dib, static_cast<std::uint32_t>(i * 0x102030));
    // Strides round up to 32 bits: side 8 at 1 bit gives 4 bytes, side 4 at 8 bits gives 4, and an
    // 8-wide mask gives 4.
    const int colour_stride = (side * bits + 31) / 32 * 4, mask_stride = (side + 31) / 32 * 4;
    for (int y = 0; y < side; ++y)
        dib += std::string(static_cast<std::size_t>(colour_stride), static_cast<char>(0x5A + y));
    for (int y = 0; y < side; ++y)
        dib += std::string(static_cast<std::size_t>(mask_stride), y % 2 ? '\xF0' : '\x00');
    return dib;
}

std::vector<std::string> ico_seeds() {
    // Skipping 22 bytes, a 6-byte header and one 16-byte entry as icon_of lays them out, keeps the
    // image that followed them for reuse as a bare entry.
    const std::string bitmap_entry = image::encode_ico32(gradient(8, 8, true)).substr(22);
    return {
        image::encode_ico32(gradient(16, 16, true)),
        image::encode_ico32(gradient(3, 5)),
        encode_icon_from_pixels(gradient(6, 6), 0xFFFFFF),
        icon_of({image::encode_png(gradient(12, 12, true))}),
        icon_of({bitmap_entry, image::encode_png(gradient(4, 4))}),
        icon_of({icon_palette_bitmap(8, 1), icon_palette_bitmap(8, 4), icon_palette_bitmap(4, 8)}),
    };
}

// ---- texts ----

std::vector<std::string> ini_texts() {
    // The texts mix CRLF, LF-only and lone CR line ends, a byte-order mark, a key before any
    // section, quotes, a comment line, names differing only in case, padded names and keys, and a
    // header left without its closing bracket.
    return {
        "[类别]\r\n类别=常用||工具||游戏\r\n列数=8\r\n[热键]\r\n热键=8+192\r\n",
        "[记事本]\r\n路径=C:\\Windows\\notepad.exe\r\n参数=\r\n图标=0a1b2c3d.ico\r\n\r\n[計算機]\r\n路径="
        "calc\r\n",
        "\xEF\xBB\xBFkey=before any section\n[a]\nx = \"quoted\" \n; comment "
        "line\n\n[A]\nx=again\n[b]\rk=1\r\n\ny",
        "[s]\r\nk=1\r\r\nblank\r\n\n\n[t]\r\nvalue with = inside=1=2\r\n[ spaced ]\r\n  key  =  value  \r\n",
        "[运\\行]\r\n[one]\r\nk\r\n[two]]\r\nk='single'\r\n[three",
    };
}

std::vector<std::string> category_texts() {
    // Headers appear twice, inside a value, and at the end without a line end.
    return {
        "[记事本]\r\n路径=notepad\r\n[工具]\r\n路径=x\r\n",
        "[a]\r\n[a]\r\nk=[a]\r\n[a]",
        "x=1\r\n[a]\n[a]\r\n\r\n[a]\r\n",
    };
}

std::vector<std::string> reminder_texts() {
    // Records are joined by "#$##*#" and fields by "#$#". A dash-style date and a bare word sit
    // among the well-formed records.
    return {
        "每年每月每日8时30分#$#2 3 4 5 6 #$#开会#$##*#",
        "2024年5月20日8时30分#$##$#生日#$##*#每年12月31日23时59分#$#1 7 #$#新年#$##*#",
        "每年每月每日每时每分#$##$#每分钟#$##*#2024-5-20 8:30#$##$#x#$##*#broken#$##*#",
    };
}

void text_seeds() {
    int n = 0;
    // Each text is written six times, followed by 64 bytes of a different fill value each time.
    for (const std::string& text : ini_texts())
        for (const unsigned char fill : {0x00, 0x01, 0x02, 0x55, 0xAA, 0xFF})
            write_seed("ini", "text" + std::to_string(n++), text + std::string(64, static_cast<char>(fill)));
    n = 0;
    for (const std::string& text : category_texts()) {
        write_seed("category_text", "text" + std::to_string(n++), "a\\ b\\ " + text);
        write_seed("category_text", "text" + std::to_string(n++), "记事本\\ 新名字\\ " + text);
    }
    n = 0;
    for (const std::string& text : reminder_texts())
        write_seed("reminders", "text" + std::to_string(n++),
                   text + "\x07\xE8\x05\x14\x08\x1E\x00\x00\x00\x00\x00\x00");
    n = 0;
    // For the hotkey target: empty text is taken as 8+192; "15+254" and "0+1" sit at the limits;
    // "16+65" and "1+255" are each one past a limit; and the rest carry spaces, a minus sign and a
    // third part.
    for (const char* text :
         {"", "8+192", "5+75", "15+254", " 3 + 7", "0+1", "16+65", "1+255", "-1+3", "2+3+4"})
        write_seed("hotkey", "text" + std::to_string(n++), text);
}

// Archives as the backups write them: text files, a folder, an empty file, a stored entry.
std::vector<std::string> zip_seeds() {
    // finish is called three times on one writer: after nothing, after the settings texts, and
    // after four more entries.
    std::vector<std::string> out;
    // One fixed time for every entry keeps the archives the same from run to run.
    const LocalTime when{2026, 12, 14, 21, 30, 0, 2};
    ZipWriter zip;
    out.push_back(zip.finish());
    int n = 0;
    for (const std::string& text : ini_texts())
        zip.add("类别" + std::to_string(n++) + ".ini", text, when);
    out.push_back(zip.finish());
    zip.add("data.s", ini_texts().front(), when);
    // The name puts this entry inside a folder.
    zip.add("icons/1.ico", std::string(40, '\x01'), when);
    zip.add("空.ini", "", when);
    zip.add("timedata.s", reminder_texts().front(), when);
    out.push_back(zip.finish());
    return out;
}

// ---- programs with icon groups ----

// A PE file (PE32 or PE32+) with one section, ".rsrc", at address 0x1000 and file offset 512:
// the icon images by number (RT_ICON), then the groups (RT_GROUP_ICON), the first one named
// "MAIN" when asked, the others numbered from 1. Every resource in one language.
std::string program_with_icons(bool plus, const std::vector<std::string>& icons,
                               const std::vector<std::string>& groups, bool first_named) {
    using image::put_u16;
    using image::put_u32;
    const std::uint32_t base = 0x1000;
    // Space for the directories: a root of 16 bytes with two 8-byte entries, the icon and group
    // directories with 8 bytes per resource, and a 24-byte language directory (16-byte header plus
    // one entry) for each resource.
    const std::size_t dirs =
        16 + 2 * 8 + 16 + 8 * icons.size() + 16 + 8 * groups.size() + (icons.size() + groups.size()) * 24;
    // The name "MAIN" takes 10 bytes, a 2-byte length and four UTF-16 units. The 16-byte data
    // entries start at the next multiple of 4 after it.
    const std::size_t name_at = dirs, entries_at = (dirs + 10 + 3) / 4 * 4;
    std::size_t data_at = entries_at + 16 * (icons.size() + groups.size());
    std::string r(data_at, '\0');
    // The icon directory follows the root's 32 bytes, and the group directory follows the icon
    // directory's entries.
    const std::size_t icon_dir = 32, group_dir = icon_dir + 16 + 8 * icons.size();
    std::size_t lang_dir = group_dir + 16 + 8 * groups.size(), entry = entries_at;
    // The root holds two entries with ids; that count sits at offset 14 of a directory header.
    put_u16(r, 14, 2);
    // Type 3 (RT_ICON) leads to the icon directory; the high bit marks an offset to a subdirectory
    // rather than to data.
    put_u32(r, 16, 3), put_u32(r, 20, 0x80000000u | icon_dir);
    put_u32(r, 24, 14), put_u32(r, 28, 0x80000000u | group_dir);
    put_u16(r, name_at, 4);
    for (int i = 0; i < 4; ++i)
        put_u16(r, name_at + 2 + 2 * i, static_cast<std::uint32_t>("MAIN"[i]));
    // Each resource gets a directory entry pointing at the next free language directory. That
    // directory has one language entry, 0x409, pointing without the high bit at a data entry,
    // which gives the data's address and size.
    auto add = [&](std::size_t dir_entry, std::uint32_t name, const std::string& data) {
        put_u32(r, dir_entry, name);
        put_u32(r, dir_entry + 4, 0x80000000u | static_cast<std::uint32_t>(lang_dir));
        put_u16(r, lang_dir + 14, 1);
        put_u32(r, lang_dir + 16, 0x409);
        put_u32(r, lang_dir + 20, static_cast<std::uint32_t>(entry));
        // The address is taken before the data is appended: the section begins at address base, so
        // base plus the current length is exactly where the data will go.
        put_u32(r, entry, static_cast<std::uint32_t>(base + r.size()));
        put_u32(r, entry + 4, static_cast<std::uint32_t>(data.size()));
        r += data;
        // Keeps each resource's data starting on a 4-byte boundary.
        r.resize((r.size() + 3) / 4 * 4, '\0');
        // Language directories and data entries are used in the order resources are added, icons
        // first and then groups, matching the space reserved above.
        lang_dir += 24;
        entry += 16;
    };
    put_u16(r, icon_dir + 14, static_cast<std::uint32_t>(icons.size()));
    for (std::size_t k = 0; k < icons.size(); ++k)
        add(icon_dir + 16 + 8 * k, static_cast<std::uint32_t>(k + 1), icons[k]);
    // A directory's count of named entries sits at offset 12 and its count of ids at 14; named
    // entries come before id entries, which is why only the first group can carry the name.
    put_u16(r, group_dir + 12, first_named ? 1 : 0);
    put_u16(r, group_dir + 14, static_cast<std::uint32_t>(groups.size() - (first_named ? 1 : 0)));
    for (std::size_t k = 0; k < groups.size(); ++k) {
        // A named entry stores the string's offset with the high bit set. With the name, the later
        // groups are numbered 1, 2 and so on; without it, groups k = 0, 1 become 1, 2.
        const std::uint32_t name = first_named && k == 0
                                       ? 0x80000000u | static_cast<std::uint32_t>(name_at)
                                       : static_cast<std::uint32_t>(first_named ? k : k + 1);
        add(group_dir + 16 + 8 * k, name, groups[k]);
    }
    // Rounds the section up to a whole number of 512-byte blocks.
    r.resize((r.size() + 511) / 512 * 512, '\0');

    std::string f(512, '\0');
    f[0] = 'M', f[1] = 'Z';
    // Offset 0x3C holds where the PE signature starts, here at 64.
    put_u32(f, 0x3C, 64);
    f.replace(64, 4, std::string("PE\0\0", 4));
    const std::size_t optional_size = plus ? 240 : 224, directories = plus ? 112 : 96;
    // The file header follows the signature at 68: the machine at 68, the section count at 70, and
    // the optional header's size at 84.
    put_u16(f, 68, plus ? 0x8664 : 0x14C);
    put_u16(f, 70, 1);
    put_u16(f, 84, static_cast<std::uint32_t>(optional_size));
    put_u16(f, 88, plus ? 0x20B : 0x10B);
    // Data directories start 96 bytes into a PE32 optional header and 112 into PE32+, and the four
    // bytes before them give their count, 16. With 16 directories of 8 bytes, the optional header
    // is 224 or 240 bytes.
    put_u32(f, 88 + directories - 4, 16);
    // The third directory, 16 bytes in, is the resource table: its address, then its size.
    put_u32(f, 88 + directories + 16, base);
    put_u32(f, 88 + directories + 20, static_cast<std::uint32_t>(r.size()));
    // The section header follows the optional header. It gives the virtual size at +8, the address
    // at +12, the raw size at +16 and the file offset at +20.
    const std::size_t section = 88 + optional_size;
    f.replace(section, 5, ".rsrc");
    put_u32(f, section + 8, static_cast<std::uint32_t>(r.size()));
    put_u32(f, section + 12, base);
    put_u32(f, section + 16, static_cast<std::uint32_t>(r.size()));
    put_u32(f, section + 20, 512);
    return f + r;
}

// A group's directory listing the images by number: width, height, 0 colours, 1 plane, 32 bits.
std::string group_of(const std::vector<std::pair<int, int>>& side_and_id) {
    // A 6-byte header (reserved 0, type 1, count), then one 14-byte entry per image: width,
    // height, colour count 0, a reserved byte, 1 plane, 32 bits, a byte size written as 0, and the
    // image's number.
    std::string g;
    image::append_u16(g, 0);
    image::append_u16(g, 1);
    image::append_u16(g, static_cast<std::uint32_t>(side_and_id.size()));
    for (const auto& [side, id] : side_and_id) {
        g.push_back(static_cast<char>(side));
        g.push_back(static_cast<char>(side));
        g.append("\0\0", 2);
        image::append_u16(g, 1);
        image::append_u16(g, 32);
        image::append_u32(g, 0);
        image::append_u16(g, static_cast<std::uint32_t>(id));
    }
    return g;
}

std::vector<std::string> program_seeds() {
    // Bitmap images taken from single-image icons as in ico_seeds, 16x16 with alpha and 32x32
    // opaque; the PNG image is 48x48.
    const std::string small = image::encode_ico32(gradient(16, 16, true)).substr(22);
    const std::string large = image::encode_ico32(gradient(32, 32)).substr(22);
    const std::string png = image::encode_png(gradient(48, 48, true));
    const std::vector<std::string> icons = {small, large, png};
    std::vector<std::string> seeds;
    // Each layout is written both as PE32 and as PE32+.
    for (bool plus : {false, true}) {
        // Byte 1 comes before the program with a named first group, and byte 2 before the one with
        // numbered groups only. The latter's second group lists side 0 and an image number, 9,
        // that no image has.
        seeds.push_back(
            std::string(1, '\1') +
            program_with_icons(plus, icons, {group_of({{32, 2}, {16, 1}}), group_of({{48, 3}})}, true));
        seeds.push_back(
            std::string(1, '\2') +
            program_with_icons(plus, icons, {group_of({{16, 1}}), group_of({{0, 3}, {16, 9}})}, false));
    }
    return seeds;
}

} // namespace

int main(int argc, char** argv) {
    // A wrong argument count exits with status 2, unlike the status 1 of a failed write.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds OUT\n");
        return 2;
    }
    out_root = argv[1];
    // Writes each file to every listed target as PREFIX + index, with lead bytes put in front. An
    // empty file means an encoder or libpng failed, and the run stops there.
    const auto put_all = [](const std::vector<std::string>& targets, const std::string& prefix,
                            const std::vector<std::string>& files, const std::string& lead = {}) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (files[i].empty()) {
                std::fprintf(stderr, "make_seeds: %s%zu came out empty\n", prefix.c_str(), i);
                std::exit(1);
            }
            for (const std::string& target : targets)
                write_seed(target, prefix + std::to_string(i), lead + files[i]);
        }
    };
    // Each picture seed goes both to its own format's target and to the shared "picture" target.
    put_all({"bmp", "picture"}, "bmp", bmp_seeds());
    put_all({"png", "picture"}, "png", png_seeds());
    put_all({"jpeg", "picture"}, "jpeg", jpeg_seeds());
    put_all({"ico", "picture"}, "ico", ico_seeds());
    // The icon_files target gets the icon seeds after a zero byte and the bitmap seeds after byte
    // 1. The prefixes keep "ico0" and "bmp0" apart in one folder.
    put_all({"icon_files"}, "ico", ico_seeds(), std::string(1, '\0'));
    put_all({"icon_files"}, "bmp", bmp_seeds(), "\x01");
    put_all({"pe_icons"}, "program", program_seeds());
    text_seeds();
    put_all({"zip"}, "zip", zip_seeds());
    // The count includes every copy made for several targets and the text seeds.
    std::printf("make_seeds: %d files in %s\n", written, out_root.c_str());
    return 0;
}
