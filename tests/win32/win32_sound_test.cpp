// The reminder chimes through the real wave output under Wine (the test environment gives
// machines without a sound card ALSA's null device).
#include <windows.h>

#include <mmreg.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <cstring>

#include "core/image/bytes.h"
#include "platform/win32/win32_sound.h"
#include "reminders/sounds.h"

using namespace korvane;
using korvane::image::u16_at;
using korvane::image::u32_at;

namespace {

// The format block of a WAVE file as written by the chimes' maker: "fmt " at byte 12.
WAVEFORMATEX format_of(std::string_view wave) {
    WAVEFORMATEX f{};
    f.wFormatTag = static_cast<WORD>(u16_at(wave, 20));
    f.nChannels = static_cast<WORD>(u16_at(wave, 22));
    f.nSamplesPerSec = u32_at(wave, 24);
    f.nAvgBytesPerSec = u32_at(wave, 28);
    f.nBlockAlign = static_cast<WORD>(u16_at(wave, 32));
    f.wBitsPerSample = static_cast<WORD>(u16_at(wave, 34));
    return f;
}

TEST(Win32Sound, TheWaveOutputTakesEveryChimeAndPlaysOneFromMemory) {
    if (waveOutGetNumDevs() == 0) GTEST_SKIP() << "no wave output device";
    for (int n = 1; n <= reminder_sound_count; ++n) {
        const std::string_view wave = reminder_sound_wave(n);
        ASSERT_EQ(wave.substr(12, 4), "fmt ");
        WAVEFORMATEX f = format_of(wave);
        EXPECT_EQ(f.wFormatTag, WAVE_FORMAT_IEEE_FLOAT) << n;
        EXPECT_EQ(waveOutOpen(nullptr, WAVE_MAPPER, &f, 0, 0, WAVE_FORMAT_QUERY), MMSYSERR_NOERROR) << n;
    }
    const std::string_view first = reminder_sound_wave(1);
    EXPECT_TRUE(
        PlaySoundW(reinterpret_cast<LPCWSTR>(first.data()), nullptr, SND_MEMORY | SND_ASYNC | SND_NODEFAULT));
    PlaySoundW(nullptr, nullptr, 0);

    win32::Win32Sound sound; // and through the launcher's own player: a second sound replaces the first
    sound.play_wave(reminder_sound_wave(2));
    sound.play_wave(reminder_sound_wave(7));
    Sleep(50);
}

} // namespace
