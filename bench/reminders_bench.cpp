// The reminder timer's work: a tick in a minute already examined, and the examination of
// 10,000 records when the minute has changed (none of them due, so nothing is announced).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/datetime.h"
#include "reminders/records.h"
#include "reminders/scheduler.h"

namespace korvane {
namespace {

std::vector<ReminderRecord> many_records(int count) {
    const char* patterns[] = {"每年每月每日8时30分", "每年每月每日每时15分", "2024年5月20日8时30分",
                              "每年12月25日9时0分", "每年每月每日7时0分"};
    std::vector<ReminderRecord> records;
    for (int i = 0; i < count; ++i)
        records.push_back({patterns[i % 5], i % 3 == 0 ? "2 3 4 5 6 " : "", "提醒" + std::to_string(i)});
    return records;
}

void BM_ExamineChangedMinute(benchmark::State& state) {
    const std::vector<ReminderRecord> records = many_records(static_cast<int>(state.range(0)));
    LocalTime now{2026, 3, 4, 10, 41, 0, 0};
    now.weekday = weekday_of(now.year, now.month, now.day);
    int due = 0;
    for (auto _ : state) {
        for (const ReminderRecord& record : records)
            due += reminder_due(record, now) ? 1 : 0;
    }
    benchmark::DoNotOptimize(due);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * records.size()));
}
BENCHMARK(BM_ExamineChangedMinute)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_TickInAnExaminedMinute(benchmark::State& state) {
    Reminders reminders;
    const LocalTime now{2026, 3, 4, 10, 41, 12, 4};
    reminders.last_checked_minute = now.minute;
    for (auto _ : state)
        benchmark::DoNotOptimize(minute_changed(reminders, now));
}
BENCHMARK(BM_TickInAnExaminedMinute);

} // namespace
} // namespace korvane
