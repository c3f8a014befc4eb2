#include "reminders/sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/image/bytes.h"

namespace korvane {

namespace {

static_assert(std::numeric_limits<float>::is_iec559, "the WAVE files hold IEEE floats");

constexpr int sample_rate = 8000;
constexpr double pi = 3.14159265358979323846;
// Partials at or above this are left out: near half the sample rate they would fold back as
// harsh, unrelated tones.
constexpr double highest_partial_hz = 3600;
// Every chime is scaled to this peak: clearly audible, well clear of clipping.
constexpr double peak_level = 0.6;
// The attack is long enough that a strike starts without a click, short enough to sound struck.
constexpr double attack_seconds = 0.005;
// The last stretch of every chime fades to silence, so a cut-off tail never clicks either.
constexpr double fade_out_seconds = 0.05;
// Below this a strike is inaudible and its rendering stops.
constexpr double quiet = 1e-4;

// One partial of a struck sound: its frequency as a multiple of the note, its loudness, and
// how many times faster than the note itself it dies away.
struct Partial {
    double ratio, amplitude, decay_speed;
};

// A bell: inharmonic partials, the higher ones fading first, so the strike is bright and the
// tail a pure hum.
const std::vector<Partial> bell = {{1.0, 1.0, 1.0}, {2.0, 0.55, 1.7}, {2.76, 0.4, 2.4}, {5.4, 0.2, 4.0}};
// A small glass or triangle: fewer partials, wider apart, thin and bright.
const std::vector<Partial> glass = {{1.0, 1.0, 1.0}, {2.32, 0.3, 2.0}, {4.25, 0.12, 3.5}};
// A music-box tine: nearly harmonic, with a quick metallic click on the strike.
const std::vector<Partial> tine = {{1.0, 1.0, 1.0}, {2.0, 0.22, 2.2}, {3.0, 0.08, 3.0}, {4.2, 0.25, 12.0}};

struct Strike {
    double at_seconds;
    double hz;
    double volume;
    double pan;          // -1 left .. 1 right; unused by a mono chime
    double ring_seconds; // the note falls to 1/e in this time
    const std::vector<Partial>* timbre;
};

struct Chime {
    int channels;
    int centiseconds;
    // How far the right channel lags behind the left: a little room around a stereo chime.
    double right_delay_seconds;
    std::vector<Strike> strikes;
};

// Notes of the chimes, in hertz.
constexpr double e4 = 329.63, a4 = 440.00, b4 = 493.88, c5 = 523.25, d5 = 587.33, e5 = 659.26, g5 = 783.99,
                 a5 = 880.00, b5 = 987.77, c6 = 1046.50, e6 = 1318.51;

Chime chime(int n) {
    switch (n) {
    case 1: // a doorbell: ding, dong
        return {2, 154, 0.008, {{0.00, e5, 1.0, -0.25, 0.40, &bell}, {0.42, c5, 0.95, 0.25, 0.38, &bell}}};
    case 2: { // a rising three-note figure, three times, softer each time, closed by a high note
        Chime c{2, 643, 0.012, {}};
        const double volumes[] = {1.0, 0.8, 0.62};
        for (int round = 0; round < 3; ++round) {
            const double start = 2.0 * round;
            const double v = volumes[round];
            c.strikes.push_back({start + 0.00, c5, v, -0.3, 0.55, &bell});
            c.strikes.push_back({start + 0.20, e5, v * 0.9, 0.0, 0.55, &bell});
            c.strikes.push_back({start + 0.40, g5, v * 0.85, 0.3, 0.6, &bell});
        }
        c.strikes.push_back({4.62, c6, 0.5, 0.0, 0.55, &bell});
        return c;
    }
    case 3: // two quick, bright tings
        return {1, 128, 0, {{0.00, e6, 1.0, 0, 0.22, &glass}, {0.16, e6, 0.7, 0, 0.26, &glass}}};
    case 4: // a music box running up a major chord
        return {2,
                299,
                0.006,
                {{0.00, c5, 0.9, -0.45, 0.45, &tine},
                 {0.15, e5, 0.9, -0.15, 0.45, &tine},
                 {0.30, g5, 0.9, 0.15, 0.45, &tine},
                 {0.45, c6, 1.0, 0.45, 0.8, &tine}}};
    case 5: // three bells falling
        return {2,
                219,
                0.010,
                {{0.00, g5, 1.0, 0.3, 0.42, &bell},
                 {0.30, e5, 0.95, 0.0, 0.42, &bell},
                 {0.60, c5, 0.95, -0.3, 0.48, &bell}}};
    case 6: // a deep bell struck twice, the second time softly
        return {1, 338, 0, {{0.00, e4, 1.0, 0, 0.85, &bell}, {1.30, e4, 0.5, 0, 0.65, &bell}}};
    case 7: // a short music-box tune with a wide echo
        return {2,
                441,
                0.025,
                {{0.00, g5, 0.9, -0.35, 0.45, &tine},
                 {0.30, e5, 0.8, 0.35, 0.45, &tine},
                 {0.60, c6, 0.9, -0.35, 0.45, &tine},
                 {0.90, b5, 0.8, 0.35, 0.45, &tine},
                 {1.20, a5, 0.8, -0.35, 0.45, &tine},
                 {1.50, d5, 0.7, 0.35, 0.45, &tine},
                 {1.95, c6, 0.9, 0.0, 0.7, &tine},
                 {1.95, c5, 0.6, 0.0, 0.8, &tine}}};
    default:
        return {1, 0, 0, {}};
    }
}

// A struck note on its own, from its first sample until it has died away or the chime ends.
// Each partial is a phasor turned by one step per sample and shrunk by its decay, so the cost is
// a few multiplications per sample and no sine calls.
std::vector<double> strike_samples(const Strike& s, long room) {
    std::vector<double> out(static_cast<size_t>(std::max(room, 0L)), 0.0);
    const long attack = std::lround(attack_seconds * sample_rate);
    long used = 0;
    for (const Partial& p : *s.timbre) {
        const double hz = s.hz * p.ratio;
        if (hz >= highest_partial_hz) continue;
        const double step = 2 * pi * hz / sample_rate;
        const double turn_re = std::cos(step), turn_im = std::sin(step);
        const double shrink = std::exp(-p.decay_speed / (s.ring_seconds * sample_rate));
        double re = 1, im = 0;
        double level = s.volume * p.amplitude;
        long i = 0;
        for (; i < room && level > quiet; ++i) {
            out[static_cast<size_t>(i)] += im * level;
            const double next_re = re * turn_re - im * turn_im;
            im = re * turn_im + im * turn_re;
            re = next_re;
            level *= shrink;
        }
        used = std::max(used, i);
    }
    for (long i = 0; i < std::min(attack, used); ++i)
        out[static_cast<size_t>(i)] *= 0.5 - 0.5 * std::cos(pi * static_cast<double>(i) / attack);
    out.resize(static_cast<size_t>(used));
    return out;
}

// Adds a strike's samples into one channel of interleaved frames, from frame first on.
void mix(std::vector<double>& frames, int channels, int channel, long first,
         const std::vector<double>& strike, double gain) {
    const long total = static_cast<long>(frames.size()) / channels;
    const long count = std::min(static_cast<long>(strike.size()), total - first);
    for (long i = 0; i < count; ++i)
        frames[static_cast<size_t>((first + i) * channels + channel)] +=
            strike[static_cast<size_t>(i)] * gain;
}

std::vector<double> render(const Chime& c) {
    const long total = static_cast<long>(c.centiseconds) * sample_rate / 100;
    std::vector<double> frames(static_cast<size_t>(total * c.channels), 0.0);
    for (const Strike& s : c.strikes) {
        const long first = std::lround(s.at_seconds * sample_rate);
        const std::vector<double> strike = strike_samples(s, total - first);
        if (c.channels == 1) {
            mix(frames, 1, 0, first, strike, 1.0);
            continue;
        }
        // Equal-power panning: a note keeps its loudness wherever it sits.
        const double angle = (s.pan + 1) * pi / 4;
        mix(frames, 2, 0, first, strike, std::cos(angle));
        mix(frames, 2, 1, first + std::lround(c.right_delay_seconds * sample_rate), strike, std::sin(angle));
    }

    double peak = 0;
    for (double v : frames)
        peak = std::max(peak, std::abs(v));
    const double scale = peak > 0 ? peak_level / peak : 0;
    const long fade = std::min(total, std::lround(fade_out_seconds * sample_rate));
    for (long f = 0; f < total; ++f) {
        double gain = scale;
        const long from_end = total - 1 - f; // 0 at the last frame
        if (from_end < fade)
            gain *= 0.5 - 0.5 * std::cos(pi * static_cast<double>(from_end) / static_cast<double>(fade));
        for (int ch = 0; ch < c.channels; ++ch)
            frames[static_cast<size_t>(f * c.channels + ch)] *= gain;
    }
    return frames;
}

// A WAVE file of 32-bit floating-point samples. Such a file is not PCM, so its format block
// is the 18-byte form (with an empty extension) and a "fact" chunk gives the frame count.
std::string wave_file(const std::vector<double>& samples, int channels) {
    constexpr std::uint16_t ieee_float = 3;
    const auto frames = static_cast<std::uint32_t>(samples.size() / static_cast<size_t>(channels));
    const auto block = static_cast<std::uint16_t>(4 * channels);
    const std::uint32_t data_bytes = frames * block;
    std::string out;
    out.reserve(58 + data_bytes);
    out += "RIFF";
    image::append_u32(out, 4 + (8 + 18) + (8 + 4) + (8 + data_bytes));
    out += "WAVE";
    out += "fmt ";
    image::append_u32(out, 18);
    image::append_u16(out, ieee_float);
    image::append_u16(out, static_cast<std::uint16_t>(channels));
    image::append_u32(out, sample_rate);
    image::append_u32(out, sample_rate * block); // bytes per second
    image::append_u16(out, block);
    image::append_u16(out, 32); // bits per sample
    image::append_u16(out, 0);  // no extension
    out += "fact";
    image::append_u32(out, 4);
    image::append_u32(out, frames);
    out += "data";
    image::append_u32(out, data_bytes);
    const size_t header = out.size();
    out.resize(header + data_bytes);
    char* at = &out[header];
    for (double s : samples) {
        const float f = static_cast<float>(s);
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i)
            *at++ = static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
    return out;
}

// Each sound is made the first time it is asked for, so only the chosen one costs memory.
template <int N> std::string_view made_once() {
    static const std::string wave = [] {
        const Chime c = chime(N);
        return wave_file(render(c), c.channels);
    }();
    return wave;
}

constexpr std::string_view (*makers[reminder_sound_count])() = {
    made_once<1>, made_once<2>, made_once<3>, made_once<4>, made_once<5>, made_once<6>, made_once<7>};

} // namespace

std::string_view reminder_sound_wave(int n) {
    if (n < 1 || n > reminder_sound_count) return {};
    return makers[n - 1]();
}

std::string_view reminder_sound_for_choice(int choice) {
    return reminder_sound_wave(choice <= 0 ? 1 : choice);
}

} // namespace korvane
