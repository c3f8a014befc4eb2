/*
 * Abstract source of the local time and a 32-bit millisecond uptime count.
 */
#pragma once
#include <cstdint>

#include "core/values.h"

namespace korvane {

class Clock {
  public:
    virtual ~Clock() = default;
    virtual LocalTime now() const = 0;
    virtual std::uint32_t uptime_ms() const = 0;
};

} // namespace korvane
