// One full paint of the launcher window with 1,000 items, on a canvas that records the
// calls: the cost of the painter itself (geometry, label shortening, drawing-state changes).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/paint_bench_host.h"
#include "window/frame.h"
#include "window/painting.h"

namespace korvane {
namespace {

// Records each call with the drawing state of the moment, as a canvas for tests would.
class RecordingCanvas : public Canvas {
  public:
    // One recorded call: a to d hold the coordinates or edges, text is filled only for text_out,
    // and the rest is the drawing state at the moment of the call.
    struct Call {
        const char* op;
        int a, b, c, d;
        std::string text;
        Color pen, brush, text_color;
        int pen_width;
        DrawMode mode;
        std::string font_face;
        int font_size;
        bool bold;
    };
    int width() const override { return w_; }
    int height() const override { return h_; }
    void resize(int width, int height) override { w_ = width, h_ = height; }
    void set_background_color(Color) override {}
    void set_pen_width(int width) override { pen_width_ = width; }
    void set_pen_color(Color color) override { pen_ = color; }
    void set_brush_color(Color color) override { brush_ = color; }
    void set_draw_mode(DrawMode mode) override { mode_ = mode; }
    void set_text_color(Color color) override { text_color_ = color; }
    void set_font_face(const std::string& face) override { face_ = face; }
    void set_font_size(int points) override { size_ = points; }
    void set_font_bold(bool bold) override { bold_ = bold; }
    void set_dpi(int) override {}
    // Dropping the earlier record first means that after a paint that clears, calls holds only
    // that paint's calls, which is what the counter reports.
    void clear() override {
        calls.clear();
        record("clear", 0, 0, w_, h_);
    }
    void rectangle(int l, int t, int r, int b) override { record("rectangle", l, t, r, b); }
    void line(int x1, int y1, int x2, int y2) override { record("line", x1, y1, x2, y2); }
    void ellipse(int l, int t, int r, int b) override { record("ellipse", l, t, r, b); }
    void text_out(int x, int y, const std::string& text) override { record("text", x, y, 0, 0, text); }
    // Six pixels a byte: a three-byte UTF-8 character measures 18, so label shortening always
    // works on the same widths.
    int text_width(const std::string& text) override { return static_cast<int>(text.size()) * 6; }
    void draw_image(const Image&, int x, int y, int width, int height, bool) override {
        record("image", x, y, width, height);
    }
    // Only another RecordingCanvas takes the record, replacing its own; copying onto any other
    // canvas does nothing.
    void copy_to(Canvas& target) const override {
        if (auto* recording = dynamic_cast<RecordingCanvas*>(&target)) recording->calls = calls;
    }
    void snapshot(image::Pixels& into) const override {
        into.width = w_;
        into.height = h_;
        // Every pixel is opaque mid grey, one per pixel of the current size.
        into.argb.assign(static_cast<std::size_t>(w_) * h_, 0xFF808080u);
    }
    void put_pixels(const image::Pixels&) override { record("pixels", 0, 0, w_, h_); }
    std::vector<Call> calls;

  private:
    void record(const char* op, int a, int b, int c, int d, const std::string& text = {}) {
        calls.push_back(
            {op, a, b, c, d, text, pen_, brush_, text_color_, pen_width_, mode_, face_, size_, bold_});
    }
    int w_ = 0, h_ = 0;
    Color pen_ = 0xFFFFFF, brush_ = 0xFFFFFF, text_color_ = 0x010101;
    int pen_width_ = 2;
    DrawMode mode_ = DrawMode::copy_pen;
    std::string face_ = "微软雅黑";
    int size_ = 9;
    bool bold_ = false;
};

// Every load fails, so no picture comes from the window's loader; the items get theirs directly
// below.
class NoImages : public ImageLoader {
  public:
    std::shared_ptr<Image> load_image(std::string_view, int) override { return nullptr; }
};

// A 256-square picture with no pixels, shared by all items so each draws an image call at the
// cell's icon size.
class Icon : public Image {
  public:
    int width() const override { return 256; }
    int height() const override { return 256; }
};

// range(0): surface height. 480 shows a dozen items; 40,000 puts all 1,000 in sight.
void BM_PaintThousandItems(benchmark::State& st) {
    RecordingCanvas surface;
    NoImages loader;
    bench::BenchHost host(surface, loader, 640, static_cast<int>(st.range(0)));
    Launcher app(host.host());
    bench::fill_category(app, 1000);
    auto icon = std::make_shared<Icon>();
    for (Item& item : LauncherProbe(app).catalogue.items)
        item.picture = icon;
    // The back canvas starts at 0 x 0; any resizing is left to the painter.
    LauncherProbe(app).painter.back_canvas = std::make_unique<RecordingCanvas>();
    // Each iteration is one full paint of the window; DoNotOptimize keeps the record from being
    // treated as unused.
    for (auto _ : st) {
        paint_launcher(LauncherProbe(app).window_context, 5);
        benchmark::DoNotOptimize(surface.calls.data());
    }
    // The call count after the last paint, one figure for each surface height.
    st.counters["calls"] = static_cast<double>(surface.calls.size());
}
// The two surface heights from the comment above, reported in microseconds.
BENCHMARK(BM_PaintThousandItems)->Arg(480)->Arg(40000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace korvane
