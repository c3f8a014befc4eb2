/*
 * Wraps the shell's icon and thumbnail calls and turns their results into icon-file or BMP bytes,
 * with white as the transparent colour. When the shell gives nothing, a small page icon is drawn
 * here. pixel_image converts pictures to and from 1-based COLORREF arrays, with slot 0 left
 * unused.
 */
#include "intake/icon_extraction.h"

#include <cstddef>

#include "intake/icon_files.h"

namespace korvane {

namespace {

constexpr int thumbnail_side = 256;
constexpr std::uint32_t white = 0xFFFFFF;
constexpr const char* shell_library = "shell32.dll";

} // namespace

std::string extract_icon_group(IntakeContext& c, const std::string& file, int position) {
    // An empty path returns empty bytes without asking the shell.
    if (file.empty()) return {};
    return c.shell.icon_group(file, position);
}

std::string extract_standby_icon(IntakeContext& c, int position) {
    return extract_icon_group(c, c.shell.system_directory() + shell_library, position);
}

std::string extract_icon_by_index(IntakeContext& c, const std::string& file, int index) {
    if (file.empty()) return {};
    auto picture = c.shell.icon_by_index(file, index);
    if (!picture) return {};
    return encode_icon_from_pixels(*picture, white);
}

std::string thumbnail_bytes(IntakeContext& c, const std::string& file) {
    auto picture = c.shell.thumbnail(file, thumbnail_side, thumbnail_side);
    // Empty bytes mean there is no picture; save_thumbnail relies on this to skip the write.
    return picture ? bitmap_file_bytes(*picture) : std::string();
}

bool save_thumbnail(IntakeContext& c, const std::string& file, const std::string& target) {
    std::string bytes = thumbnail_bytes(c, file);
    // Short-circuit: nothing is written when the thumbnail is empty.
    return !bytes.empty() && c.files.write_all(target, bytes);
}

std::string builtin_icon_bytes() {
    // A grey-edged page on white, 32x32; white is the transparent colour.
    constexpr int side = 32;
    image::Pixels page;
    page.width = page.height = side;
    page.argb.assign(side * side, image::make_argb(255, 255, 255));
    const std::uint32_t edge = image::make_argb(96, 96, 96), paper = image::make_argb(236, 236, 236);
    for (int y = 2; y < 30; ++y)
        for (int x = 6; x < 26; ++x) {
            // The outer ring of the 20x28 rectangle (columns 6–25, rows 2–29) gets the edge
            // colour, and its inside gets the paper colour.
            bool border = x == 6 || x == 25 || y == 2 || y == 29;
            // Row-major index: for example, y=2, x=6 gives 2*32+6 = 70.
            page.argb[static_cast<std::size_t>(y) * side + x] = border ? edge : paper;
        }
    return encode_icon_from_pixels(page, white);
}

namespace pixel_image {

bool get_pixels(const image::Pixels& picture, std::vector<std::uint32_t>& colorrefs) {
    if (picture.width <= 0 || picture.height <= 0) return false;
    // Slot 0 is filler, so pixel i lands at index i+1.
    colorrefs.assign(1, 0); // element 0 is not used: the array counts from 1
    colorrefs.reserve(picture.argb.size() + 1);
    for (std::uint32_t argb : picture.argb)
        colorrefs.push_back(image::to_colorref(argb));
    return true;
}

bool set_pixels(image::Pixels& picture, const std::vector<std::uint32_t>& colorrefs, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Because of the unused slot 0, a 2x2 picture needs at least 5 entries.
    if (colorrefs.size() < count + 1) return false;
    picture.width = width;
    picture.height = height;
    picture.argb.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t c = colorrefs[i + 1];
        // COLORREF keeps red in the low byte and blue in bits 16–23; its top byte is dropped, so
        // each pixel comes out opaque.
        picture.argb[i] = image::make_argb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    }
    return true;
}

} // namespace pixel_image

} // namespace korvane
