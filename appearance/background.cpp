#include "appearance/background.h"

#include "core/image/bmp.h"
#include "core/image/picture.h"

namespace korvane {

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
    std::optional<image::Pixels> picture = image::decode_picture(*bytes);
    bytes.reset(); // the file's bytes are not needed once decoded
    if (!picture) return false;
    if (static_cast<std::int64_t>(picture->width) * picture->height > c.max_pixels) return false;
    const std::string bmp = image::encode_bmp24(*picture);
    picture.reset();
    return !bmp.empty() && c.files.write_all(c.path, bmp);
}

} // namespace korvane
