#pragma once
// The first category's load plays its chime while the launcher starts, before the window has
// shown: under Wine, opening the sound device then competes with the first frame. The start
// holds the chime and plays it once the window is up.
#include <optional>
#include <string>
#include <string_view>

#include "platform/sound.h"

namespace korvane {

// Sound that, while held, keeps the last wave asked for (a new one would cut it off anyway)
// and plays it when let go.
class HeldSound final : public Sound {
  public:
    explicit HeldSound(Sound& inner) : inner_(inner) {}
    void hold() { held_ = true; }
    void release() {
        held_ = false;
        if (waiting_) inner_.play_wave(*waiting_);
        waiting_.reset();
    }
    void play_wave(std::string_view wave_file) override {
        if (held_)
            waiting_.emplace(wave_file);
        else
            inner_.play_wave(wave_file);
    }

  private:
    Sound& inner_;
    bool held_ = false;
    std::optional<std::string> waiting_;
};

} // namespace korvane
