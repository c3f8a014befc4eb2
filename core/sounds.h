#pragma once
// The launcher's own short feedback sounds: whole RIFF WAVE files (16-bit PCM, mono) made in
// code once and kept for the life of the process, ready for Sound::play_wave.
#include <string>

namespace korvane {

// A soft rising double tone, about 90 ms: the items have been loaded.
const std::string& reload_sound_wave();
// A short, high tick, about 60 ms: an item was selected.
const std::string& click_sound_wave();

} // namespace korvane
