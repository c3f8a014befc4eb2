// The background composite's per-pixel blend on a full-HD surface, beside a plain copy of the
// same bytes: the blend reads two frames and writes one, so a copy is its floor.
#include "core/image/blend.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace korvane::image {
namespace {

// count is 1920 × 1080 = 2,073,600 pixels. The width is widened before the multiply, so the
// product is formed as std::size_t.
constexpr int width = 1920, height = 1080;
constexpr std::size_t count = static_cast<std::size_t>(width) * height;

// Fills one frame the same way each time. Each pixel is i times a fixed multiplier, cut to 32 bits
// and XORed with seed, so the two seeds used here give two different frames of the same size.
std::vector<std::uint32_t> pattern(std::uint32_t seed) {
    std::vector<std::uint32_t> v(count);
    for (std::size_t i = 0; i < count; ++i)
        v[i] = static_cast<std::uint32_t>(i * 2654435761u) ^ seed;
    return v;
}

// Blends into a separate output, and DoNotOptimize with ClobberMemory keeps the stores to out from
// being dropped. The byte rate counts one 4-byte frame per pass, 8,294,400 bytes, the same figure
// as the copy below, so the two rates compare directly.
void BM_BlendFullHd(benchmark::State& state) {
    const auto picture = pattern(0x1234567), drawing = pattern(0x89ABCDE);
    std::vector<std::uint32_t> out(count);
    for (auto _ : state) {
        blend_pixels(picture.data(), drawing.data(), out.data(), count);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * count * 4));
}
BENCHMARK(BM_BlendFullHd)->Unit(benchmark::kMillisecond);

// As the painter blends: into the frame's own pixels.
void BM_BlendFullHdInPlace(benchmark::State& state) {
    const auto picture = pattern(0x1234567);
    auto drawing = pattern(0x89ABCDE);
    // drawing is both input and output, so from the second pass on each blend works on the
    // previous pass's result, not on the original pattern.
    for (auto _ : state) {
        blend_pixels(picture.data(), drawing.data(), drawing.data(), count);
        benchmark::DoNotOptimize(drawing.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * count * 4));
}
BENCHMARK(BM_BlendFullHdInPlace)->Unit(benchmark::kMillisecond);

void BM_CopyFullHd(benchmark::State& state) {
    const auto source = pattern(0x1234567);
    std::vector<std::uint32_t> out(count);
    for (auto _ : state) {
        // count * 4 is the frame's size in bytes, matching the pixels the blend writes.
        std::memcpy(out.data(), source.data(), count * 4);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * count * 4));
}
BENCHMARK(BM_CopyFullHd)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace korvane::image
