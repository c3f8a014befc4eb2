// Times one full paint of the launcher window with 1,000 items on the real GDI canvases, with
// real icon files decoded by the real image loader, and reports the process's private bytes:
//
//   korvane_paint_bench.exe [--rounds N] [--mix typical|png256|ico48] [--dpi N]
//
// "typical" mixes the icon cache's kinds: 256-pixel PNG images with alpha (40 %), 48-pixel
// 32-bit icons (30 %), 128-pixel 24-bit icons with a mask (20 %) and 256-pixel BMP
// thumbnails (10 %). Every item loads its own image, as a reload does. The frame is built
// on the back canvas and copied to a second canvas standing for the window's surface. With a
// DPI, the launcher is told of it as of a DPI change: the same 640 x 480 window at that scale,
// its icons decoded at the size they are drawn.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/paint_bench_host.h"
#include "catalogue/items.h"
#include "core/display_scale.h"
#include "core/image/bmp.h"
#include "core/image/png.h"
#include "platform/win32/gdi_canvas.h"
#include "platform/win32/win32_images.h"
#include "window/frame.h"
#include "window/painting.h"

#include "clock.h"

using namespace korvane;

namespace {

constexpr int item_count = 1000;
int surface_width = 640, surface_height = 480; // 96-DPI measures, scaled with --dpi

// Private bytes: Wine leaves PrivateUsage at 0 and reports the commit charge as the page-file
// usage, which on Windows is the same figure.
double private_mb() {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                         sizeof(counters));
    const SIZE_T bytes = counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
    return bytes / (1024.0 * 1024.0);
}

// A round icon-like picture: a coloured disc with a soft edge on a transparent ground.
image::Pixels disc(int side, int variant, bool soft_edge) {
    image::Pixels p{side, side, std::vector<std::uint32_t>(static_cast<std::size_t>(side) * side)};
    const double r = side * 0.45, c = side / 2.0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
            double cover = soft_edge ? std::clamp(r - d + 0.5, 0.0, 1.0) : (d < r ? 1.0 : 0.0);
            unsigned red = (x * 255 / side + variant * 37) & 255, green = (y * 255 / side) & 255,
                     blue = (variant * 91) & 255;
            p.argb[static_cast<std::size_t>(y) * side + x] =
                image::make_argb(red, green, blue, static_cast<unsigned>(cover * 255 + 0.5));
        }
    return p;
}

void put(std::string& s, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A one-image icon file: 32 bits with alpha, or 24 bits where transparent pixels go to the mask.
std::string icon_file(const image::Pixels& p, int bits) {
    const int w = p.width, h = p.height;
    const int colour_stride = (w * bits + 31) / 32 * 4, mask_stride = (w + 31) / 32 * 4;
    std::string dib;
    put(dib, 40, 4);
    put(dib, w, 4);
    put(dib, 2 * h, 4);
    put(dib, 1, 2);
    put(dib, bits, 2);
    put(dib, 0, 4);
    put(dib, colour_stride * h, 4);
    dib.append(16, '\0');
    for (int y = h - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < w; ++x) {
            std::uint32_t v = p.at(x, y);
            bool clear = image::alpha_of(v) < 128;
            if (bits == 32)
                put(row, v, 4);
            else
                put(row, clear ? 0 : v, 3);
        }
        row.resize(colour_stride, '\0');
        dib += row;
    }
    for (int y = h - 1; y >= 0; --y) {
        std::string row(mask_stride, '\0');
        for (int x = 0; x < w; ++x)
            if (image::alpha_of(p.at(x, y)) < 128)
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        dib += row;
    }
    std::string file;
    put(file, 0, 2);
    put(file, 1, 2);
    put(file, 1, 2);
    put(file, w & 0xFF, 1);
    put(file, h & 0xFF, 1);
    put(file, 0, 2);
    put(file, 1, 2);
    put(file, 32, 2);
    put(file, static_cast<std::uint32_t>(dib.size()), 4);
    put(file, 22, 4);
    return file + dib;
}

std::string thumbnail(int variant) {
    image::Pixels p{256, 256, std::vector<std::uint32_t>(256 * 256)};
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            p.argb[y * 256 + x] = image::make_argb(x, y, (x + y + variant * 13) & 255);
    return image::encode_bmp24(p);
}

// Twenty different files of each kind, so the items do not all share one picture's bytes.
std::vector<std::string> icon_files(const std::string& mix) {
    std::vector<std::string> png, ico48, ico128, bmp;
    for (int v = 0; v < 20; ++v) {
        png.push_back(image::encode_png(disc(256, v, true)));
        ico48.push_back(icon_file(disc(48, v, true), 32));
        ico128.push_back(icon_file(disc(128, v, false), 24));
        bmp.push_back(thumbnail(v));
    }
    std::vector<std::string> files;
    for (int i = 0; i < item_count; ++i) {
        const int v = i % 20, k = i % 10;
        if (mix == "png256")
            files.push_back(png[v]);
        else if (mix == "ico48")
            files.push_back(ico48[v]);
        else if (k < 4)
            files.push_back(png[v]);
        else if (k < 7)
            files.push_back(ico48[v]);
        else if (k < 9)
            files.push_back(ico128[v]);
        else
            files.push_back(bmp[v]);
    }
    return files;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 30;
    std::string mix = "typical";
    int dpi = 96;
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--rounds"))
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--mix"))
            mix = argv[++i];
        else if (!std::strcmp(argv[i], "--dpi"))
            dpi = std::atoi(argv[++i]);
    }
    const DisplayScale scale = display_scale_for(dpi);
    surface_width = scale.scaled(surface_width);
    surface_height = scale.scaled(surface_height);
    const double start_mb = private_mb();
    std::vector<std::string> files = icon_files(mix);
    const double files_mb = private_mb();

    win32::GdiCanvas surface;
    win32::Win32ImageLoader loader;
    bench::BenchHost host(surface, loader, surface_width, surface_height);
    Launcher app(host.host());
    bench::fill_category(app, item_count);
    auto back = std::make_unique<win32::GdiCanvas>();
    back->resize(surface_width, surface_height);
    LauncherProbe(app).painter.back_canvas = std::move(back);
    LauncherProbe(app).painter.scratch_canvas = std::make_unique<win32::GdiCanvas>();
    if (scale.dpi != standard_dpi) app.on_dpi_changed(scale.dpi, {0, 0, surface_width, surface_height});
    const int icon_side = item_icon_size(scale, LauncherProbe(app).options.icon_size);

    double t0 = now_ms();
    int empty = 0;
    for (size_t i = 0; i < files.size() && i < LauncherProbe(app).catalogue.items.size(); ++i) {
        Item& item = LauncherProbe(app).catalogue.items[i];
        item.picture = loader.load_image(files[i], icon_side);
        empty += item.picture == nullptr;
    }
    const double load_ms = now_ms() - t0;
    const double loaded_mb = private_mb();

    t0 = now_ms();
    paint_launcher(LauncherProbe(app).window_context, 5);
    const double first_ms = now_ms() - t0;

    std::vector<double> times;
    for (int r = 0; r < rounds; ++r) {
        LauncherProbe(app).painter.hover_button =
            static_cast<TopBarButton>(1 + r % 5); // a hover repaint, as the pointer moves along the bar
        t0 = now_ms();
        paint_launcher(LauncherProbe(app).window_context, 5);
        times.push_back(now_ms() - t0);
    }
    const double painted_mb = private_mb();

    // An item dragged over the grid and the tab column: every pointer move runs the hit tests
    // over the 1,000 items, and a move onto a new landing place paints the frame with its mark.
    Launcher& events = app;
    std::vector<double> moves, repainting;
    const ItemDrag& drag = LauncherProbe(app).pointer.drag;
    events.on_surface_left_down(120, 60, 0);
    for (int y = 30, row = 0; y < surface_height - 4; y += 9, ++row)
        for (int step = 0; step < 40; ++step) {
            const int x = 8 + (row % 2 ? 39 - step : step) * (surface_width - 16) / 40;
            const ItemDrag before = drag;
            t0 = now_ms();
            events.on_surface_pointer_moved(x, y, 0);
            const double took = now_ms() - t0;
            moves.push_back(took);
            if (drag.spot != before.spot || drag.phase != before.phase) repainting.push_back(took);
        }
    events.on_surface_capture_lost(); // the drag ends without a move

    std::printf(
        "mix %s, %d items (%d without a picture), surface %dx%d at %d DPI, icon size %d drawn at %d\n",
        mix.c_str(), item_count, empty, surface_width, surface_height, scale.dpi,
        LauncherProbe(app).options.icon_size, icon_side);
    std::printf("load 1000 images: %.1f ms (%.3f ms each)\n", load_ms, load_ms / item_count);
    std::printf("first paint (makes the blend copies): %.2f ms\n", first_ms);
    std::printf("full paint, %d rounds: median %.2f ms, min %.2f ms, max %.2f ms\n", rounds, median(times),
                *std::min_element(times.begin(), times.end()), *std::max_element(times.begin(), times.end()));
    std::printf("item drag, %zu pointer moves: median %.3f ms, max %.2f ms; %d of them painted a new "
                "landing place: median %.2f ms, max %.2f ms\n",
                moves.size(), median(moves), *std::max_element(moves.begin(), moves.end()),
                static_cast<int>(repainting.size()), repainting.empty() ? 0.0 : median(repainting),
                repainting.empty() ? 0.0 : *std::max_element(repainting.begin(), repainting.end()));
    std::printf("private bytes: start %.1f MB, icon files in memory %.1f MB, images loaded %.1f MB, "
                "after painting %.1f MB\n",
                start_mb, files_mb, loaded_mb, painted_mb);
    return 0;
}
