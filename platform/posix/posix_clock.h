#pragma once
// The system clock on Linux, for native tests and tools.
#include "platform/clock.h"

namespace korvane {

class PosixClock : public Clock {
  public:
    LocalTime now() const override;
    // Milliseconds since the system started, wrapping at 2^32 like the Windows tick count.
    std::uint32_t uptime_ms() const override;
};

} // namespace korvane
