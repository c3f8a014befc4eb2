// Decode times of a photo-sized picture (4000×3000), the kind a user picks as background.
#include "core/image/bmp.h"
#include "core/image/jpeg.h"
#include "core/image/picture.h"
#include "core/image/png.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace korvane::image {
namespace {

// 4000 × 3000 is 12,000,000 pixels, the figure every items-processed count here uses.
constexpr int photo_width = 4000;
constexpr int photo_height = 3000;

// Smooth shading with a little noise, which compresses roughly like a photograph.
const Pixels& photo() {
    // Built on the first call and kept for the rest of the process, so every benchmark sees the
    // same picture.
    static const Pixels picture = [] {
        Pixels p;
        p.width = photo_width;
        p.height = photo_height;
        p.argb.reserve(static_cast<std::size_t>(photo_width) * photo_height);
        std::mt19937 random(7);
        for (int y = 0; y < photo_height; ++y) {
            for (int x = 0; x < photo_width; ++x) {
                // noise runs from -4 to 4. With the ±100 and ±90 waves the channels stay between
                // 24 and 232, so the casts to unsigned never see a negative value.
                const int noise = static_cast<int>(random() % 9) - 4;
                const double r = 128 + 100 * std::sin(x / 310.0) + noise;
                const double g = 128 + 100 * std::cos(y / 230.0) + noise;
                const double b = 128 + 90 * std::sin((x + y) / 500.0) - noise;
                p.argb.push_back(
                    make_argb(static_cast<unsigned>(r), static_cast<unsigned>(g), static_cast<unsigned>(b)));
            }
        }
        return p;
    }();
    return picture;
}

// Each encoded file is made once, on first use, from the same picture, and is fetched before
// run_decode enters its timed loop.
const std::string& photo_jpeg() {
    static const std::string file = encode_jpeg(photo(), 90);
    return file;
}

const std::string& photo_png() {
    static const std::string file = encode_png(photo());
    return file;
}

const std::string& photo_bmp() {
    static const std::string file = encode_bmp24(photo());
    return file;
}

template <typename Decode> void run_decode(benchmark::State& state, const std::string& file, Decode decode) {
    for (auto _ : state) {
        auto picture = decode(file);
        // A failed decode marks the run as an error, so an empty result is not reported as a time.
        if (!picture) state.SkipWithError("decoding failed");
        benchmark::DoNotOptimize(picture);
    }
    // The counter is the input file's size divided by 1,048,576, so each decoder's time can be
    // read against the size of what it was given.
    state.counters["file_MiB"] = static_cast<double>(file.size()) / (1 << 20);
    state.SetItemsProcessed(state.iterations() * photo_width * photo_height); // pixels
}

void decode_jpeg_photo(benchmark::State& state) {
    run_decode(state, photo_jpeg(), [](std::string_view file) { return decode_jpeg(file); });
}
void decode_png_photo(benchmark::State& state) {
    run_decode(state, photo_png(), [](std::string_view file) { return decode_png(file); });
}
void decode_bmp_photo(benchmark::State& state) {
    run_decode(state, photo_bmp(), [](std::string_view file) { return decode_bmp(file); });
}
void convert_jpeg_photo_to_bmp(benchmark::State& state) {
    run_decode(state, photo_jpeg(), convert_picture_to_bmp24);
}

// Times only the encoding, because photo() returns the picture already made.
void encode_bmp24_photo(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(encode_bmp24(photo()));
    state.SetItemsProcessed(state.iterations() * photo_width * photo_height);
}

BENCHMARK(decode_jpeg_photo)->Unit(benchmark::kMillisecond);
BENCHMARK(decode_png_photo)->Unit(benchmark::kMillisecond);
BENCHMARK(decode_bmp_photo)->Unit(benchmark::kMillisecond);
BENCHMARK(encode_bmp24_photo)->Unit(benchmark::kMillisecond);
BENCHMARK(convert_jpeg_photo_to_bmp)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace korvane::image
