#include "platform/win32/win32_sound.h"

#include <windows.h>

#include <mmsystem.h>

namespace korvane::win32 {

void Win32Sound::play_wave(std::string_view wave_file) {
    // Stop the sound still playing before its bytes are replaced.
    PlaySoundW(nullptr, nullptr, 0);
    playing_.assign(wave_file);
    PlaySoundW(reinterpret_cast<LPCWSTR>(playing_.data()), nullptr, SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
}

} // namespace korvane::win32
