/*
 * Works out which part of the background picture fills the surface and where to draw the whole
 * picture so that this part fills it, and keeps the mixed result of picture and frame.
 * holds_picture and holds_frame say whether the stored picture and blend can be reused;
 * mix_picture_into_frame expects the frame just drawn in frame and leaves the blend in blended.
 */
#include "window/composite.h"

#include <algorithm>
#include <utility>

#include "core/image/blend.h"

namespace korvane {
namespace {

int truncated(double value) {
    // Casts toward zero, so a negative place such as -49.3 becomes -49.
    return static_cast<int>(value);
}

} // namespace

Crop background_crop(int surface_width, int surface_height, int picture_width, int picture_height) {
    const int W = surface_width, H = surface_height, iw = picture_width, ih = picture_height;
    Crop crop;
    if (W >= H) {
        const float r = static_cast<float>(H) / static_cast<float>(W);
        if (iw >= ih) {
            // Example: surface 800×400, picture 1200×600: r = 0.5, the crop is 600×300 at x =
            // (1200−600)/2 = 300, y = (600−300)/8 = 37.5, cut to 37.
            crop.width = ih;
            crop.height = truncated(ih * static_cast<double>(r));
            crop.x = truncated((iw - crop.width) / 2.0);
            crop.y = truncated((ih - crop.height) / 8.0);
        } else {
            crop.width = iw;
            crop.height = truncated(iw * static_cast<double>(r));
            crop.x = 0;
            crop.y = truncated((ih - crop.height) / 2.0);
        }
    } else {
        const float r = static_cast<float>(W) / static_cast<float>(H);
        if (iw < ih) {
            crop.height = iw;
            crop.width = truncated(iw * static_cast<double>(r));
            crop.x = truncated((iw - crop.width) / 8.0);
            crop.y = truncated((ih - crop.height) / 2.0);
        } else {
            crop.height = ih;
            crop.width = truncated(ih * static_cast<double>(r));
            crop.x = truncated((iw - crop.width) / 2.0);
            crop.y = 0;
        }
    }
    // A picture a few pixels thin leaves a crop without width or height; one pixel of it is
    // stretched over the surface instead of a division by zero.
    crop.width = std::max(crop.width, 1);
    crop.height = std::max(crop.height, 1);
    return crop;
}

Placement background_placement(int surface_width, int surface_height, int picture_width, int picture_height) {
    const Crop crop = background_crop(surface_width, surface_height, picture_width, picture_height);
    // Continuing the example: sx = sy = 800/600 ≈ 1.333, so the picture is drawn 1600×800 at
    // (−400, −49), putting the crop's corner at the surface's.
    const float sx = static_cast<float>(surface_width) / static_cast<float>(crop.width);
    const float sy = static_cast<float>(surface_height) / static_cast<float>(crop.height);
    return {truncated(-crop.x * static_cast<double>(sx)), truncated(-crop.y * static_cast<double>(sy)),
            truncated(picture_width * static_cast<double>(sx)),
            truncated(picture_height * static_cast<double>(sy))};
}

bool holds_picture(const Composite& composite, int picture_generation, Size size) {
    return composite.picture_generation == picture_generation && composite.picture.width == size.width &&
           composite.picture.height == size.height;
}

bool holds_frame(const Composite& composite, const std::vector<long long>& frame_key) {
    // An empty blend means nothing was mixed yet, whatever the key.
    return !composite.blended.argb.empty() && composite.frame_key == frame_key;
}

void mix_picture_into_frame(Composite& composite, std::vector<long long> frame_key) {
    image::Pixels& frame = composite.frame;
    const std::size_t count = frame.argb.size();
    // Only a picture of the frame's exact pixel count is mixed; otherwise the frame passes on
    // unmixed.
    if (composite.picture.argb.size() == count)
        image::blend_pixels(composite.picture.argb.data(), frame.argb.data(), frame.argb.data(), count);
    std::swap(composite.frame, composite.blended); // the old pixels are the next snapshot's storage
    composite.frame_key = std::move(frame_key);
}

} // namespace korvane
