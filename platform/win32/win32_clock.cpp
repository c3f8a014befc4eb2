/*
 * Fills LocalTime from the system's local time and reports the milliseconds since the system
 * started from the tick count.
 */
#include "platform/win32/win32_clock.h"

#include <windows.h>

namespace korvane::win32 {

LocalTime Win32Clock::now() const {
    SYSTEMTIME st;
    GetLocalTime(&st); // cannot fail
    LocalTime t;
    t.year = st.wYear;
    t.month = st.wMonth;
    t.day = st.wDay;
    t.hour = st.wHour;
    t.minute = st.wMinute;
    t.second = st.wSecond;
    // Sunday, 0, becomes 1; Saturday, 6, becomes 7.
    t.weekday = st.wDayOfWeek + 1; // Windows counts from Sunday = 0
    return t;
}

std::uint32_t Win32Clock::uptime_ms() const {
    return GetTickCount();
}

} // namespace korvane::win32
