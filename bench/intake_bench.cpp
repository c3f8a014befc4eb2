// A large drop: 100, 1,000 and 5,000 programs dropped at once on an empty category, each made
// into an item with its icon file and written to the category file in batches, on real files
// in a temporary folder. The time per item ("per_item") stays the same whatever the number.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "bench/paint_bench_host.h"
#include "bench/quiet_canvas.h"
#include "intake/drops.h"
#include "launcher/launcher.h"
#include "launcher/probe.h"
#include "platform/posix/posix_files.h"

namespace {

using namespace korvane;

struct NoImages : ImageLoader {
    std::shared_ptr<Image> load_image(std::string_view, int) override { return nullptr; }
};
struct BlankWindow : bench::BenchWindow {
    using BenchWindow::BenchWindow;
    std::unique_ptr<Canvas> make_canvas() override { return std::make_unique<bench::QuietCanvas>(); }
};
struct RunDirectory : bench::QuietSystem {
    std::string dir;
    std::string run_directory() const override { return dir; }
    std::string temp_directory() const override { return dir + "\\"; }
};

// A started launcher on a fresh data folder whose open category "c" is empty, and `count`
// programs outside it. The shell has no icons: every item gets the launcher's own.
struct DropSite {
    std::filesystem::path folder;
    PosixFiles files;
    bench::QuietClock clock;
    bench::QuietTimers timers;
    bench::QuietDialogs dialogs;
    bench::QuietRegistry registry;
    RunDirectory system;
    bench::QuietCanvas surface;
    NoImages images;
    BlankWindow window{surface, images, 1240, 780};
    bench::QuietSound sound;
    bench::QuietForms forms;
    bench::QuietShell shell;
    WorkersInPlace workers;
    std::unique_ptr<Launcher> app;
    std::vector<std::string> programs;

    explicit DropSite(int count) {
        std::random_device rd;
        // In memory where the system has a folder for it: the disk's other users blur the figures.
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        folder = base / ("korvane-drop-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(folder);
        system.dir = folder.string();
        files.make_directory(system.dir + "\\data");
        files.make_directory(system.dir + "\\programs");
        for (int i = 0; i < count; ++i) {
            programs.push_back(system.dir + "\\programs\\程序" + std::to_string(i) + ".exe");
            files.write_all(programs.back(), "MZ");
        }
        empty_category();
        files.write_all(system.dir + "\\data\\data.s", "[类别数据]\r\n类别=c#@#@#\r\n上次打开=c\r\n");
        app = std::make_unique<Launcher>(
            Host{files, clock, timers, dialogs, registry, system, window, sound, forms, shell, workers});
        app->on_created();
    }
    ~DropSite() {
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    void empty_category() { files.write_all(system.dir + "\\data\\c.ini", ""); }
    void drop() {
        const int count = static_cast<int>(programs.size());
        for (int i = 0; i < count; ++i)
            app->on_file_dropped(count, i + 1, {programs[static_cast<size_t>(i)], ""});
    }
};

void drop_programs(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    DropSite site(count);
    for (auto _ : state) {
        state.PauseTiming();
        site.empty_category();
        state.ResumeTiming();
        site.drop();
    }
    if (LauncherProbe(*site.app).catalogue.items.size() != static_cast<size_t>(count)) {
        state.SkipWithError("the drop did not add every program");
        return;
    }
    state.counters["per_item"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(drop_programs)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
