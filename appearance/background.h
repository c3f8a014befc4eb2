#pragma once
// The background picture: the file "Korvane底图.bmp" beside the program, made from a picture
// the user chose, loaded at start and by "载入背景图", switched off by "关闭背景图". The
// window paints it behind the items while it is on.
#include <cstdint>
#include <memory>
#include <string>

#include "appearance/color_scheme.h"
#include "platform/canvas.h"
#include "platform/files.h"

namespace korvane {

inline constexpr const char* background_file_name = "Korvane底图.bmp";
inline constexpr const char* background_chooser_title = "设置程序背景图";
inline constexpr const char* background_chooser_filter = "图片文件(*.bmp;*.jpg;*.png)|*.bmp;*.jpg;*.png";
inline constexpr const char* background_failed_text = "设置背景图失败！";

// A chosen picture beyond this many pixels is refused as a background (40 million pixels
// decode in 160 MB; a 7680 x 5120 photograph still fits). The file made from it is reduced to
// what a window can show (see max_kept_picture_side in platform/canvas.h), and that is what
// is held while the program runs. A picture file read is at most this many bytes.
inline constexpr std::int64_t max_background_pixels = 40'000'000;
inline constexpr std::uint64_t max_background_file_bytes = 512ull << 20;

struct Background {
    bool on = false;
    std::shared_ptr<Image> picture; // kept while switched off, so "载入背景图" is cheap
    int generation = 0;             // counts the pictures loaded: a new one is composed afresh
};

struct BackgroundContext {
    Background& background;
    ColorScheme& colors;
    Files& files;
    ImageLoader& images;
    std::string path; // the program folder + "\Korvane底图.bmp"
    std::int64_t max_pixels = max_background_pixels;
};

// The labels turn black; the picture is switched on when its file exists and holds a picture.
// Nothing is repainted.
void load_background_image(BackgroundContext& c);
// Switched off until loaded again; the picture stays in memory and the file on disk.
void close_background_image(Background& background);
// Makes the background file from the picture at `chosen` (BMP, PNG or JPEG, whatever its
// name says), reduced to fit max_kept_picture_side and max_kept_picture_pixels, replacing
// the old file only when the new one is complete. False when the file
// is not such a picture, is larger than the limits above, or cannot be written: the old file
// stays as it was.
[[nodiscard]] bool make_background_file(BackgroundContext& c, const std::string& chosen);

} // namespace korvane
