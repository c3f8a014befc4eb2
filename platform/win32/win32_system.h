#pragma once
#include <optional>
#include <random>

#include "platform/system_host.h"

namespace korvane::win32 {

class Win32System : public SystemHost {
  public:
    Win32System();
    std::string run_directory() const override;
    std::string executable_name() const override;
    std::string temp_directory() const override;
    Size screen_size() const override;
    std::vector<Rect> monitors() const override;
    Rect work_area(const Rect& window) const override;
    Point pointer_position() const override;
    bool pointer_button_held() const override;
    Size drag_threshold() const override;
    int random(int below) override;
    void dispatch_pending_messages() override;
    void turn_monitor_off() override;
    [[noreturn]] void exit_process(int code) override;

  private:
    std::string executable_path_;
    std::mt19937 random_;
    // The screen's size as last asked, and the display change it was asked after.
    mutable std::optional<Size> screen_size_;
    mutable unsigned screen_size_asked_after_ = 0;
    mutable std::vector<Rect> monitors_;
    mutable unsigned monitors_asked_after_ = 0;
};

// Called by a top-level window of the launcher on WM_DISPLAYCHANGE: the next screen_size asks
// the system again.
void note_display_change();

} // namespace korvane::win32
