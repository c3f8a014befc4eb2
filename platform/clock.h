#pragma once
#include <cstdint>

namespace korvane {

// Fields of a local time. weekday: 1 Sunday ... 7 Saturday.
struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int weekday = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime now() const = 0;
    virtual std::uint32_t uptime_ms() const = 0;
};

}  // namespace korvane
