#pragma once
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
    Point pointer_position() const override;
    int random(int below) override;
    void dispatch_pending_messages() override;
    void turn_monitor_off() override;
    [[noreturn]] void exit_process(int code) override;

  private:
    std::string executable_path_;
    std::mt19937 random_;
};

} // namespace korvane::win32
