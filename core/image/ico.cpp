/*
 * Reads and writes icon files. read_directory checks the 6-byte header and the 16-byte directory
 * entries, and describe measures each entry's image from its own PNG or bitmap header. decode_ico
 * sorts these candidates by area and then bit depth, largest first, and returns the first one that
 * decode_png or decode_icon_bitmap accepts. decode_icon_bitmap turns a stacked colour-plus-mask
 * bitmap into ARGB, and the AND mask decides transparency unless 32-bit pixels carry alpha.
 * encode_ico32 writes a file of one image: a 32-bit bitmap, plus a mask built from its alpha.
 */
#include "core/image/ico.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "core/image/bytes.h"
#include "core/image/png.h"

namespace korvane::image {
namespace {

constexpr std::size_t icon_header_size = 6;
constexpr std::size_t directory_entry_size = 16;
constexpr std::uint32_t bitmap_header_min = 40;
constexpr std::uint32_t bi_rgb = 0;
constexpr std::string_view png_signature("\x89PNG\r\n\x1A\n", 8);

bool is_png(std::string_view data) {
    return data.substr(0, png_signature.size()) == png_signature;
}

// What one directory entry holds, read from the image itself: a directory's sizes are only
// bytes of 0..255 (0 meaning 256) and the icon cache writes 32 bits there whatever the
// image has. The area is unsigned: a PNG header's sides are two unsigned 32-bit numbers,
// whose product can exceed the signed 64-bit range.
struct Candidate {
    std::string_view data;
    std::uint64_t area = 0;
    int bits = 0;
};

Candidate describe(std::string_view data) {
    Candidate c{data};
    if (is_png(data)) {
        // A PNG's width and height are the big-endian words at bytes 16 and 20, in the header
        // chunk after the signature. Shorter data keeps area 0 and so sorts last. Every PNG counts
        // as 32 bits.
        if (data.size() >= 24)
            c.area = std::uint64_t{u32_big_endian_at(data, 16)} * u32_big_endian_at(data, 20);
        c.bits = 32;
    } else if (data.size() >= bitmap_header_min) {
        // The height in a bitmap's header counts both the colour rows and the mask, so the image
        // is half as high. Non-positive sides leave area 0.
        std::int64_t width = s32_at(data, 4), height = s32_at(data, 8) / 2;
        if (width > 0 && height > 0)
            c.area = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
        c.bits = static_cast<int>(u16_at(data, 14));
    }
    return c;
}

// The directory's entries, or nothing when the directory is cut short or any entry points
// outside the file or into the directory itself.
std::optional<std::vector<Candidate>> read_directory(std::string_view file) {
    if (!looks_like_icon_file(file)) return std::nullopt;
    const std::size_t count = u16_at(file, 4);
    // The directory is the 6-byte header plus 16 bytes per entry: 3 entries end at byte 54.
    const std::size_t directory_end = icon_header_size + count * directory_entry_size;
    if (file.size() < directory_end) return std::nullopt;
    std::vector<Candidate> entries;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t entry = icon_header_size + k * directory_entry_size;
        const std::uint64_t size = u32_at(file, entry + 8);
        const std::uint64_t offset = u32_at(file, entry + 12);
        // Size and offset come from 32-bit fields, so their 64-bit sum cannot wrap. One bad entry
        // refuses the whole file rather than being skipped.
        if (size == 0 || offset < directory_end || offset + size > file.size()) return std::nullopt;
        entries.push_back(describe(file.substr(offset, size)));
    }
    return entries;
}

std::size_t row_stride(std::int64_t width, int bits) {
    // Rows are padded to whole 32-bit words: a width of 20 at 1 bit gives (20 + 31) / 32 * 4 = 4
    // bytes.
    return static_cast<std::size_t>((width * bits + 31) / 32 * 4);
}

bool mask_bit(std::string_view mask_rows, std::size_t stride, int height, int x, int y) {
    // Mask rows are bottom-up like the colour rows, and the leftmost pixel is the high bit of its
    // byte; a set bit marks a transparent pixel.
    std::size_t row = static_cast<std::size_t>(height - 1 - y) * stride; // bottom row first
    auto byte = static_cast<std::uint8_t>(mask_rows[row + x / 8]);
    return (byte >> (7 - x % 8)) & 1;
}

// A device-independent bitmap as icon files store it: the header, the palette, the colour
// rows and the AND mask rows, both bottom-up, the header's height counting both.
std::optional<Pixels> decode_icon_bitmap(std::string_view dib, std::int64_t max_pixels) {
    if (dib.size() < bitmap_header_min) return std::nullopt;
    const std::uint32_t header_size = u32_at(dib, 0);
    if (header_size < bitmap_header_min || header_size > dib.size()) return std::nullopt;
    const std::int64_t width = s32_at(dib, 4);
    const std::int64_t stacked_height = s32_at(dib, 8);
    const int bits = static_cast<int>(u16_at(dib, 14));
    const std::uint32_t compression = u32_at(dib, 16);
    const std::uint32_t colours_used = u32_at(dib, 32);
    // Only positive stacked heights are taken, so top-down bitmaps are refused; an odd stacked
    // height loses its last row when halved.
    if (stacked_height <= 0 || !dimensions_acceptable(width, stacked_height / 2, max_pixels))
        return std::nullopt;
    if (compression != bi_rgb) return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;
    const int height = static_cast<int>(stacked_height / 2);

    std::array<std::uint32_t, 256> palette{}; // entries past the stored ones give black
    std::size_t palette_entries = 0;
    if (bits <= 8) {
        const std::size_t most = std::size_t{1} << bits;
        // Unlike decode_bmp, which cuts an oversized colour count down, this refuses an image
        // whose count is past 2^bits.
        palette_entries = colours_used == 0 ? most : colours_used;
        if (palette_entries > most) return std::nullopt;
    }
    const std::size_t pixel_offset = header_size + palette_entries * 4;
    const std::size_t colour_stride = row_stride(width, bits);
    const std::size_t mask_stride = row_stride(width, 1);
    const std::size_t colour_size = colour_stride * height;
    const std::size_t mask_size = mask_stride * height;
    // The palette and the colour rows must fit inside the data, and the mask need not. Once these
    // checks hold, the subtraction in has_mask cannot wrap.
    if (pixel_offset > dib.size() || colour_size > dib.size() - pixel_offset) return std::nullopt;
    const bool has_mask = mask_size <= dib.size() - pixel_offset - colour_size;
    if (!has_mask && bits != 32) return std::nullopt; // only alpha can stand in for the mask
    for (std::size_t i = 0; i < palette_entries; ++i) {
        const std::size_t at = header_size + i * 4;
        palette[i] = make_argb(static_cast<std::uint8_t>(dib[at + 2]), static_cast<std::uint8_t>(dib[at + 1]),
                               static_cast<std::uint8_t>(dib[at]));
    }

    const std::string_view colour_rows = dib.substr(pixel_offset, colour_size);
    const std::string_view mask_rows =
        has_mask ? dib.substr(pixel_offset + colour_size, mask_size) : std::string_view{};
    Pixels out;
    out.width = static_cast<int>(width);
    out.height = height;
    out.argb.resize(static_cast<std::size_t>(width) * height);
    bool any_alpha = false;
    for (int y = 0; y < height; ++y) {
        const std::string_view row =
            colour_rows.substr(static_cast<std::size_t>(height - 1 - y) * colour_stride);
        for (int x = 0; x < out.width; ++x) {
            auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(row[i]); };
            std::uint32_t pixel = 0;
            if (bits == 32) {
                // 32-bit pixels are stored blue, green, red, alpha. Any nonzero alpha byte hands
                // transparency to the alpha instead of the mask.
                pixel = make_argb(byte(x * 4 + 2), byte(x * 4 + 1), byte(x * 4), byte(x * 4 + 3));
                any_alpha = any_alpha || alpha_of(pixel) != 0;
            } else if (bits == 24) {
                pixel = make_argb(byte(x * 3 + 2), byte(x * 3 + 1), byte(x * 3));
            } else {
                const int per_byte = 8 / bits;
                // Example at 4 bits: per_byte is 2, and x = 3 reads byte 1 with shift (2 - 1 - 1)
                // * 4 = 0, its low nibble. Indices past the stored palette read 0.
                const unsigned shift = (per_byte - 1 - x % per_byte) * bits;
                pixel = palette[(byte(x / per_byte) >> shift) & ((1u << bits) - 1)];
            }
            out.argb[static_cast<std::size_t>(y) * out.width + x] = pixel;
        }
    }
    // Old 32-bit icons leave the alpha bytes zero and rely on the mask like the others.
    const bool mask_decides = bits != 32 || !any_alpha;
    if (!mask_decides) return out;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            std::uint32_t& pixel = out.argb[static_cast<std::size_t>(y) * out.width + x];
            const bool transparent = has_mask && mask_bit(mask_rows, mask_stride, height, x, y);
            // A set mask bit gives a fully transparent 0, and every other pixel is forced opaque.
            // So a 32-bit image with neither alpha nor a mask comes out wholly opaque.
            pixel = transparent ? 0 : (pixel | 0xFF000000u);
        }
    }
    return out;
}

} // namespace

bool looks_like_icon_file(std::string_view bytes) {
    // The reserved word must be 0, the type 1 and the image count above zero, so a file of type 2
    // fails.
    return bytes.size() >= icon_header_size && u16_at(bytes, 0) == 0 && u16_at(bytes, 2) == 1 &&
           u16_at(bytes, 4) > 0;
}

std::optional<Pixels> decode_ico(std::string_view file_bytes, std::int64_t max_pixels) {
    auto entries = read_directory(file_bytes);
    if (!entries) return std::nullopt;
    // stable_sort keeps file order between entries of equal area and depth. Entries whose size
    // could not be read have area 0 and go last.
    std::stable_sort(entries->begin(), entries->end(), [](const Candidate& a, const Candidate& b) {
        return a.area != b.area ? a.area > b.area : a.bits > b.bits;
    });
    for (const Candidate& entry : *entries) {
        // An entry that fails to decode does not end the search; the next candidate is tried.
        auto picture = is_png(entry.data) ? decode_png(entry.data, max_pixels)
                                          : decode_icon_bitmap(entry.data, max_pixels);
        if (picture) return picture;
    }
    return std::nullopt;
}

std::string encode_ico32(const Pixels& picture) {
    const int w = picture.width, h = picture.height;
    // The directory stores each side in one byte, so sides run from 1 to 256, and the array must
    // hold exactly w * h values.
    if (w < 1 || h < 1 || w > 256 || h > 256 || picture.argb.size() != static_cast<std::size_t>(w) * h)
        return {};
    const std::size_t colour_bytes = static_cast<std::size_t>(w) * h * 4;
    // Example: a width of 20 needs 20 mask bits, which fill one dword, so each mask row is 4
    // bytes.
    const std::size_t mask_stride = (static_cast<std::size_t>(w) + 31) / 32 * 4; // rows of whole dwords
    const std::size_t image_size = bitmap_header_min + colour_bytes + mask_stride * h;
    // The image follows the 6-byte header and one 16-byte entry, at byte 22.
    const std::size_t image_offset = icon_header_size + directory_entry_size;

    std::string out(image_offset + image_size, '\0');
    put_u16(out, 2, 1);                   // an icon
    put_u16(out, 4, 1);                   // one image
    // The colour count and reserved bytes, 8 and 9, stay 0.
    out[6] = static_cast<char>(w & 0xFF); // 256 is written as 0
    out[7] = static_cast<char>(h & 0xFF);
    put_u16(out, 10, 1);  // planes
    put_u16(out, 12, 32); // bits per pixel
    put_u32(out, 14, static_cast<std::uint32_t>(image_size));
    put_u32(out, 18, static_cast<std::uint32_t>(image_offset));

    const std::size_t header = image_offset;
    put_u32(out, header, bitmap_header_min);
    put_u32(out, header + 4, static_cast<std::uint32_t>(w));
    put_u32(out, header + 8, static_cast<std::uint32_t>(h * 2)); // the colour rows and the mask
    put_u16(out, header + 12, 1);
    put_u16(out, header + 14, 32);
    put_u32(out, header + 16, bi_rgb);
    put_u32(out, header + 20, static_cast<std::uint32_t>(colour_bytes + mask_stride * h));

    const std::size_t colours = header + bitmap_header_min;
    const std::size_t mask = colours + colour_bytes;
    for (int y = 0; y < h; ++y) {
        const int row = h - 1 - y; // bottom-up
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = picture.at(x, y);
            // Writing the ARGB value little-endian stores its bytes blue, green, red, alpha, the
            // order in which decode_icon_bitmap reads them.
            put_u32(out, colours + (static_cast<std::size_t>(row) * w + x) * 4, p); // B, G, R, A
            // A pixel with alpha 0 sets its mask bit, with the leftmost pixel in the high bit. All
            // others leave the bit 0, which means opaque, and the mask rows run bottom-up like the
            // colour rows.
            if (alpha_of(p) == 0) out[mask + row * mask_stride + x / 8] |= static_cast<char>(0x80 >> (x % 8));
        }
    }
    return out;
}

} // namespace korvane::image
