/*
 * Builds the launcher's two feedback sounds as complete WAVE files in memory. render turns a Tone
 * into 16-bit samples at 22050 Hz, and wave_file puts the 44-byte header in front of them. Each
 * public function builds its file once, on first call, into a function-local static and returns a
 * reference to it.
 */
#include "core/sounds.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/image/bytes.h"

namespace korvane {

namespace {

constexpr int sample_rate = 22050;
constexpr double pi = 3.14159265358979323846;

// A tone whose pitch glides from one frequency to another, with a short rise and a long fade
// so it starts and ends without a click.
struct Tone {
    double from_hz, to_hz;
    int milliseconds;
    double volume; // 0..1 of full scale
};

std::vector<std::int16_t> render(const Tone& tone) {
    // For 45 ms, this gives 22050 * 45 / 1000 = 992 samples.
    const int count = sample_rate * tone.milliseconds / 1000;
    // The rise lasts 110 samples, about 5 ms.
    const int attack = sample_rate * 5 / 1000;
    std::vector<std::int16_t> samples(static_cast<size_t>(count));
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / count;
        double hz = tone.from_hz + (tone.to_hz - tone.from_hz) * t;
        // Adding up phase step by step keeps the wave continuous while the frequency changes.
        phase += 2 * pi * hz / sample_rate;
        // The level climbs linearly over the attack, then falls with (1 - t)², reaching near zero
        // at the last sample.
        double envelope = (i < attack ? static_cast<double>(i) / attack : 1.0) * (1.0 - t) * (1.0 - t);
        double value = std::sin(phase) * envelope * tone.volume;
        samples[static_cast<size_t>(i)] = static_cast<std::int16_t>(std::lround(value * 32767));
    }
    return samples;
}

std::string wave_file(const std::vector<std::int16_t>& samples) {
    // Each mono 16-bit sample takes 2 bytes. The click's 1323 samples give 2646 data bytes and a
    // file of 2690 bytes.
    const std::uint32_t data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + data_bytes);
    out += "RIFF";
    // The RIFF size counts everything after this field: the rest of the header (36 bytes) plus the
    // data.
    image::append_u32(out, 36 + data_bytes);
    out += "WAVE";
    out += "fmt ";
    image::append_u32(out, 16);
    image::append_u16(out, 1); // PCM
    image::append_u16(out, 1); // mono
    image::append_u32(out, sample_rate);
    image::append_u32(out, sample_rate * 2); // bytes per second
    image::append_u16(out, 2);               // block align
    image::append_u16(out, 16);              // bits per sample
    out += "data";
    image::append_u32(out, data_bytes);
    for (std::int16_t s : samples)
        image::append_u16(out, static_cast<std::uint16_t>(s));
    return out;
}

} // namespace

const std::string& reload_sound_wave() {
    static const std::string wave = [] {
        std::vector<std::int16_t> low = render({660, 700, 45, 0.25});
        std::vector<std::int16_t> high = render({990, 1040, 45, 0.25});
        // The two 992-sample tones play back to back, for 1984 samples in total.
        low.insert(low.end(), high.begin(), high.end());
        return wave_file(low);
    }();
    return wave;
}

const std::string& click_sound_wave() {
    static const std::string wave = wave_file(render({1800, 1500, 60, 0.2}));
    return wave;
}

} // namespace korvane
