// Per-icon costs of the icon cache's portable steps, run once for every dropped file: the
// reduction of an extracted icon group and the encoding of a drawn 128×128 icon.
#include "intake/icon_files.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace korvane {
namespace {

// Draws a side×side picture with a white 8-pixel border and x, y, x^y channels inside. At side 256
// the largest coordinate is 255, so every channel stays within a byte.
image::Pixels drawn_icon(int side) {
    image::Pixels p{side, side, {}};
    p.argb.reserve(static_cast<std::size_t>(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool background = x < 8 || y < 8 || x >= side - 8 || y >= side - 8;
            p.argb.push_back(background ? image::make_argb(255, 255, 255) : image::make_argb(x, y, x ^ y));
        }
    return p;
}

// A 32-bit bitmap entry of the given side, with its mask.
std::string icon_bitmap(int side) {
    // Colour takes 4 bytes per pixel. Each mask row is one bit per pixel padded to 32 bits, so
    // side 24 gives 4 bytes a row and 96 bytes in all.
    const std::size_t colour = static_cast<std::size_t>(side) * side * 4;
    const std::size_t mask = static_cast<std::size_t>((side + 31) / 32 * 4) * side;
    // Pixel and mask bytes are all 0x40 filler; only the 40-byte header is zeroed and then filled
    // in.
    std::string dib(40 + colour + mask, '\x40');
    dib.replace(0, 40, std::string(40, '\0'));
    dib[0] = 40;
    // Only the low byte of the width is set, so sides must stay under 256.
    dib[4] = static_cast<char>(side);
    // The height is twice the side because icon bitmaps count colour and mask rows together. Side
    // 128 gives 256, which is why it is spread over two bytes.
    dib[8] = static_cast<char>((2 * side) & 0xFF);
    dib[9] = static_cast<char>((2 * side) >> 8);
    dib[12] = 1;
    dib[14] = 32;
    return dib;
}

// A typical program's icon group: 16, 24, 32, 48 and 128 pixels, all bitmaps.
std::string icon_group() {
    const std::vector<int> sides = {16, 24, 32, 48, 128};
    // The 6-byte header and all five 16-byte entries are laid out before any image, so the first
    // image starts at offset 86.
    std::string file(6 + 16 * sides.size(), '\0');
    file[2] = 1;
    file[4] = static_cast<char>(sides.size());
    for (std::size_t k = 0; k < sides.size(); ++k) {
        const std::string data = icon_bitmap(sides[k]);
        const std::size_t at = 6 + 16 * k;
        // Width and height each take one byte, and every side here is under 256.
        file[at] = file[at + 1] = static_cast<char>(sides[k]);
        file[at + 4] = 1;
        file[at + 6] = 32;
        for (int i = 0; i < 4; ++i) {
            file[at + 8 + i] = static_cast<char>((data.size() >> (8 * i)) & 0xFF);
            // The offset is the file's length before this image is appended: 86 for the 16-pixel
            // image, then 86 + 1,128 = 1,214 for the 24-pixel one.
            file[at + 12 + i] = static_cast<char>((file.size() >> (8 * i)) & 0xFF);
        }
        file += data;
    }
    return file;
}

void BM_IconReduceGroup(benchmark::State& state) {
    const std::string file = icon_group();
    for (auto _ : state)
        benchmark::DoNotOptimize(reduce_icon_bytes(file));
    state.SetItemsProcessed(state.iterations());
    // The bytes per pass are the whole group file given to reduce_icon_bytes.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}
BENCHMARK(BM_IconReduceGroup);

void BM_IconEncode128(benchmark::State& state) {
    const image::Pixels icon = drawn_icon(128);
    for (auto _ : state)
        benchmark::DoNotOptimize(encode_icon_from_pixels(icon, 0xFFFFFF));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IconEncode128);

void BM_IconBitmapToIcon128(benchmark::State& state) {
    // The bitmap file is made once, outside the loop, so only the conversion is timed.
    const std::string bmp = bitmap_file_bytes(drawn_icon(128));
    for (auto _ : state)
        benchmark::DoNotOptimize(bitmap_to_icon(bmp, 0xFFFFFF));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IconBitmapToIcon128);

void BM_IconThumbnailBmp256(benchmark::State& state) {
    const image::Pixels thumbnail = drawn_icon(256);
    for (auto _ : state)
        benchmark::DoNotOptimize(bitmap_file_bytes(thumbnail));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IconThumbnailBmp256);

} // namespace
} // namespace korvane
