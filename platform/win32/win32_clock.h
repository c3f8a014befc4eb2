#pragma once
// The Windows clock: local time and the tick count since the system started.
#include "platform/clock.h"

namespace korvane::win32 {

class Win32Clock : public Clock {
  public:
    LocalTime now() const override;
    std::uint32_t uptime_ms() const override; // wraps after 49.7 days, as GetTickCount does
};

} // namespace korvane::win32
