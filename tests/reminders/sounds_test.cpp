/*
 * Tests the built-in reminder sounds. Each numbered wave must be a RIFF WAVE file of 32-bit float
 * samples at 8000 Hz with its expected channels and length. It must be audible but unclipped,
 * begin and end softly, and, when stereo, differ between left and right. Small helpers read
 * little-endian integers and walk the chunk list as a player would, and the float samples are
 * taken straight from the "data" chunk. Other tests check that each wave is built once and kept,
 * that numbers outside 1 to 7 have no wave, and how a stored choice maps to a sound.
 */
#include "reminders/sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {
namespace {

// Little-endian: starts from the highest byte and shifts it down. For example, bytes 01 02 03 04
// give 0x04030201.
std::uint32_t u32(std::string_view bytes, size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return v;
}
// Bytes 0x34 0x12 give 0x1234.
std::uint16_t u16(std::string_view bytes, size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// The chunks of a RIFF WAVE file by their id, walked as a player walks them (a chunk of odd
// size is followed by a pad byte). Fails the test on a broken outer header or chunk list.
std::map<std::string, std::string_view> wave_chunks(std::string_view file) {
    std::map<std::string, std::string_view> chunks;
    EXPECT_GE(file.size(), 12u);
    // A file too short for the outer header gives an empty map, so later lookups of its chunks
    // fail the test.
    if (file.size() < 12) return chunks;
    EXPECT_EQ(file.substr(0, 4), "RIFF");
    // The RIFF size counts every byte after its own 8-byte id and size.
    EXPECT_EQ(u32(file, 4), file.size() - 8);
    EXPECT_EQ(file.substr(8, 4), "WAVE");
    size_t at = 12;
    // Stops once fewer than 8 bytes remain for a chunk header.
    while (at + 8 <= file.size()) {
        const std::string id(file.substr(at, 4));
        const std::uint32_t size = u32(file, at + 4);
        EXPECT_LE(at + 8 + size, file.size()) << id;
        // A repeated chunk id replaces the earlier entry.
        chunks[id] = file.substr(at + 8, size);
        // For example, a 5-byte chunk at 12 puts the next one at 12 + 8 + 5 + 1 = 26.
        at += 8 + size + (size & 1);
    }
    // A missing pad byte or an oversized last chunk leaves the position past the end, which fails
    // here.
    EXPECT_EQ(at, file.size()) << "bytes after the last chunk";
    return chunks;
}

std::vector<float> float_samples(std::string_view data) {
    // Bytes beyond a multiple of 4 are dropped, and the bytes are copied in host byte order.
    std::vector<float> out(data.size() / 4);
    std::memcpy(out.data(), data.data(), out.size() * 4);
    return out;
}

struct SoundCase {
    int n;
    int channels;
    double seconds;
};

// For sound 1, 1.54 s at 8000 Hz is 12320 frames, and its two channels make 98560 data bytes.
const SoundCase sounds[] = {{1, 2, 1.54}, {2, 2, 6.43}, {3, 1, 1.28}, {4, 2, 2.99},
                            {5, 2, 2.19}, {6, 1, 3.38}, {7, 2, 4.41}};

TEST(ReminderSound, EachIsAFloatWaveFileOfItsShape) {
    // The table must list every sound.
    ASSERT_EQ(std::size(sounds), static_cast<size_t>(reminder_sound_count));
    for (const SoundCase& c : sounds) {
        SCOPED_TRACE("sound " + std::to_string(c.n));
        const std::string_view file = reminder_sound_wave(c.n);
        const auto chunks = wave_chunks(file);
        ASSERT_EQ(chunks.count("fmt "), 1u);
        ASSERT_EQ(chunks.count("fact"), 1u);
        ASSERT_EQ(chunks.count("data"), 1u);

        const std::string_view fmt = chunks.at("fmt ");
        // 16 bytes of basic format plus the 2-byte extension size.
        ASSERT_EQ(fmt.size(), 18u);
        EXPECT_EQ(u16(fmt, 0), 3) << "IEEE float";
        EXPECT_EQ(u16(fmt, 2), c.channels);
        EXPECT_EQ(u32(fmt, 4), 8000u);
        // Byte rate is frames per second times 4 bytes times channels, so 64000 for stereo; block
        // align is 8 for stereo.
        EXPECT_EQ(u32(fmt, 8), 8000u * 4 * c.channels);
        EXPECT_EQ(u16(fmt, 12), 4 * c.channels);
        EXPECT_EQ(u16(fmt, 14), 32);
        EXPECT_EQ(u16(fmt, 16), 0) << "extension size";

        const auto frames = static_cast<std::uint32_t>(std::lround(c.seconds * 8000));
        ASSERT_EQ(chunks.at("fact").size(), 4u);
        EXPECT_EQ(u32(chunks.at("fact"), 0), frames);
        EXPECT_EQ(chunks.at("data").size(), size_t{frames} * c.channels * 4);
        // The header must come before the samples: a player reads "fmt " first.
        EXPECT_LT(chunks.at("fmt ").data(), chunks.at("data").data());
    }
}

TEST(ReminderSound, EachIsAudibleUnclippedAndStartsAndEndsInSilence) {
    for (const SoundCase& c : sounds) {
        SCOPED_TRACE("sound " + std::to_string(c.n));
        // A missing "data" chunk yields an empty view here, which the next assertion catches.
        const std::vector<float> s = float_samples(wave_chunks(reminder_sound_wave(c.n))["data"]);
        // At least two frames, so the first and last frames are different ones.
        ASSERT_GE(s.size(), 2u * c.channels);
        float peak = 0;
        for (float v : s) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_LE(peak, 0.8f);
        EXPECT_GE(peak, 0.3f);
        for (int ch = 0; ch < c.channels; ++ch) {
            EXPECT_NEAR(s[static_cast<size_t>(ch)], 0, 1e-3) << "first frame, channel " << ch;
            // The last frame's channel ch sits channels − ch samples from the end: index size − 2
            // for left and size − 1 for right in stereo.
            EXPECT_NEAR(s[s.size() - static_cast<size_t>(c.channels - ch)], 0, 1e-3)
                << "last frame, channel " << ch;
        }
        // The first millisecond is the start of the attack: a note that began at full strength
        // would jump there within a sample or two and click.
        for (size_t i = 0; i < 8u * c.channels; ++i)
            EXPECT_LT(std::fabs(s[i]), 0.2f * peak) << "sample " << i;
        // The last tenth of a second is the fade: quieter than the last peak by far, so the
        // sound dies away rather than being cut off.
        const size_t tail = 800u * c.channels;
        float tail_peak = 0;
        for (size_t i = s.size() - tail; i < s.size(); ++i)
            tail_peak = std::max(tail_peak, std::fabs(s[i]));
        EXPECT_LT(tail_peak, 0.1f * peak);
    }
}

TEST(ReminderSound, StereoSoundsDifferBetweenLeftAndRight) {
    for (const SoundCase& c : sounds) {
        if (c.channels != 2) continue;
        SCOPED_TRACE("sound " + std::to_string(c.n));
        const std::vector<float> s = float_samples(wave_chunks(reminder_sound_wave(c.n))["data"]);
        double difference = 0;
        // Samples are interleaved, even indices on the first channel and odd on the second; the
        // largest gap between a pair counts.
        for (size_t i = 0; i + 1 < s.size(); i += 2)
            difference = std::max(difference, std::fabs(double{s[i]} - s[i + 1]));
        EXPECT_GT(difference, 0.05);
    }
}

// Equal pointers on repeated calls show the wave is built once and stays valid.
TEST(ReminderSound, IsMadeOnceAndKept) {
    for (int n = 1; n <= reminder_sound_count; ++n) {
        const std::string_view first = reminder_sound_wave(n);
        const std::string_view again = reminder_sound_wave(n);
        EXPECT_EQ(first.data(), again.data()) << n;
        EXPECT_EQ(first.size(), again.size()) << n;
    }
}

// 0 and 8 are the edges just outside 1 to 7.
TEST(ReminderSound, NumbersOutsideTheSevenHaveNone) {
    for (int n : {-1, 0, 8, 1000})
        EXPECT_TRUE(reminder_sound_wave(n).empty()) << n;
}

TEST(ReminderSound, StoredChoiceSelectsTheSound) {
    struct Choice {
        int choice;
        int sound; // 0: none
    };
    // Choices at or below 1 map to sound 1, 2 to 7 to themselves, and 8 or more to no sound. They
    // are compared by pointer to the kept waves.
    const Choice cases[] = {{-5, 1}, {0, 1}, {1, 1}, {4, 4}, {7, 7}, {8, 0}, {50, 0}};
    for (const Choice& c : cases) {
        SCOPED_TRACE("choice " + std::to_string(c.choice));
        const std::string_view wave = reminder_sound_for_choice(c.choice);
        if (c.sound == 0) {
            EXPECT_TRUE(wave.empty());
        } else {
            EXPECT_EQ(wave.data(), reminder_sound_wave(c.sound).data());
            EXPECT_FALSE(wave.empty());
        }
    }
}

} // namespace
} // namespace korvane
