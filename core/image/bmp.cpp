/*
 * Decodes BMP files and encodes 24-bit ones. read_layout checks the file and bitmap headers and
 * fills a BmpLayout with the size, row order, depth, channel masks (through read_masks) and
 * palette (through read_palette). It also bounds-checks every byte the pixels need, so decode_row
 * can read its rows without further checks. decode_bmp hands each stored row to decode_row, which
 * turns it into ARGB values by that layout. encode_bmp24 writes its header fields into a
 * zero-filled buffer and composites each pixel over white, so any field it does not set stays
 * zero.
 */
#include "core/image/bmp.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "core/image/bytes.h"

namespace korvane::image {
namespace {

constexpr std::size_t file_header_size = 14;
constexpr std::uint32_t core_header_size = 12; // the old OS/2 header with 16-bit sizes
constexpr std::uint32_t info_header_size = 40;
constexpr std::uint32_t largest_header_size = 124;

constexpr std::uint32_t bi_rgb = 0;
constexpr std::uint32_t bi_bitfields = 3;
constexpr std::uint32_t bi_alphabitfields = 6;

// One colour channel packed in a pixel value under a mask, widened to 8 bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max_value = 0; // the mask shifted down: 2^bits - 1 for a contiguous mask

    // The shift becomes the position of the mask's lowest set bit; a zero mask returns at once,
    // since the loop would never end on it. Example: 0x03E0 gives shift 5 and max_value 31.
    explicit Channel(std::uint32_t channel_mask = 0) : mask(channel_mask) {
        if (mask == 0) return;
        while (((mask >> shift) & 1) == 0)
            ++shift;
        max_value = mask >> shift;
    }

    // Scales the field from 0..max_value to 0..255, rounded to nearest, in 64 bits so value * 255
    // cannot overflow for a 32-bit field. With max_value 31, a field of 16 gives (4080 + 15) / 31
    // = 132 and 31 gives 255. A channel without a mask reads 0.
    unsigned read(std::uint32_t pixel) const {
        if (max_value == 0) return 0;
        const std::uint64_t value = (pixel & mask) >> shift;
        return static_cast<unsigned>((value * 255 + max_value / 2) / max_value);
    }
};

// Filled and bounds-checked by read_layout: the pixel data starts at pixel_offset, and each stored
// row takes row_stride bytes.
struct BmpLayout {
    int width = 0;
    int height = 0;
    bool top_down = false;
    int bits_per_pixel = 0;
    Channel red, green, blue, alpha;
    std::array<std::uint32_t, 256> palette{}; // indices past the stored entries give black
    std::size_t pixel_offset = 0;
    std::size_t row_stride = 0;
};

bool palette_bits(int bits) {
    return bits == 1 || bits == 4 || bits == 8;
}

// Reads the masks of a 16- or 32-bit file; returns the number of bytes they take after a
// 40-byte header (later headers hold them inside the header itself).
std::optional<std::size_t> read_masks(std::string_view bytes, std::uint32_t header_size,
                                      std::uint32_t compression, BmpLayout& layout) {
    // Without colour masks, 16-bit pixels are 5-5-5 and 32-bit pixels are blue, green, red and a
    // fourth byte read as alpha. Other depths leave the channels unset, since they are read from
    // the palette or as plain bytes.
    if (compression == bi_rgb) {
        if (layout.bits_per_pixel == 16) {
            layout.red = Channel(0x7C00);
            layout.green = Channel(0x03E0);
            layout.blue = Channel(0x001F);
        } else if (layout.bits_per_pixel == 32) {
            layout.red = Channel(0x00FF0000);
            layout.green = Channel(0x0000FF00);
            layout.blue = Channel(0x000000FF);
            layout.alpha = Channel(0xFF000000);
        }
        return 0;
    }
    if (layout.bits_per_pixel != 16 && layout.bits_per_pixel != 32) return std::nullopt;
    // The masks sit at byte 54 of the file, right after a 40-byte header, in two cases. In the
    // first, a larger header holds them: three masks from 52 bytes, four from 56. In the second,
    // the header is exactly 40 bytes and the masks follow it. Only that second case moves the
    // palette and pixels further on, by 12 bytes, or by 16 for the alpha kind.
    const std::size_t masks_at = file_header_size + info_header_size;
    const std::size_t mask_count = compression == bi_alphabitfields ? 4 : 3;
    const std::size_t masks_in_header = header_size >= 56 ? 4 : header_size >= 52 ? 3 : 0;
    const std::size_t trailing = masks_in_header == 0 ? mask_count * 4 : 0;
    // One check covers every mask read below, whichever of the two counts is larger.
    if (masks_at + std::max(masks_in_header, mask_count) * 4 > bytes.size()) return std::nullopt;
    layout.red = Channel(u32_at(bytes, masks_at));
    layout.green = Channel(u32_at(bytes, masks_at + 4));
    layout.blue = Channel(u32_at(bytes, masks_at + 8));
    if (masks_in_header == 4 || mask_count == 4) layout.alpha = Channel(u32_at(bytes, masks_at + 12));
    return trailing;
}

bool read_palette(std::string_view bytes, std::size_t palette_at, std::size_t entry_size,
                  std::size_t entry_count, BmpLayout& layout) {
    // The whole stored palette must lie within the file, even entries past the 256 kept. Each
    // entry is stored blue, green, red; a fourth byte in 4-byte entries is not read.
    if (palette_at + entry_count * entry_size > bytes.size()) return false;
    layout.palette.fill(make_argb(0, 0, 0));
    for (std::size_t i = 0; i < std::min<std::size_t>(entry_count, layout.palette.size()); ++i) {
        const std::size_t at = palette_at + i * entry_size;
        const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(bytes[at + k]); };
        layout.palette[i] = make_argb(byte(2), byte(1), byte(0));
    }
    return true;
}

std::optional<BmpLayout> read_layout(std::string_view bytes, std::int64_t max_pixels) {
    // The 14-byte file header and at least the smallest bitmap header (12 bytes) must be present,
    // and the file must start with "BM".
    if (bytes.size() < file_header_size + core_header_size || bytes[0] != 'B' || bytes[1] != 'M')
        return std::nullopt;
    const std::uint32_t header_size = u32_at(bytes, 14);
    const bool core = header_size == core_header_size;
    if (!core && (header_size < info_header_size || header_size > largest_header_size)) return std::nullopt;
    if (file_header_size + header_size > bytes.size()) return std::nullopt;

    BmpLayout layout;
    std::int64_t width = 0, height = 0;
    std::uint32_t compression = bi_rgb, colours_used = 0;
    // The 12-byte header holds unsigned 16-bit sides and the bit depth at byte 24. The larger
    // headers hold signed 32-bit sides, with the compression and the colour count further on.
    if (core) {
        width = u16_at(bytes, 18);
        height = u16_at(bytes, 20);
        layout.bits_per_pixel = static_cast<int>(u16_at(bytes, 24));
    } else {
        width = s32_at(bytes, 18);
        height = s32_at(bytes, 22);
        layout.bits_per_pixel = static_cast<int>(u16_at(bytes, 28));
        compression = u32_at(bytes, 30);
        colours_used = u32_at(bytes, 46);
    }
    // A negative height marks rows stored top row first; its magnitude is the height.
    layout.top_down = height < 0;
    height = std::llabs(height);
    if (!dimensions_acceptable(width, height, max_pixels)) return std::nullopt;
    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(height);

    const int bits = layout.bits_per_pixel;
    if (!palette_bits(bits) && bits != 16 && bits != 24 && bits != 32) return std::nullopt;
    if (compression != bi_rgb && compression != bi_bitfields && compression != bi_alphabitfields)
        return std::nullopt; // run-length and embedded JPEG/PNG data are not read
    const auto masks_size = read_masks(bytes, header_size, compression, layout);
    if (!masks_size) return std::nullopt;

    const std::size_t palette_at = file_header_size + header_size + *masks_size;
    std::size_t palette_size = 0;
    // A colours-used of 0 means the full 2^bits entries, and a larger count is cut down to that.
    // Core headers store 3-byte entries, the others 4.
    if (palette_bits(bits)) {
        const std::size_t entry_size = core ? 3 : 4;
        const std::size_t full = std::size_t{1} << bits;
        const std::size_t entries = colours_used == 0 ? full : std::min<std::size_t>(colours_used, full);
        if (!read_palette(bytes, palette_at, entry_size, entries, layout)) return std::nullopt;
        palette_size = entries * entry_size;
    }

    // Some writers leave the pixel offset zero; the pixels then follow the palette.
    const std::uint32_t stored_offset = u32_at(bytes, 10);
    layout.pixel_offset = stored_offset != 0 ? stored_offset : palette_at + palette_size;
    // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits are 120 bits, and (120 + 31) /
    // 32 * 4 gives 16 bytes.
    const std::uint64_t row_bits = static_cast<std::uint64_t>(layout.width) * bits;
    layout.row_stride = static_cast<std::size_t>((row_bits + 31) / 32 * 4);
    // The last row may lack its padding: writers that forget it are common and harmless.
    const std::uint64_t needed =
        static_cast<std::uint64_t>(layout.row_stride) * (layout.height - 1) + (row_bits + 7) / 8;
    // The offset is checked first, so the subtraction that gives the space left after it cannot
    // wrap. For 3 rows of 5 pixels at 24 bits, needed is 16 * 2 + 15 = 47 bytes.
    if (layout.pixel_offset > bytes.size() || needed > bytes.size() - layout.pixel_offset)
        return std::nullopt;
    return layout;
}

std::uint32_t masked_pixel(const BmpLayout& layout, std::uint32_t value) {
    // Without an alpha mask every pixel is opaque.
    const unsigned a = layout.alpha.mask != 0 ? layout.alpha.read(value) : 255;
    return make_argb(layout.red.read(value), layout.green.read(value), layout.blue.read(value), a);
}

void decode_row(const BmpLayout& layout, const unsigned char* row, std::uint32_t* out) {
    const int width = layout.width;
    switch (layout.bits_per_pixel) {
    case 1:
    case 4:
    case 8: {
        const unsigned bits = static_cast<unsigned>(layout.bits_per_pixel);
        const unsigned index_mask = (1u << bits) - 1;
        for (int x = 0; x < width; ++x) {
            const std::size_t bit_index = static_cast<std::size_t>(x) * bits;
            // Example: at 4 bits, x = 3 is bit 12, in byte 1, with shift 8 - 4 - 4 = 0, the low
            // nibble. An index reaches at most 2^bits - 1, inside the 256-entry palette.
            const unsigned shift = 8 - bits - bit_index % 8; // leftmost pixel in the high bits
            out[x] = layout.palette[(row[bit_index / 8] >> shift) & index_mask];
        }
        break;
    }
    case 16:
        for (int x = 0; x < width; ++x)
            out[x] = masked_pixel(layout, row[2 * x] | row[2 * x + 1] << 8);
        break;
    case 24:
        for (int x = 0; x < width; ++x)
            out[x] = make_argb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
        break;
    default:
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = row + 4 * x;
            // The fourth byte is widened to 32 bits first, so the shift into the top bit is not
            // done on a signed int.
            out[x] =
                masked_pixel(layout, p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24);
        }
    }
}

// Old writers leave the fourth byte of 32-bit pixels zero: a picture that would be wholly
// transparent is meant to be opaque.
void make_opaque_if_all_transparent(Pixels& picture) {
    // On an empty picture all_of holds, and the loop changes nothing.
    const bool all_transparent = std::all_of(picture.argb.begin(), picture.argb.end(),
                                             [](std::uint32_t p) { return alpha_of(p) == 0; });
    if (!all_transparent) return;
    for (auto& p : picture.argb)
        p |= 0xFF000000u;
}

} // namespace

std::optional<Pixels> decode_bmp(std::string_view file_bytes, std::int64_t max_pixels) {
    const auto layout = read_layout(file_bytes, max_pixels);
    if (!layout) return std::nullopt;
    Pixels picture;
    picture.width = layout->width;
    picture.height = layout->height;
    picture.argb.resize(static_cast<std::size_t>(picture.width) * picture.height);
    const auto* data = reinterpret_cast<const unsigned char*>(file_bytes.data()) + layout->pixel_offset;
    for (int row = 0; row < layout->height; ++row) {
        // Rows are stored bottom-up unless the layout says top-down, so in the usual case the
        // first stored row lands on the last picture row.
        const int y = layout->top_down ? row : layout->height - 1 - row;
        decode_row(*layout, data + static_cast<std::size_t>(row) * layout->row_stride,
                   picture.argb.data() + static_cast<std::size_t>(y) * picture.width);
    }
    // Only a layout with an alpha mask can come out wholly transparent: 32-bit files without
    // masks, or with an alpha mask. Other files skip the scan.
    if (layout->alpha.mask != 0) make_opaque_if_all_transparent(picture);
    return picture;
}

namespace {

unsigned over_white(unsigned channel, unsigned alpha) {
    // The channel weighted by alpha plus white weighted by 255 - alpha, rounded to nearest. Alpha
    // 255 keeps the channel and alpha 0 gives 255; channel 0 at alpha 128 gives (32385 + 127) /
    // 255 = 127.
    return (channel * alpha + 255 * (255 - alpha) + 127) / 255;
}

} // namespace

std::string encode_bmp24(const Pixels& picture) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.argb.size() < static_cast<std::size_t>(picture.width) * picture.height)
        return {};
    // Each output row is 3 bytes per pixel, padded up to a multiple of 4: a width of 5 needs 15
    // bytes and takes 16. The padding bytes stay zero.
    const std::size_t row_size = (static_cast<std::size_t>(picture.width) * 3 + 3) / 4 * 4;
    const std::size_t image_size = row_size * picture.height;
    const std::size_t pixel_offset = file_header_size + info_header_size;
    const std::size_t file_size = pixel_offset + image_size;
    // The file size must fit its 32-bit header field, so a larger picture gives an empty result.
    if (file_size > 0xFFFFFFFFu) return {};

    std::string out(file_size, '\0');
    out[0] = 'B';
    out[1] = 'M';
    put_u32(out, 2, static_cast<std::uint32_t>(file_size));
    put_u32(out, 10, static_cast<std::uint32_t>(pixel_offset));
    put_u32(out, 14, info_header_size);
    put_u32(out, 18, static_cast<std::uint32_t>(picture.width));
    put_u32(out, 22, static_cast<std::uint32_t>(picture.height)); // positive: bottom-up
    put_u16(out, 26, 1);                                          // planes
    put_u16(out, 28, 24);
    put_u32(out, 30, bi_rgb);
    // The resolution, colours-used and important-colours fields stay zero from the buffer's fill.
    put_u32(out, 34, static_cast<std::uint32_t>(image_size));

    for (int y = 0; y < picture.height; ++y) {
        // Picture row y goes to file row height - 1 - y, as the positive height in the header
        // declares bottom-up rows.
        char* row = &out[pixel_offset + static_cast<std::size_t>(picture.height - 1 - y) * row_size];
        const std::uint32_t* in = picture.argb.data() + static_cast<std::size_t>(y) * picture.width;
        for (int x = 0; x < picture.width; ++x) {
            const unsigned a = alpha_of(in[x]);
            // Each pixel is written blue, green, red.
            row[3 * x] = static_cast<char>(over_white(blue_of(in[x]), a));
            row[3 * x + 1] = static_cast<char>(over_white(green_of(in[x]), a));
            row[3 * x + 2] = static_cast<char>(over_white(red_of(in[x]), a));
        }
    }
    return out;
}

} // namespace korvane::image
