#pragma once
// The reminder sounds: seven chimes made in code, one of which announces a scheduled reminder.
// Each is made on first use and kept unchanged for the life of the process; nobody changes them.
#include <string_view>

namespace korvane {

inline constexpr int reminder_sound_count = 7;

// The whole RIFF WAVE file of reminder sound n (1..reminder_sound_count), 32-bit floating-point
// samples at 8000 per second, ready for Sound::play_wave; an empty view for any other n.
std::string_view reminder_sound_wave(int n);

// The sound a stored choice plays: a choice of 0 or less plays sound 1, 1..7 that sound, and a
// larger one none (an empty view).
std::string_view reminder_sound_for_choice(int choice);

} // namespace korvane
