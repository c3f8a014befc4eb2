#pragma once
#include <string_view>

namespace korvane {

class Sound {
  public:
    virtual ~Sound() = default;
    // Plays a whole RIFF WAVE file from memory without waiting for it to end.
    virtual void play_wave(std::string_view wave_file) = 0;
};

} // namespace korvane
