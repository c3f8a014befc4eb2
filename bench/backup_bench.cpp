// The backups' cost for a catalogue of 1,000 items (ten category files of 100, a settings file
// and a reminder file), on real files: the look for damaged files that every start makes
// before anything is read, and the backup a worker makes after the first frame, both when the
// files changed (a zip written) and when they did not (the newest zip read and compared).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "backup/backups.h"
#include "bench/ini_category_sample.h"
#include "platform/posix/posix_files.h"

namespace korvane {
namespace {

struct BigDataFolder {
    std::filesystem::path path;
    PosixFiles files;
    DataFolder folder;
    const LocalTime now{2026, 12, 14, 21, 30, 0, 2};

    BigDataFolder() : path(scratch()), folder(path.string()) {
        files.make_directory(folder.path());
        std::string order;
        for (int c = 0; c < 10; ++c) {
            const std::string name = "类别" + std::to_string(c);
            (void)files.write_all(folder.file(name + ".ini"), bench::make_category_sample(100).text);
            order += name + "#@#@#";
        }
        (void)files.write_all(folder.settings_path(),
                              "[类别数据]\r\n类别=" + order + "\r\n上次打开=类别0\r\n");
        std::string reminders;
        for (int i = 0; i < 50; ++i)
            reminders +=
                "每年每月每日8时" + std::to_string(i) + "分#$#2 3 #$#提醒" + std::to_string(i) + "#$##*#";
        (void)files.write_all(folder.reminder_path(), reminders);
    }
    ~BigDataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    static std::filesystem::path scratch() {
        std::random_device rd;
        auto p = std::filesystem::temp_directory_path() / ("korvane-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(p);
        return p;
    }
    void forget_backups() {
        std::error_code ec;
        // The real files keep their names in UTF-8.
        std::filesystem::remove_all(path / "data" / std::filesystem::u8path(u8"备份"), ec);
    }
};

void BM_LookForDamagedFilesAtStart(benchmark::State& state) {
    BigDataFolder data;
    for (auto _ : state)
        benchmark::DoNotOptimize(restore_damaged_files(data.files, data.folder, data.now));
}
BENCHMARK(BM_LookForDamagedFilesAtStart)->Unit(benchmark::kMillisecond);

void BM_BackUpChangedFiles(benchmark::State& state) {
    BigDataFolder data;
    for (auto _ : state) {
        state.PauseTiming();
        data.forget_backups();
        state.ResumeTiming();
        if (back_up_text_files(data.files, data.folder, data.now) != BackupResult::written) {
            state.SkipWithError("no backup written");
            break;
        }
    }
}
BENCHMARK(BM_BackUpChangedFiles)->Unit(benchmark::kMillisecond);

void BM_BackUpUnchangedFiles(benchmark::State& state) {
    BigDataFolder data;
    (void)back_up_text_files(data.files, data.folder, data.now);
    for (auto _ : state) {
        if (back_up_text_files(data.files, data.folder, data.now) != BackupResult::unchanged) {
            state.SkipWithError("a backup written again");
            break;
        }
    }
}
BENCHMARK(BM_BackUpUnchangedFiles)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace korvane
