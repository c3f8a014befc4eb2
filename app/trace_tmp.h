/*
 * Prints to stderr, flushed at once, how many milliseconds have passed since the process was
 * created, labelled by `what`. FILETIME counts 100-nanosecond units, hence the division by 10000.
 */
#pragma once
#include <windows.h>
#include <cstdio>
inline void trace_point(const char* what) {
    FILETIME created, a, b, c;
    GetProcessTimes(GetCurrentProcess(), &created, &a, &b, &c);
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    ULARGE_INTEGER x, y;
    x.LowPart = created.dwLowDateTime; x.HighPart = created.dwHighDateTime;
    y.LowPart = now.dwLowDateTime; y.HighPart = now.dwHighDateTime;
    std::fprintf(stderr, "TRACE %8.1f ms %s\n", (y.QuadPart - x.QuadPart) / 10000.0, what);
    std::fflush(stderr);
}
