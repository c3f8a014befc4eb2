// Times the launcher's background picture on the real GDI canvases at full-screen size:
//
//   korvane_background_bench.exe [--rounds N]
//
// A 4000 x 3000 JPEG photograph is turned into the background file (read, decoded, written
// as a 24-bit BMP) the way "设置背景图" does it; that file is loaded as the picture behind a
// 1920 x 1080 window with 120 items. Then: the first paint, which scales the picture and mixes
// it into the frame; a hover repaint, which draws over the kept composite; and a paint after
// another tab is selected, whose changed frame is mixed with the picture again.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "appearance/background.h"
#include "bench/paint_bench_host.h"
#include "catalogue/catalogue.h"
#include "core/image/bmp.h"
#include "core/image/jpeg.h"
#include "core/image/picture.h"
#include "core/image/png.h"
#include "platform/win32/gdi_canvas.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_images.h"
#include "window/frame.h"
#include "window/painting.h"

#include "clock.h"

using namespace korvane;

namespace {

constexpr int surface_width = 1920, surface_height = 1080;
constexpr int item_count = 120, column_count = 8;
constexpr int photo_width = 4000, photo_height = 3000;

// Something like a photograph for the JPEG coder: smooth gradients with grain, so the file
// is neither trivially small nor pure noise.
image::Pixels photograph() {
    image::Pixels p{photo_width, photo_height,
                    std::vector<std::uint32_t>(static_cast<std::size_t>(photo_width) * photo_height)};
    std::uint32_t seed = 12345;
    for (int y = 0; y < photo_height; ++y)
        for (int x = 0; x < photo_width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = static_cast<int>(seed >> 28) - 8;
            const double wave = std::sin(x / 180.0) * std::cos(y / 140.0);
            const int r = static_cast<int>(x * 200 / photo_width + 30 * wave) + grain;
            const int g = static_cast<int>(y * 180 / photo_height + 40 * wave) + grain;
            const int b = static_cast<int>(120 + 80 * wave) + grain;
            p.argb[static_cast<std::size_t>(y) * photo_width + x] =
                image::make_argb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    return p;
}

// A round icon: a coloured disc on a transparent ground.
image::Pixels disc(int side, int variant) {
    image::Pixels p{side, side, std::vector<std::uint32_t>(static_cast<std::size_t>(side) * side)};
    const double r = side * 0.45, c = side / 2.0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double cover = std::clamp(r - std::hypot(x + 0.5 - c, y + 0.5 - c) + 0.5, 0.0, 1.0);
            p.argb[static_cast<std::size_t>(y) * side + x] = image::make_argb(
                (variant * 37) & 255, (x * 4) & 255, (y * 4) & 255, static_cast<unsigned>(cover * 255 + 0.5));
        }
    return p;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void print_times(const char* what, const std::vector<double>& times) {
    std::printf("%s, %zu rounds: median %.2f ms, min %.2f ms, max %.2f ms\n", what, times.size(),
                median(times), *std::min_element(times.begin(), times.end()),
                *std::max_element(times.begin(), times.end()));
}

std::string temp_folder() {
    char path[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, path);
    std::string folder = std::string(path) + "korvane_background_bench";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

// The tab colours as a tab click leaves them: the chosen one white with an orange name.
void highlight_tab(Catalogue& c, Color back_color, int tab) {
    for (std::size_t i = 0; i < c.tab_colors.size(); ++i)
        c.tab_colors[i] = {back_color, tab_text_color};
    c.tab_colors[static_cast<std::size_t>(tab)] = {selected_tab_back_color, selected_tab_text_color};
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 30;
    for (int i = 1; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], "--rounds")) rounds = std::max(1, std::atoi(argv[++i]));

    win32::GdiCanvas surface;
    win32::Win32ImageLoader loader;
    win32::Win32Files files;
    bench::BenchHost host(surface, loader, surface_width, surface_height);
    Launcher app(host.host());

    // The chosen photograph becomes the background file.
    const std::string folder = temp_folder();
    const std::string jpeg_path = folder + "\\photo.jpg";
    const std::string jpeg = image::encode_jpeg(photograph(), 90);
    if (jpeg.empty() || !files.write_all(jpeg_path, jpeg)) {
        std::fprintf(stderr, "cannot write %s\n", jpeg_path.c_str());
        return 1;
    }
    BackgroundContext background{LauncherProbe(app).background, LauncherProbe(app).colors, files, loader,
                                 folder + "\\" + background_file_name};
    std::vector<double> convert_times, decode_times, encode_times;
    for (int r = 0; r < 5; ++r) {
        double t0 = now_ms();
        if (!make_background_file(background, jpeg_path)) {
            std::fprintf(stderr, "the photograph was not converted\n");
            return 1;
        }
        convert_times.push_back(now_ms() - t0);
        // The two steps of the conversion that are not file reading and writing.
        t0 = now_ms();
        std::optional<image::Pixels> decoded = image::decode_picture(jpeg);
        decode_times.push_back(now_ms() - t0);
        t0 = now_ms();
        const std::string bmp = image::encode_bmp24(*decoded);
        encode_times.push_back(now_ms() - t0);
    }
    // Loading it, as at start and by "载入背景图", and the reading and decoding within that.
    double t0 = now_ms();
    const std::optional<std::string> bmp_file = files.read_all(background.path);
    const double read_ms = now_ms() - t0;
    t0 = now_ms();
    const bool bmp_decoded = bmp_file && image::decode_picture(*bmp_file).has_value();
    const double bmp_decode_ms = now_ms() - t0;
    t0 = now_ms();
    load_background_image(background);
    const double load_ms = now_ms() - t0;
    if (!LauncherProbe(app).background.on || !bmp_decoded) {
        std::fprintf(stderr, "the background file was not loaded\n");
        return 1;
    }

    // The window: items in eight columns, each with a 64-pixel PNG icon.
    bench::fill_category(app, item_count);
    Catalogue& c = LauncherProbe(app).catalogue;
    c.column_count = column_count;
    c.row_count = item_count / column_count;
    for (int p = 0; p < item_count; ++p) {
        Item& item = c.items[static_cast<std::size_t>(p)];
        item.cell.x = item.cell.width * (p % column_count);
        item.cell.y = item.cell.height * (p / column_count);
        item.picture =
            loader.load_image(image::encode_png(disc(64, p % 20)), LauncherProbe(app).options.icon_size);
    }
    auto back = std::make_unique<win32::GdiCanvas>();
    back->resize(surface_width, surface_height);
    LauncherProbe(app).painter.back_canvas = std::move(back);
    LauncherProbe(app).painter.scratch_canvas = std::make_unique<win32::GdiCanvas>();

    t0 = now_ms();
    paint_launcher(LauncherProbe(app).window_context, 5);
    const double first_ms = now_ms() - t0;

    std::vector<double> hover_times;
    for (int r = 0; r < rounds; ++r) {
        LauncherProbe(app).painter.hover_button =
            static_cast<TopBarButton>(1 + r % 5); // the pointer moves along the bar
        t0 = now_ms();
        paint_launcher(LauncherProbe(app).window_context, 5);
        hover_times.push_back(now_ms() - t0);
    }

    // The same hover repaints without the picture, for comparison: the plain painter.
    LauncherProbe(app).background.on = false;
    std::vector<double> plain_times;
    for (int r = 0; r < rounds; ++r) {
        LauncherProbe(app).painter.hover_button = static_cast<TopBarButton>(1 + r % 5);
        t0 = now_ms();
        paint_launcher(LauncherProbe(app).window_context, 5);
        plain_times.push_back(now_ms() - t0);
    }
    LauncherProbe(app).background.on = true;
    paint_launcher(LauncherProbe(app).window_context, 5); // the composite again

    std::vector<double> tab_times;
    for (int r = 0; r < rounds; ++r) {
        highlight_tab(c, LauncherProbe(app).colors.back_color, r % 2 == 0 ? 2 : 1);
        t0 = now_ms();
        paint_launcher(LauncherProbe(app).window_context, -1);
        tab_times.push_back(now_ms() - t0);
    }

    std::printf("surface %dx%d, %d items in %d columns, picture %dx%d\n", surface_width, surface_height,
                item_count, column_count, LauncherProbe(app).background.picture->width(),
                LauncherProbe(app).background.picture->height());
    print_times("4000x3000 JPEG to the background file (read, decode, encode, write)", convert_times);
    std::printf("  of which decoding %.1f ms, encoding the BMP %.1f ms (medians); JPEG %zu KiB\n",
                median(decode_times), median(encode_times), jpeg.size() / 1024);
    std::printf("loading the background file: %.1f ms (alone: reading %.1f ms, decoding %.1f ms)\n", load_ms,
                read_ms, bmp_decode_ms);
    std::printf("first paint (scales the picture, mixes it into the frame): %.2f ms\n", first_ms);
    print_times("hover repaint over the kept composite", hover_times);
    print_times("the same hover repaint without a picture", plain_times);
    print_times("paint after a tab change (frame mixed again)", tab_times);

    files.remove_file(jpeg_path);
    files.remove_file(background.path);
    RemoveDirectoryA(folder.c_str());
    return 0;
}
