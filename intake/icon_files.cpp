/*
 * Turns icon files and pixel arrays into the cache's byte formats, and names cache files by the
 * MD5 of a date-and-time text followed by the item name. usable_entries reads an icon directory
 * into views of each image's data. reduce_icon_bytes picks the first PNG among them or, failing
 * that, the largest image, which it wraps in a new 22-byte single-image header.
 * encode_icon_from_pixels and bitmap_file_bytes each write their own file header, then a 40-byte
 * bitmap header, then 24-bit rows bottom first. The icon also adds an AND mask after its colour
 * rows. Fields read here are little-endian.
 */
#include "intake/icon_files.h"

#include <cstdio>
#include <vector>

#include "core/image/bmp.h"
#include "core/image/bytes.h"
#include "core/md5.h"

namespace korvane {
namespace {

// The icon header holds reserved, type and image count, two bytes each; the 16-byte directory
// records follow it, one per image.
constexpr std::size_t icon_header_size = 6;
constexpr std::size_t directory_entry_size = 16;
constexpr std::size_t single_icon_header_size = icon_header_size + directory_entry_size; // 22
constexpr std::uint32_t bitmap_info_header_size = 40;
constexpr std::size_t bmp_file_header_size = 14;
// Compared with the first eight bytes of an image's data to tell PNG images from bitmap ones.
constexpr std::string_view png_signature("\x89PNG\r\n\x1A\n", 8);

// ---- little-endian fields ----

std::uint32_t u8_at(std::string_view bytes, std::size_t offset) {
    return static_cast<std::uint8_t>(bytes[offset]);
}

std::uint32_t u32_at(std::string_view bytes, std::size_t offset) {
    // Assembles four bytes low first: bytes 01 02 00 00 give 0x0201. The caller must already know
    // that offset + 4 lies inside bytes.
    return u8_at(bytes, offset) | u8_at(bytes, offset + 1) << 8 | u8_at(bytes, offset + 2) << 16 |
           u8_at(bytes, offset + 3) << 24;
}

void append_u8(std::string& out, std::uint32_t value) {
    // Only the low byte is kept, so callers may pass a shifted COLORREF without masking it.
    out.push_back(static_cast<char>(value & 0xFF));
}

// The 22 bytes before the image of a single-image icon file.
void append_single_icon_header(std::string& out, std::uint32_t width_byte, std::uint32_t height_byte,
                               std::uint32_t bits_per_pixel, std::uint32_t data_size) {
    image::append_u16(out, 0); // reserved
    image::append_u16(out, 1); // type: icon
    image::append_u16(out, 1); // one image
    append_u8(out, width_byte);
    append_u8(out, height_byte);
    append_u8(out, 0);         // colour count
    append_u8(out, 0);         // reserved
    image::append_u16(out, 1); // planes
    image::append_u16(out, bits_per_pixel);
    image::append_u32(out, data_size);
    // The image data starts right after this header, so its offset is 22 in every file written
    // here.
    image::append_u32(out, static_cast<std::uint32_t>(single_icon_header_size));
}

// ---- icon hash ----

std::string date_time_text(const LocalTime& t) {
    char buffer[128];
    // The date always comes first; the time goes down only to its lowest non-zero field, so
    // 9:00:00 gives just the hour and 0:00:00 gives no time at all.
    int length = std::snprintf(buffer, sizeof buffer, "%d年%d月%d日", t.year, t.month, t.day);
    // The time part is written after the date, into whatever space the date left.
    const std::size_t room = sizeof buffer - static_cast<std::size_t>(length);
    if (t.second != 0)
        length += std::snprintf(buffer + length, room, "%d时%d分%d秒", t.hour, t.minute, t.second);
    else if (t.minute != 0)
        length += std::snprintf(buffer + length, room, "%d时%d分", t.hour, t.minute);
    else if (t.hour != 0)
        length += std::snprintf(buffer + length, room, "%d时", t.hour);
    return std::string(buffer, static_cast<std::size_t>(length));
}

// ---- reduction ----

struct IconEntry {
    // The directory's width and height bytes, copied unchanged into the rewrapped header.
    std::uint32_t width_byte = 0;
    std::uint32_t height_byte = 0;
    // A view into the bytes given to usable_entries, valid only while those bytes live.
    std::string_view data;
};

// The entries whose directory record and data both lie inside the file; the others are
// what a cut-short file or a lying directory leaves, and there is nothing to copy of them.
std::vector<IconEntry> usable_entries(std::string_view file) {
    std::vector<IconEntry> entries;
    if (file.size() < icon_header_size) return entries;
    const std::size_t count = u8_at(file, 4); // the low byte, as the cache always has
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t at = icon_header_size + directory_entry_size * k;
        // A directory cut off by the file's end stops the scan, since no later record can lie
        // inside.
        if (at + directory_entry_size > file.size()) break;
        // Widened to 64 bits so offset + size cannot wrap: a record of size 0x10 at offset
        // 0xFFFFFFF8 is skipped instead of passing the check.
        const std::uint64_t size = u32_at(file, at + 8);
        const std::uint64_t offset = u32_at(file, at + 12);
        // continue rather than break, so one bad record does not hide the good records after it.
        if (size == 0 || offset + size > file.size()) continue;
        entries.push_back({u8_at(file, at), u8_at(file, at + 1), file.substr(offset, size)});
    }
    return entries;
}

bool is_png(std::string_view data) {
    // substr clamps to the data's length, so data shorter than eight bytes compares unequal.
    return data.substr(0, png_signature.size()) == png_signature;
}

const IconEntry* first_png(const std::vector<IconEntry>& entries) {
    for (const IconEntry& entry : entries)
        if (is_png(entry.data)) return &entry;
    return nullptr;
}

const IconEntry* first_largest(const std::vector<IconEntry>& entries) {
    const IconEntry* best = nullptr;
    for (const IconEntry& entry : entries)
        if (!best || entry.data.size() > best->data.size()) best = &entry;
    return best;
}

std::string single_icon_file(const IconEntry& entry) {
    std::string out;
    out.reserve(single_icon_header_size + entry.data.size());
    // The directory says 32 bits whatever the image holds; readers go by the image's own
    // header, so the file still shows right.
    append_single_icon_header(out, entry.width_byte, entry.height_byte, 32,
                              static_cast<std::uint32_t>(entry.data.size()));
    out.append(entry.data);
    return out;
}

// ---- encoding ----

unsigned over_white(unsigned channel, unsigned alpha) {
    // Blends one channel over white, rounded to nearest: channel 0 at alpha 128 gives (0 + 255 *
    // 127 + 127) / 255 = 127, and alpha 0 gives 255 whatever the channel.
    return (channel * alpha + 255 * (255 - alpha) + 127) / 255;
}

// The pixel as the 24-bit bitmap holds it, in COLORREF layout.
std::uint32_t opaque_colorref(std::uint32_t argb) {
    const unsigned alpha = image::alpha_of(argb);
    // Opaque pixels skip the blend; every other pixel becomes opaque, and a fully transparent one
    // becomes 0xFFFFFF.
    if (alpha == 255) return image::to_colorref(argb);
    return over_white(image::red_of(argb), alpha) | over_white(image::green_of(argb), alpha) << 8 |
           over_white(image::blue_of(argb), alpha) << 16;
}

bool holds_all_pixels(const image::Pixels& picture) {
    // Both encoders need this so that every (x, y) their row loops visit has an element in argb.
    return picture.width > 0 && picture.height > 0 &&
           picture.argb.size() >= static_cast<std::size_t>(picture.width) * picture.height;
}

void append_bitmap_info_header(std::string& out, int width, int header_height, std::uint32_t data_size) {
    image::append_u32(out, bitmap_info_header_size);
    // header_height is the height the header states: the picture's height for a BMP file, twice
    // that for an icon image.
    image::append_u32(out, static_cast<std::uint32_t>(width));
    image::append_u32(out, static_cast<std::uint32_t>(header_height));
    image::append_u16(out, 1);  // planes
    image::append_u16(out, 24); // bits per pixel
    image::append_u32(out, 0);  // uncompressed
    image::append_u32(out, data_size);
    out.append(16, '\0'); // resolution and colour-table counts
}

std::size_t colour_row_size(int width) {
    // width * 3 + width % 4 is a multiple of 4 for every width: width 5 gives 15 + 1 = 16, and
    // width 2 gives 6 + 2 = 8.
    return static_cast<std::size_t>(width) * 3 + static_cast<std::size_t>(width % 4);
}

std::size_t mask_row_size(int width) {
    // One bit per pixel, rounded up to whole 32-bit words: width 33 gives 4 * 2 = 8 bytes.
    return 4 * ((static_cast<std::size_t>(width) + 31) / 32);
}

// Colour rows then mask rows, both bottom row first.
void append_icon_rows(std::string& out, const image::Pixels& picture, std::uint32_t transparent) {
    const int width = picture.width;
    const std::size_t padding = static_cast<std::size_t>(width % 4);
    // The mask is built whole, with every bit zero (opaque), and appended only after every colour
    // row, because the icon image holds all its colour rows before any mask row.
    std::vector<std::uint8_t> mask(mask_row_size(width) * picture.height, 0);
    for (int i = 0; i < picture.height; ++i) {
        // Output row i is picture row height - 1 - i, because the bitmap is stored bottom-up.
        const int y = picture.height - 1 - i;
        std::uint8_t* mask_row = mask.data() + mask_row_size(width) * i;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t colour = opaque_colorref(picture.at(x, y));
            if (colour == transparent) {
                // The leftmost pixel of each group of eight takes the high bit: x = 10 sets 0x20
                // in byte 1.
                mask_row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
                out.append(3, '\0');
            } else {
                // A COLORREF holds red in its low byte and blue in its third; the bitmap wants
                // blue, green, red in that order.
                append_u8(out, colour >> 16); // blue
                append_u8(out, colour >> 8);  // green
                append_u8(out, colour);       // red
            }
        }
        out.append(padding, '\0');
    }
    out.append(reinterpret_cast<const char*>(mask.data()), mask.size());
}

} // namespace

std::string icon_hash_text(const LocalTime& now, std::string_view item_name) {
    // The same name within the same second gives the same text, and so the same hash.
    std::string text = date_time_text(now);
    text.append(item_name);
    return text;
}

std::string icon_hash(const LocalTime& now, std::string_view item_name) {
    return md5_hex(icon_hash_text(now, item_name));
}

std::string icon_hash(const Clock& clock, std::string_view item_name) {
    // The clock is read once, so the text comes from a single instant.
    return icon_hash(clock.now(), item_name);
}

ReducedIcon reduce_icon_bytes(std::string_view icon_file) {
    const std::vector<IconEntry> entries = usable_entries(icon_file);
    // The PNG data is kept exactly as it stood: changing its height byte would break the
    // chunk's checksum for any image not 256 pixels high.
    if (const IconEntry* png = first_png(entries)) return {"png", std::string(png->data)};
    // Reached only when no entry is a PNG. Every entry kept has data, so any non-empty list gives
    // a file here.
    if (const IconEntry* largest = first_largest(entries)) return {"ico", single_icon_file(*largest)};
    // No usable entry: the extension is still ico, with no bytes for the caller to write.
    return {"ico", {}};
}

std::string reduce_icon_file(Files& files, const std::string& icon_path, const std::string& stem) {
    const std::optional<std::string> bytes = files.read_all(icon_path);
    // An unreadable file is reported as ico, and nothing is written.
    if (!bytes) return "ico";
    ReducedIcon reduced = reduce_icon_bytes(*bytes);
    // Writes stem plus the chosen extension; the file at icon_path is never changed here.
    if (!reduced.bytes.empty()) files.write_all(stem + "." + reduced.extension, reduced.bytes);
    return reduced.extension;
}

std::string encode_icon_from_pixels(const image::Pixels& picture, std::uint32_t transparent_colorref) {
    if (!holds_all_pixels(picture) || picture.width > max_encoded_icon_side ||
        picture.height > max_encoded_icon_side)
        return {};
    // At the 255 limit the colour rows take 768 * 255 = 195840 bytes and the mask 32 * 255 = 8160,
    // so the 32-bit casts cannot overflow.
    const std::uint32_t colour_size =
        static_cast<std::uint32_t>(colour_row_size(picture.width) * picture.height);
    const std::uint32_t mask_size = static_cast<std::uint32_t>(mask_row_size(picture.width) * picture.height);
    // This is the directory's data size: the bitmap header, the colour rows and the mask.
    const std::uint32_t image_size = bitmap_info_header_size + colour_size + mask_size;

    std::string out;
    out.reserve(single_icon_header_size + image_size);
    append_single_icon_header(out, static_cast<std::uint32_t>(picture.width),
                              static_cast<std::uint32_t>(picture.height), 24, image_size);
    // The bitmap header's height counts the colour rows and the mask rows.
    append_bitmap_info_header(out, picture.width, 2 * picture.height, colour_size);
    // Only the low 24 bits take part, matching opaque_colorref's results, which never have a high
    // byte.
    append_icon_rows(out, picture, transparent_colorref & 0xFFFFFF);
    return out;
}

std::string bitmap_to_icon(std::string_view bitmap_bytes, std::uint32_t transparent_colorref) {
    const std::optional<image::Pixels> picture = image::decode_bmp(bitmap_bytes);
    if (!picture) return {};
    return encode_icon_from_pixels(*picture, transparent_colorref);
}

std::string bitmap_file_bytes(const image::Pixels& picture) {
    if (!holds_all_pixels(picture)) return {};
    // Rows round up to 4 bytes: width 5 gives (15 + 3) / 4 * 4 = 16, with one padding byte.
    const std::size_t row_size = (static_cast<std::size_t>(picture.width) * 3 + 3) / 4 * 4;
    const std::uint64_t data_size = std::uint64_t{row_size} * static_cast<std::uint64_t>(picture.height);
    const std::uint64_t pixel_offset = bmp_file_header_size + bitmap_info_header_size;
    // The total must fit the header's 32-bit size field; it is summed in 64 bits so that a huge
    // picture cannot wrap past this check.
    if (pixel_offset + data_size > 0xFFFFFFFFu) return {};

    std::string out;
    out.reserve(static_cast<std::size_t>(pixel_offset + data_size));
    out += "BM";
    image::append_u32(out, static_cast<std::uint32_t>(pixel_offset + data_size));
    image::append_u32(out, 0); // two reserved words
    image::append_u32(out, static_cast<std::uint32_t>(pixel_offset));
    append_bitmap_info_header(out, picture.width, picture.height, static_cast<std::uint32_t>(data_size));
    const std::size_t padding = row_size - static_cast<std::size_t>(picture.width) * 3;
    // The rows run from the picture's bottom row up, and alpha is never read.
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t pixel = picture.at(x, y);
            append_u8(out, image::blue_of(pixel));
            append_u8(out, image::green_of(pixel));
            append_u8(out, image::red_of(pixel));
        }
        out.append(padding, '\0');
    }
    return out;
}

} // namespace korvane
