#pragma once
// Time for the reminder tests: a local time by its fields, and time passing on the fakes in
// whole seconds, the clock, the uptime and the timers together.
#include "core/datetime.h"
#include "support/fakes.h"

namespace korvane::testing {

inline LocalTime at(int year, int month, int day, int hour, int minute, int second = 0) {
    LocalTime t{year, month, day, hour, minute, second, 0};
    t.weekday = weekday_of(year, month, day);
    return t;
}

inline void pass_seconds(FakeHost& fake, int seconds) {
    for (int s = 0; s < seconds; ++s) {
        LocalTime& t = fake.clock.time;
        if (++t.second == 60) {
            t.second = 0;
            t = add_minutes(t, 1);
        }
        fake.clock.uptime += 1000;
        fake.timers.advance(1000);
    }
}

} // namespace korvane::testing
