#include "appearance/background.h"

#include "core/image/bmp.h"
#include "core/image/picture.h"
#include "core/image/resample.h"

namespace korvane {

namespace {

// The chosen picture as the background file keeps it: flattened over white (the file has no
// transparency), and reduced to what a window can show, so that loading it later stays
// within the bounds of a window picture.
image::Pixels kept_background(image::Pixels picture) {
    for (std::uint32_t& p : picture.argb) {
        const unsigned a = image::alpha_of(p), rest = 255 - a;
        const std::uint32_t over = image::premultiplied(p);
        p = image::make_argb(image::red_of(over) + rest, image::green_of(over) + rest,
                             image::blue_of(over) + rest);
    }
    const image::Extent kept =
        image::fitted_extent(picture.width, picture.height, max_kept_picture_side, max_kept_picture_pixels);
    if (kept.width == picture.width && kept.height == picture.height) return picture;
    image::Pixels reduced{kept.width, kept.height, {}};
    reduced.argb.resize(static_cast<std::size_t>(kept.width) * kept.height);
    image::resample(picture.argb.data(), picture.width, picture.height, reduced.argb.data(), kept.width,
                    kept.height);
    return reduced;
}

} // namespace

void load_background_image(BackgroundContext& c) {
    c.colors.label_color = 0;
    c.background.on = false;
    if (!c.files.exists(c.path)) return;
    std::optional<std::string> bytes = c.files.read_all(c.path, max_background_file_bytes);
    std::shared_ptr<Image> picture = bytes ? c.images.load_image(*bytes) : nullptr;
    if (!picture || picture->width() <= 0 || picture->height() <= 0) return; // not a picture: none shows
    c.background.picture = std::move(picture);
    ++c.background.generation;
    c.background.on = true;
}

void close_background_image(Background& background) {
    background.on = false;
}

bool make_background_file(BackgroundContext& c, const std::string& chosen) {
    std::optional<std::string> bytes = c.files.read_all(chosen, max_background_file_bytes);
    if (!bytes) return false;
    std::optional<image::Pixels> picture = image::decode_picture(*bytes, c.max_pixels);
    bytes.reset(); // the file's bytes are not needed once decoded
    if (!picture) return false;
    const std::string bmp = image::encode_bmp24(kept_background(std::move(*picture)));
    picture.reset();
    return !bmp.empty() && c.files.write_all(c.path, bmp);
}

} // namespace korvane
