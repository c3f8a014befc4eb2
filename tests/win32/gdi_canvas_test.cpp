// The GDI canvas and the image loader against real GDI: what ends up in the pixels.
#include "platform/win32/gdi_canvas.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "core/image/bmp.h"
#include "core/image/png.h"
#include "platform/win32/win32_images.h"

namespace korvane::win32 {
namespace {

// Colours are Windows COLORREF values, 0x00BBGGRR, so red sits in the low byte and blue in the
// high one.
constexpr Color white = 0xFFFFFF, red = 0x0000FF, green = 0x00FF00, blue = 0xFF0000, yellow = 0x00FFFF;

// GdiFlush makes GDI finish any batched drawing before the DIB memory is read. The index y * width
// + x treats rows as stored top row first. The raw 32-bit value is then converted to the Color
// byte order.
Color pixel(const GdiCanvas& canvas, int x, int y) {
    GdiFlush();
    auto* bits = static_cast<const std::uint32_t*>(canvas.bits());
    std::uint32_t v = bits[static_cast<std::size_t>(y) * canvas.width() + x];
    return image::to_colorref(v);
}

// Byte i of a colour, where i = 0 is the low byte (red in a COLORREF).
int channel(Color c, int i) {
    return static_cast<int>((c >> (8 * i)) & 0xFF);
}

// Compares only the three low bytes, so the top byte never matters. The tolerance absorbs
// antialiasing and the rounding in blends.
bool close_to(Color a, Color b, int tolerance) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(channel(a, i) - channel(b, i)) > tolerance) return false;
    return true;
}

// Every test starts from a 64 by 48 canvas cleared to white. fill clears it again by first
// changing the background colour that clear paints with.
struct GdiCanvasPixels : ::testing::Test {
    GdiCanvas canvas;
    Win32ImageLoader loader;
    GdiCanvasPixels() {
        canvas.resize(64, 48);
        canvas.set_background_color(white);
        canvas.clear();
    }
    void fill(Color colour) {
        canvas.set_background_color(colour);
        canvas.clear();
    }
};

// A w by h image whose pixels all hold one 32-bit value. With three arguments make_argb takes red,
// green and blue; with four, alpha comes last.
image::Pixels solid(int w, int h, std::uint32_t argb) {
    return {w, h, std::vector<std::uint32_t>(w * h, argb)};
}

TEST_F(GdiCanvasPixels, RectangleIsOutlinedWithThePenAndFilledWithTheBrush) {
    // Widths 0 and 1 both give a one-pixel outline. The rectangle covers its left and top edges up
    // to, but not including, its right and bottom: for 5..30 the last outlined column is 29, and
    // 30 stays white.
    for (int width : {0, 1}) {
        SCOPED_TRACE(width);
        fill(white);
        canvas.set_pen_width(width);
        canvas.set_pen_color(red);
        canvas.set_brush_color(blue);
        canvas.rectangle(5, 5, 30, 30);
        EXPECT_EQ(pixel(canvas, 5, 5), red);
        EXPECT_EQ(pixel(canvas, 29, 17), red);
        EXPECT_EQ(pixel(canvas, 6, 6), blue) << "widths 0 and 1 both draw one pixel";
        EXPECT_EQ(pixel(canvas, 17, 17), blue);
        EXPECT_EQ(pixel(canvas, 30, 30), white) << "right and bottom are outside";
    }
    // A two-pixel pen on row 40 also covers one neighbouring row, above or below depending on how
    // GDI places the extra pixel.
    canvas.set_pen_width(2);
    canvas.set_pen_color(green);
    canvas.line(0, 40, 63, 40);
    EXPECT_EQ(pixel(canvas, 20, 40), green);
    EXPECT_TRUE(pixel(canvas, 20, 39) == green || pixel(canvas, 20, 41) == green) << "two pixels wide";
}

TEST_F(GdiCanvasPixels, MaskAndMergePenModesCombineWithWhatIsThere) {
    fill(yellow);
    canvas.set_pen_width(0);
    // mask_pen ANDs the pen and brush colours with what is already there: yellow 0x00FFFF AND
    // magenta 0xFF00FF leaves 0x0000FF, which is red.
    canvas.set_draw_mode(DrawMode::mask_pen);
    canvas.set_pen_color(0xFF00FF);
    canvas.set_brush_color(0xFF00FF);
    canvas.rectangle(0, 0, 20, 20);
    EXPECT_EQ(pixel(canvas, 10, 10), red) << "yellow AND magenta";
    // merge_pen ORs instead: red 0x0000FF OR blue 0xFF0000 gives 0xFF00FF.
    canvas.set_draw_mode(DrawMode::merge_pen);
    canvas.set_pen_color(blue);
    canvas.set_brush_color(blue);
    canvas.rectangle(0, 0, 20, 20);
    EXPECT_EQ(pixel(canvas, 10, 10), 0xFF00FFu) << "red OR blue";
    // copy_pen paints over what was there with the brush as it is.
    canvas.set_draw_mode(DrawMode::copy_pen);
    canvas.rectangle(0, 0, 20, 20);
    EXPECT_EQ(pixel(canvas, 10, 10), blue);
    EXPECT_EQ(pixel(canvas, 30, 30), yellow);
}

TEST_F(GdiCanvasPixels, TextIsDrawnInItsColourWithoutABackgroundBox) {
    fill(blue);
    canvas.set_text_color(0x00C000);
    canvas.set_font_face("微软雅黑");
    canvas.set_font_size(12);
    canvas.set_font_bold(true);
    const std::string text = "WM测";
    const int w = canvas.text_width(text);
    ASSERT_GT(w, 10);
    canvas.text_out(4, 4, text);
    // The measured width bounds the area searched. Glyph pixels only come close to the text colour
    // because of antialiasing, hence a tolerance of 40. Pixels still exactly blue show that no
    // opaque box was painted behind the letters.
    int inked = 0, untouched = 0;
    for (int y = 4; y < 28; ++y)
        for (int x = 4; x < 4 + w && x < 64; ++x) {
            Color c = pixel(canvas, x, y);
            inked += close_to(c, 0x00C000, 40);
            untouched += c == blue;
        }
    EXPECT_GT(inked, 5);
    EXPECT_GT(untouched, inked) << "the box around the letters keeps the frame";
    EXPECT_EQ(pixel(canvas, 60, 44), blue);

    // A smaller, non-bold font must measure narrower, which shows that both setters reach the
    // selected font.
    canvas.set_font_size(9);
    canvas.set_font_bold(false);
    EXPECT_LT(canvas.text_width(text), w) << "size and weight reach the font";
}

// A font of so many points is twice as many pixels at 200 %: the canvas makes it for the DPI
// it is given, and goes back to the one made before.
TEST_F(GdiCanvasPixels, FontsAreMadeForTheDpiGiven) {
    canvas.set_dpi(96);
    canvas.set_font_face("微软雅黑");
    canvas.set_font_size(9);
    const std::string text = "WWWW测试测试";
    const int at_96 = canvas.text_width(text);
    ASSERT_GT(at_96, 20);
    canvas.set_dpi(192);
    const int at_192 = canvas.text_width(text);
    // Doubling the DPI should double the width, allowing 4 pixels for rounded glyph advances.
    // Going back to 96 must give exactly the first width.
    EXPECT_GE(at_192, at_96 * 2 - 4);
    EXPECT_LE(at_192, at_96 * 2 + 4);
    canvas.set_dpi(96);
    EXPECT_EQ(canvas.text_width(text), at_96);
}

TEST_F(GdiCanvasPixels, AnAlphaPngIsBlendedOverTheFrame) {
    // Red at alpha 128 everywhere. Then pixel 0 is made opaque red and pixel 1 fully transparent.
    image::Pixels icon = solid(4, 4, image::make_argb(255, 0, 0, 128));
    icon.argb[0] = image::make_argb(255, 0, 0, 255);
    icon.argb[1] = image::make_argb(255, 0, 0, 0);
    auto picture = loader.load_image(image::encode_png(icon));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 4);
    fill(blue);
    canvas.draw_image(*picture, 10, 10, 4, 4, false);
    EXPECT_EQ(pixel(canvas, 10, 10), red);
    EXPECT_EQ(pixel(canvas, 11, 10), blue) << "fully transparent";
    // Red at alpha 128 over blue leaves red 0x80 and blue 0x7F, which is 0x7F0080 as a COLORREF.
    Color half = pixel(canvas, 12, 12);
    EXPECT_TRUE(close_to(half, 0x7F0080, 3)) << std::hex << half;

    // Drawn at (20,20) with size 16, the picture covers columns 20 through 35, so 19 and 36 lie
    // just outside. Point (30,30) maps into a half-transparent source pixel.
    canvas.draw_image(*picture, 20, 20, 16, 16, false); // stretched
    EXPECT_TRUE(close_to(pixel(canvas, 30, 30), 0x7F0080, 3)) << std::hex << pixel(canvas, 30, 30);
    EXPECT_EQ(pixel(canvas, 19, 30), blue);
    EXPECT_EQ(pixel(canvas, 36, 30), blue) << "nothing beyond the stretched size";
}

TEST_F(GdiCanvasPixels, AnOpaquePictureIsStretchedOverTheFrame) {
    // left half red, right half green; the halftone filter may soften the seam only
    image::Pixels p = solid(16, 16, image::make_argb(255, 0, 0));
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x)
            p.argb[y * 16 + x] = image::make_argb(0, 255, 0);
    auto picture = loader.load_image(image::encode_bmp24(p));
    ASSERT_NE(picture, nullptr);
    // Scaled to 40 wide, the seam falls near column 20. Columns 6 and 34 lie well inside each
    // half, away from any filtering blend.
    canvas.draw_image(*picture, 0, 0, 40, 40, false); // larger
    EXPECT_TRUE(close_to(pixel(canvas, 6, 20), red, 8)) << std::hex << pixel(canvas, 6, 20);
    EXPECT_TRUE(close_to(pixel(canvas, 34, 20), green, 8)) << std::hex << pixel(canvas, 34, 20);
    EXPECT_EQ(pixel(canvas, 50, 8), white);
    // At 8 wide from x = 44, the seam falls near 48 and the picture ends before 52, so 45 and 50
    // sit in the halves and 53 lies outside.
    canvas.draw_image(*picture, 44, 0, 8, 8, false); // smaller
    EXPECT_TRUE(close_to(pixel(canvas, 45, 4), red, 8)) << std::hex << pixel(canvas, 45, 4);
    EXPECT_TRUE(close_to(pixel(canvas, 50, 4), green, 8)) << std::hex << pixel(canvas, 50, 4);
    EXPECT_EQ(pixel(canvas, 53, 4), white);
}

TEST_F(GdiCanvasPixels, WhiteTransparentDrawingLeavesTheFrameWhereThePictureWasWhite) {
    // Left half white, right half black. With the flag set, white source pixels leave the green
    // frame and black ones are drawn, both at natural size and when stretched four times. At x =
    // 20 and x = 44 the stretched copy samples source columns 1 and 7.
    image::Pixels p = solid(8, 8, image::make_argb(255, 255, 255));
    for (int y = 0; y < 8; ++y)
        for (int x = 4; x < 8; ++x)
            p.argb[y * 8 + x] = image::make_argb(0, 0, 0);
    auto picture = loader.load_image(image::encode_bmp24(p));
    ASSERT_NE(picture, nullptr);
    fill(green);
    canvas.draw_image(*picture, 0, 0, 8, 8, true);
    canvas.draw_image(*picture, 16, 0, 32, 32, true);
    EXPECT_EQ(pixel(canvas, 1, 1), green);
    EXPECT_EQ(pixel(canvas, 6, 6), 0u);
    EXPECT_EQ(pixel(canvas, 20, 10), green);
    EXPECT_EQ(pixel(canvas, 44, 10), 0u);

    canvas.draw_image(*picture, 0, 0, 8, 8, false);
    EXPECT_EQ(pixel(canvas, 1, 1), white) << "without the flag white is drawn";
}

TEST_F(GdiCanvasPixels, ALargeIconKeepsItsSizeAndDrawsTheSameFromItsReducedCopy) {
    // Left half opaque red, right half blue at alpha 128. Over the green frame the right half
    // gives about half blue and half green, 0x7F7F00 within 3. Drawn at 64 by 40, the picture is a
    // quarter of its width and a fifth of its height, yet width and height still report 256 by
    // 200.
    image::Pixels p = solid(256, 200, image::make_argb(255, 0, 0, 255));
    for (int y = 0; y < 200; ++y)
        for (int x = 128; x < 256; ++x)
            p.argb[y * 256 + x] = image::make_argb(0, 0, 255, 128);
    auto picture = loader.load_image(image::encode_png(p));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 256);
    EXPECT_EQ(picture->height(), 200);
    fill(green);
    canvas.draw_image(*picture, 0, 0, 64, 40, false);
    EXPECT_EQ(pixel(canvas, 10, 20), red);
    EXPECT_TRUE(close_to(pixel(canvas, 50, 20), 0x7F7F00, 3)) << std::hex << pixel(canvas, 50, 20);
    EXPECT_EQ(pixel(canvas, 10, 41), green);
}

// copy_to resizes the 8 by 8 target to the source's 64 by 48, copies every pixel, and fires the
// target's change callback exactly once.
TEST_F(GdiCanvasPixels, CopyTakesTheWholeFrameAndTheSize) {
    fill(yellow);
    canvas.set_pen_width(0);
    canvas.set_pen_color(red);
    canvas.set_brush_color(red);
    canvas.rectangle(10, 10, 20, 20);
    GdiCanvas target;
    target.resize(8, 8);
    int changes = 0;
    target.set_on_changed([&] { ++changes; });
    canvas.copy_to(target);
    EXPECT_EQ(target.width(), 64);
    EXPECT_EQ(target.height(), 48);
    EXPECT_EQ(pixel(target, 15, 15), red);
    EXPECT_EQ(pixel(target, 40, 40), yellow);
    EXPECT_EQ(changes, 1);
}

// The low 24 bits of a snapshot's pixel, 0x00RRGGBB.
std::uint32_t rgb(const image::Pixels& pixels, int x, int y) {
    return pixels.at(x, y) & 0xFFFFFF;
}

// A pattern whose every pixel differs from its neighbours in all three colours, so that a
// pixel out of place or a bit lost shows.
image::Pixels pattern(int w, int h) {
    // Red rises by 4 per column and green by 5 per row, while blue mixes both modulo 256. Red
    // peaks at 253 for column 63 and green at 237 for row 47, so no channel overflows a byte.
    image::Pixels p = solid(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.argb[y * w + x] = image::make_argb(x * 4 + 1, y * 5 + 2, (x * 7 + y * 3) & 0xFF);
    return p;
}

TEST_F(GdiCanvasPixels, SnapshotHoldsWhatWasDrawnTopRowFirst) {
    fill(yellow);
    canvas.set_pen_width(0);
    canvas.set_pen_color(red);
    canvas.set_brush_color(red);
    canvas.rectangle(10, 2, 20, 6); // near the top: a bottom-up copy would show it near the bottom
    image::Pixels shot = solid(100, 100, 0x123456); // larger storage than needed is reused
    canvas.snapshot(shot);
    // The snapshot replaces the given storage's 100 by 100 contents with the canvas size, leaving
    // exactly 3072 entries.
    ASSERT_EQ(shot.width, 64);
    ASSERT_EQ(shot.height, 48);
    ASSERT_EQ(shot.argb.size(), 64u * 48u);
    EXPECT_EQ(rgb(shot, 15, 3), 0xFF0000u) << "red as 0x00RRGGBB";
    EXPECT_EQ(rgb(shot, 15, 44), 0xFFFF00u);
    EXPECT_EQ(rgb(shot, 25, 3), 0xFFFF00u);
    EXPECT_EQ(rgb(shot, 0, 0), 0xFFFF00u);
    EXPECT_EQ(rgb(shot, 63, 47), 0xFFFF00u);

    canvas.rectangle(0, 0, 64, 48); // drawing after the snapshot leaves the snapshot alone
    EXPECT_EQ(rgb(shot, 25, 3), 0xFFFF00u);
}

TEST_F(GdiCanvasPixels, PutPixelsShowsThemAndIgnoresAWrongSize) {
    const image::Pixels shown = pattern(64, 48);
    // An exactly matching 64 by 48 image is put in. Reading it back through a snapshot must return
    // every pixel unchanged, which rules out a row flip or a channel swap.
    canvas.put_pixels(shown);
    image::Pixels shot;
    canvas.snapshot(shot);
    EXPECT_EQ(shot.argb.size(), shown.argb.size());
    int wrong = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            wrong += rgb(shot, x, y) != (shown.at(x, y) & 0xFFFFFF);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(pixel(canvas, 3, 40), image::to_colorref(shown.at(3, 40))) << "the canvas itself shows them";

    canvas.set_pen_width(0);
    canvas.set_pen_color(blue);
    canvas.set_brush_color(blue);
    canvas.rectangle(30, 20, 40, 30);
    EXPECT_EQ(pixel(canvas, 35, 25), blue) << "drawing goes on over the pixels put";

    // Each wrong size is ignored whole: one column narrower, one row taller, a vector a row short
    // of its claimed size, and an empty image. The earlier pixels and the blue square stay, and
    // the width stays 64.
    image::Pixels short_rows = solid(64, 48, image::make_argb(0, 255, 0));
    short_rows.argb.resize(64 * 47);
    const image::Pixels wrong_sizes[] = {solid(63, 48, image::make_argb(0, 255, 0)),
                                         solid(64, 49, image::make_argb(0, 255, 0)),
                                         short_rows,
                                         {}};
    for (const image::Pixels& other : wrong_sizes) {
        SCOPED_TRACE(other.width * 1000 + other.height);
        canvas.put_pixels(other);
        EXPECT_EQ(pixel(canvas, 35, 25), blue);
        EXPECT_EQ(pixel(canvas, 3, 40), image::to_colorref(shown.at(3, 40)));
        EXPECT_EQ(canvas.width(), 64);
    }
}

// The selection frame over a background picture: the pen masks the frame down to its red
// channel, then sets that channel; white and black brushes leave the inside as it was.
TEST_F(GdiCanvasPixels, SelectionFrameIsPureRedOverAnUntouchedInside) {
    const image::Pixels ground = pattern(64, 48);
    canvas.put_pixels(ground);
    canvas.set_pen_width(2);
    canvas.set_pen_color(red);
    // First pass: the red pen ANDs the two-pixel border down to its red channel, and the white
    // brush ANDs the inside with all ones, leaving it as it was.
    canvas.set_draw_mode(DrawMode::mask_pen);
    canvas.set_brush_color(white);
    canvas.rectangle(10, 10, 50, 40);
    // Second pass: ORing red into the border makes it exactly 0xFF0000, and the black brush ORs
    // zeros into the inside.
    canvas.set_draw_mode(DrawMode::merge_pen);
    canvas.set_brush_color(0x000000);
    canvas.rectangle(10, 10, 50, 40);

    image::Pixels shot;
    canvas.snapshot(shot);
    // framed counts pixels that became pure red, and changed_otherwise counts every other change.
    // inside_changed looks only at the area two pixels in from each side.
    int framed = 0, changed_otherwise = 0, inside_changed = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const std::uint32_t now = rgb(shot, x, y), before = ground.at(x, y) & 0xFFFFFF;
            if (now == 0xFF0000u && before != 0xFF0000u)
                ++framed;
            else if (now != before)
                ++changed_otherwise;
            if (x >= 12 && x < 48 && y >= 12 && y < 38) inside_changed += now != before;
        }
    EXPECT_EQ(changed_otherwise, 0) << "every pixel is either pure red or as it was";
    EXPECT_EQ(inside_changed, 0);
    // Each side two pixels thick: the outline of a 40 x 30 rectangle, about 2 x 140 pixels.
    EXPECT_GE(framed, 2 * 2 * (40 + 30) - 8);
    EXPECT_LE(framed, 2 * 2 * (40 + 30) + 16);
    // These are the midpoints of the four sides. The right and bottom sides lie at 49 and 39
    // because the rectangle ends before 50 and 40.
    for (const auto& [x, y] : {std::pair{30, 10}, {30, 39}, {10, 25}, {49, 25}})
        EXPECT_EQ(rgb(shot, x, y), 0xFF0000u) << x << "," << y << " lies on the frame";
}

std::string lying_icon() {
    // Only byte 2, byte 4 and the entry's size and offset are set; every other byte stays zero.
    std::string f(22, '\0');
    f[2] = 1;
    f[4] = 1;
    f[14] = 100; // 100 bytes of image
    f[18] = 22;  // at offset 22: past the end
    return f;
}

// Whatever size a file claims, an icon is kept at the size it is drawn (at most 256) and a
// window picture at what a screen can show; the sizes reported stay the file's own. An icon
// file larger than any icon is refused before it is decoded.
TEST(GdiCanvasImageLoader, KeepsPicturesNoLargerThanTheyAreDrawn) {
    // fit_side is the side the picture is drawn at, and 0 marks a window picture. Kept sizes keep
    // the aspect ratio: 600 by 300 fitted to 48 gives 48 by 24. Likewise, 5000 by 100 held to 4096
    // wide gives 81 high, since 100 times 4096 over 5000 is 81.92, cut down.
    Win32ImageLoader loader;
    struct Case {
        int width, height, fit_side, kept_width, kept_height;
    };
    const Case cases[] = {
        {600, 300, 48, 48, 24},    // an icon file far larger than an icon
        {300, 600, 200, 100, 200}, // drawn at 200 (100 at 200 %): kept at 200
        {300, 600, 400, 128, 256}, // drawn at 400: kept at 256 and stretched from there
        {32, 32, 48, 32, 32},      // smaller than drawn: as it is
        {5000, 100, 0, 4096, 81},  // a window picture wider than any screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        auto picture = loader.load_image(image::encode_png(solid(c.width, c.height, 0xFF204060)), c.fit_side);
        ASSERT_NE(picture, nullptr);
        const auto& kept = static_cast<const Win32Image&>(*picture);
        EXPECT_EQ(kept.width(), c.width);
        EXPECT_EQ(kept.height(), c.height);
        EXPECT_EQ(kept.kept_width(), c.kept_width);
        EXPECT_EQ(kept.kept_height(), c.kept_height);
    }
    // With a fit side the 2049-pixel square is refused, but loaded with no side it counts as a
    // window picture and is accepted.
    const std::string beyond_an_icon = image::encode_png(solid(2049, 2049, 0xFF204060));
    EXPECT_EQ(loader.load_image(beyond_an_icon, 48), nullptr);
    EXPECT_NE(loader.load_image(beyond_an_icon), nullptr) << "as a window picture it fits";
}

// An icon file of the cache's kind, with a 64- and a 256-pixel image of different colours.
std::string icon_of_two_sizes() {
    // A 6-byte header declaring two images, then two 16-byte directory entries, then the two PNGs
    // back to back.
    const std::string images[] = {image::encode_png(solid(64, 64, 0xFFFF0000)),
                                  image::encode_png(solid(256, 256, 0xFF0000FF))};
    std::string file = {0, 0, 1, 0, 2, 0};
    std::size_t offset = 6 + 16 * 2;
    const int sides[] = {64, 0}; // 0 is 256
    for (int k = 0; k < 2; ++k) {
        // Each entry holds its side in bytes 0 and 1, 1 in byte 4 and 32 in byte 6. The PNG's
        // length and its offset in the file follow as little-endian 32-bit values at bytes 8 and
        // 12.
        std::string entry(16, '\0');
        entry[0] = entry[1] = static_cast<char>(sides[k]);
        entry[4] = 1;
        entry[6] = 32;
        for (int b = 0; b < 4; ++b) {
            entry[8 + b] = static_cast<char>(images[k].size() >> (8 * b));
            entry[12 + b] = static_cast<char>(offset >> (8 * b));
        }
        // The first image starts at 38, just past the header and both entries, and each later one
        // starts where the one before ends.
        offset += images[k].size();
        file += entry;
    }
    return file + images[0] + images[1];
}

// At 150 % a 64-pixel icon is drawn 96 pixels wide: it comes from the 256-pixel image, shrunk
// once to 96, not from the 64-pixel one stretched.
TEST(GdiCanvasImageLoader, AnIconComesFromAnImageAtLeastAsLargeAsItIsDrawn) {
    Win32ImageLoader loader;
    // The centre of the kept 96 by 96 DIB is read raw, as 0x00RRGGBB. Blue there shows the
    // 256-pixel image was used; the red 64-pixel one would read 0xFF0000.
    auto picture = loader.load_image(icon_of_two_sizes(), 96);
    ASSERT_NE(picture, nullptr);
    const auto& kept = static_cast<const Win32Image&>(*picture);
    ASSERT_EQ(kept.kept_width(), 96);
    ASSERT_EQ(kept.kept_height(), 96);
    DIBSECTION dib{};
    ASSERT_NE(GetObjectW(kept.bitmap(), sizeof dib, &dib), 0);
    const auto* bits = static_cast<const std::uint32_t*>(dib.dsBm.bmBits);
    EXPECT_EQ(bits[48 * 96 + 48] & 0xFFFFFFu, 0x0000FFu) << "the blue 256-pixel image";
}

TEST(GdiCanvasImageLoader, RefusesWhatIsNoPicture) {
    Win32ImageLoader loader;
    std::string png = image::encode_png(solid(16, 16, 0xFF102030));
    std::string bmp = image::encode_bmp24(solid(16, 16, 0xFF102030));
    std::string huge_bmp = bmp;
    // Bytes 18 to 20 are the low bytes of the BMP header's width field. The claimed width becomes
    // enormous while the data stays 16 by 16.
    huge_bmp[18] = huge_bmp[19] = huge_bmp[20] = '\x7F'; // width far beyond any picture
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"text", "hello, this is no picture at all"},
        {"cut PNG", png.substr(0, png.size() / 2)},
        {"cut BMP", bmp.substr(0, 60)},
        {"absurd BMP", huge_bmp},
        {"lying icon directory", lying_icon()},
    };
    // Each damaged or false input must give nullptr. The intact PNG afterwards must still load at
    // its full 16 by 16.
    for (const auto& [what, bytes] : cases)
        EXPECT_EQ(loader.load_image(bytes), nullptr) << what;
    auto good = loader.load_image(png);
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->width(), 16);
    EXPECT_EQ(good->height(), 16);
}

} // namespace
} // namespace korvane::win32
