#pragma once
#include <string>

#include "platform/sound.h"

namespace korvane::win32 {

class Win32Sound : public Sound {
  public:
    void play_wave(std::string_view wave_file) override;

  private:
    std::string playing_; // the system reads the sound from here while it plays
};

} // namespace korvane::win32
