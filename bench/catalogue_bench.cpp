// Loading a large category: reload_items over 1,000 and 5,000 items whose icons are in the
// icon cache, on real files in a temporary folder with a quiet host for everything else.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "bench/paint_bench_host.h"
#include "bench/quiet_canvas.h"
#include "bench/quiet_shell.h"
#include "catalogue/items.h"
#include "launcher/launcher.h"
#include "launcher/probe.h"
#include "platform/posix/posix_files.h"

namespace {

using namespace korvane;

// A host with real files and nothing else: every other part answers at once and records
// nothing, so the time measured is the loading itself.
struct QuietTimers : Timers {
    // Answers id + 1 (0 gives 1) without arming anything, and the callback is dropped, so no timer
    // ever fires during a benchmark.
    unsigned set_timer(unsigned id, unsigned, TimerCallback) override { return id + 1; }
    bool kill_timer(unsigned) override { return true; }
    // Deferred work is discarded without running.
    void run_after(unsigned, std::function<void()>) override {}
};
struct QuietSystem : SystemHost {
    std::string run_dir;
    std::string run_directory() const override { return run_dir; }
    std::string executable_name() const override { return "Korvane.exe"; }
    // Like the rest of this file it joins paths with a backslash, appended to the scratch folder's
    // path.
    std::string temp_directory() const override { return run_dir + "\\"; }
    Size screen_size() const override { return {1280, 800}; }
    std::vector<Rect> monitors() const override { return {{0, 0, 1280, 800}}; }
    Rect work_area(const Rect&) const override { return {0, 0, 1280, 760}; }
    Point pointer_position() const override { return {0, 0}; }
    bool pointer_button_held() const override { return false; }
    Size drag_threshold() const override { return {4, 4}; }
    int random(int) override { return 0; }
    void dispatch_pending_messages() override {}
    void turn_monitor_off() override {}
    [[noreturn]] void exit_process(int code) override { std::exit(code); }
};
struct QuietImage : Image {
    int width() const override { return 32; }
    int height() const override { return 32; }
};
struct QuietImages : ImageLoader {
    // Any non-empty bytes stand for a 32×32 picture and empty bytes give null, so the 4 KiB icon
    // files load without being decoded.
    std::shared_ptr<Image> load_image(std::string_view bytes, int) override {
        return bytes.empty() ? nullptr : std::make_shared<QuietImage>();
    }
};
// The painting benchmarks' window, with canvases that draw nothing.
struct QuietWindow : bench::BenchWindow {
    bench::QuietCanvas surface;
    QuietImages loader;
    QuietWindow() : BenchWindow(surface, loader, 318, 294) {}
    // Each canvas the launcher asks for is a new QuietCanvas, separate from the window's own
    // surface.
    std::unique_ptr<Canvas> make_canvas() override { return std::make_unique<bench::QuietCanvas>(); }
};

// A fresh folder that goes away with the benchmark.
struct ScratchFolder {
    std::filesystem::path path;
    // The folder name carries a random_device number so separate runs most likely get separate
    // folders; create_directories throws if the folder cannot be made.
    ScratchFolder() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("korvane-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

struct QuietHost {
    // Declared first, so the folder exists before every other member is built and is removed only
    // after all of them are destroyed.
    ScratchFolder folder;
    PosixFiles files;
    bench::QuietClock clock;
    QuietTimers timers;
    bench::QuietDialogs dialogs;
    bench::QuietRegistry registry;
    QuietSystem system;
    QuietWindow window;
    bench::QuietSound sound;
    bench::QuietForms forms;
    bench::QuietShell shell;
    WorkersInPlace workers;
    // run_dir is set in the constructor body, after folder has been made, because it copies
    // folder's path.
    QuietHost() { system.run_dir = folder.path.string(); }
    // Host holds these members by reference, so the QuietHost must outlive anything built from it.
    Host host() {
        return Host{files, clock, timers, dialogs, registry, system, window, sound, forms, shell, workers};
    }
};

// A started launcher whose open category "大类" holds `count` items, each with its own
// target file and a 4 KiB icon file (cached at start, as the launcher preloads them).
struct LargeCategory {
    // Declared before app, so the launcher is destroyed before the host it refers to.
    QuietHost fake;
    std::unique_ptr<Launcher> app;

    explicit LargeCategory(int count) {
        std::string run = fake.system.run_dir;
        fake.files.make_directory(run + "\\data");
        fake.files.make_directory(run + "\\targets");
        std::string sections;
        sections.reserve(static_cast<size_t>(count) * 160);
        // 3 + 4,093 = 4,096 bytes, with the same contents for every icon.
        std::string icon_bytes = "IMG" + std::string(4093, 'x');
        for (int i = 0; i < count; ++i) {
            std::string n = std::to_string(i);
            // The icon name is 28 fixed characters plus the item number zero-padded to four
            // digits, so item 7 gives ...ab0007.png. A number of four or more digits is written as
            // it stands.
            std::string icon = "0123456789abcdef0123456789ab" +
                               std::string(4 - std::min<size_t>(4, n.size()), '0') + n + ".png";
            fake.files.write_all(run + "\\targets\\程序" + n + ".exe", "x");
            fake.files.write_all(run + "\\data\\" + icon, icon_bytes);
            // Each section gives the item's target as ##APP##targets\程序n.exe, null for the two
            // middle keys, and the icon file's name under 图标hash.
            sections += "[项目" + n + "]\r\n文件位置=##APP##targets\\程序" + n +
                        ".exe\r\n运行参数=null\r\n图标位置=null\r\n图标hash=" + icon + "\r\n";
        }
        fake.files.write_all(run + "\\data\\大类.ini", sections);
        // data.s names 大类 as the category last opened, which is the category on_created opens.
        fake.files.write_all(run + "\\data\\data.s", "[类别数据]\r\n上次打开=大类\r\n");
        app = std::make_unique<Launcher>(fake.host());
        app->on_created();
    }
};

void reload_large_category(benchmark::State& state) {
    LargeCategory category(static_cast<int>(state.range(0)));
    // The check runs before timing because a category that failed to load would reload zero items
    // and report a misleadingly fast time.
    if (LauncherProbe(*category.app).catalogue.items.size() != static_cast<size_t>(state.range(0))) {
        state.SkipWithError("the category did not load");
        return;
    }
    for (auto _ : state) {
        // Each pass reloads the same category from its file with the icons already cached. The
        // probe is built again on each access.
        reload_items(LauncherProbe(*category.app).catalogue_context);
        benchmark::DoNotOptimize(LauncherProbe(*category.app).catalogue.items.data());
    }
    state.counters["items"] = static_cast<double>(LauncherProbe(*category.app).catalogue.items.size());
}
BENCHMARK(reload_large_category)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void layout_large_category(benchmark::State& state) {
    LargeCategory category(static_cast<int>(state.range(0)));
    // Times layout alone on the items loaded at start; the items are not reloaded between passes.
    for (auto _ : state) {
        layout_items(LauncherProbe(*category.app).catalogue_context);
        benchmark::DoNotOptimize(LauncherProbe(*category.app).catalogue.items.data());
    }
}
BENCHMARK(layout_large_category)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
