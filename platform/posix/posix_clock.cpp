#include "platform/posix/posix_clock.h"

#include <ctime>

namespace korvane {

LocalTime PosixClock::now() const {
    std::time_t seconds = std::time(nullptr);
    std::tm fields{};
    if (!localtime_r(&seconds, &fields)) return {};
    LocalTime t;
    t.year = fields.tm_year + 1900;
    t.month = fields.tm_mon + 1;
    t.day = fields.tm_mday;
    t.hour = fields.tm_hour;
    t.minute = fields.tm_min;
    t.second = fields.tm_sec;
    t.weekday = fields.tm_wday + 1; // tm_wday counts from Sunday = 0
    return t;
}

std::uint32_t PosixClock::uptime_ms() const {
    timespec ts{};
    // Boot time keeps counting while the machine sleeps, as the Windows tick count does.
    if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0 && clock_gettime(CLOCK_MONOTONIC, &ts) != 0) return 0;
    auto ms =
        static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(ms);
}

} // namespace korvane
