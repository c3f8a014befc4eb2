// Times typing on the launcher window under Wine with a real data folder: each keystroke from
// the key to the finished frame (finding, the grid of items found, the pictures in sight and
// the paint on the GDI canvases), as the window handles it:
//
//   korvane_search_bench.exe FOLDER [ROUNDS]
//
// FOLDER holds the data folder (scripts/make-big-data makes one of 1,000 items named
// "项目0001" …, in 10 categories). Each round types "x" (every item matches), "m", "0",
// "0", "1", then takes the text back with Backspace. The item names, which the first key of
// the first search reads, are read and timed apart first; every first key of a round reads
// the category files again and finds them unchanged.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/paint_bench_host.h"
#include "platform/win32/gbk.h"
#include "platform/win32/gdi_canvas.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_images.h"

#include "clock.h"

using namespace korvane;

namespace {

constexpr int surface_width = 318, surface_height = 294;

class FolderSystem : public bench::QuietSystem {
  public:
    explicit FolderSystem(std::string folder) : folder_(std::move(folder)) {}
    std::string run_directory() const override { return folder_; }

  private:
    std::string folder_;
};

struct Step {
    const char* label;
    const char* text; // nullptr: Backspace
};

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: korvane_search_bench FOLDER [ROUNDS]\n");
        return 2;
    }
    const std::string folder = win32::to_gbk(argv[1]);
    const int rounds = argc > 2 ? _wtoi(argv[2]) : 5;
    win32::GdiCanvas surface;
    surface.resize(surface_width, surface_height);
    win32::Win32ImageLoader loader;
    bench::BenchHost quiet(surface, loader, surface_width, surface_height);
    win32::Win32Files files;
    FolderSystem system(folder);
    Host host{files,        quiet.clock, quiet.timers, quiet.dialogs, quiet.registry, system,
              quiet.window, quiet.sound, quiet.forms,  quiet.shell,   quiet.workers};
    Launcher app(host);
    LauncherProbe(app).painter.back_canvas = std::make_unique<win32::GdiCanvas>();
    LauncherProbe(app).painter.scratch_canvas = std::make_unique<win32::GdiCanvas>();
    app.load_settings();
    std::printf("open category %s: %zu items\n", LauncherProbe(app).catalogue.current_category_name.c_str(),
                LauncherProbe(app).catalogue.items.size());

    // The first key of the first search reads every category's names: timed apart.
    const double read_from = now_ms();
    prepare_search(LauncherProbe(app).search, LauncherProbe(app).catalogue_context);
    std::printf("reading every category's names (the first search's first key): %.2f ms\n",
                now_ms() - read_from);

    const Step steps[] = {{"x", "x"},      {"m", "m"},      {"0", "0"},      {"0", "0"},
                          {"1", "1"},      {"<-", nullptr}, {"<-", nullptr}, {"<-", nullptr},
                          {"<-", nullptr}, {"<-", nullptr}};
    double slowest = 0;
    for (int round = 0; round < rounds; ++round) {
        std::printf("round %d:", round + 1);
        for (const Step& step : steps) {
            const double t0 = now_ms();
            if (step.text)
                app.on_surface_text(step.text);
            else
                app.on_surface_key(SurfaceKey::backspace);
            const double ms = now_ms() - t0;
            slowest = std::max(slowest, ms);
            std::printf(" %s %.2f (%zu)", step.label, ms, LauncherProbe(app).search.grid.items.size());
        }
        std::printf("\n");
    }
    std::printf("slowest frame after a key: %.2f ms\n", slowest);
    return 0;
}
