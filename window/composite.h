#pragma once
// The background picture behind the frame: the part of the picture that is shown, scaled to
// the surface and mixed into the frame's colours. Mixing is the costly step, so the result is
// kept and drawn again until the frame beneath it or the picture changes.
#include <vector>

#include "core/image/pixels.h"
#include "core/values.h"

namespace korvane {

// The part of a picture that fills the surface: its left and top, width and height, in the
// picture's pixels, in the surface's proportions. A landscape picture on a landscape surface
// is cut from near its top, a portrait one on a portrait surface from near its left; across
// orientations the crop takes the picture's full short side, centred. A square surface or a
// square picture counts as landscape (for a square surface the crop is the same either way).
struct Crop {
    int x = 0, y = 0, width = 1, height = 1;
};
Crop background_crop(int surface_width, int surface_height, int picture_width, int picture_height);

// Where the whole picture is drawn, stretched, so that the crop fills a surface of that size.
struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
};
Placement background_placement(int surface_width, int surface_height, int picture_width, int picture_height);

// The composite and what it was made from.
struct Composite {
    std::vector<long long> frame_key; // the size, colours and tabs of the frame beneath
    int picture_generation = -1;      // the background picture it shows
    image::Pixels picture;            // the picture's crop at the surface's size
    image::Pixels frame;              // the frame beneath, as drawn
    image::Pixels blended;            // what is painted: the picture over the frame
};

// Whether the composite holds the picture of that generation scaled to that size.
bool holds_picture(const Composite& composite, int picture_generation, Size size);
// Whether the composite was mixed over a frame drawn from that key (and is there to draw).
bool holds_frame(const Composite& composite, const std::vector<long long>& frame_key);
// The frame just drawn (in `frame`) with the picture mixed into it becomes what is drawn
// (`blended`), remembered as made over a frame of that key.
void mix_picture_into_frame(Composite& composite, std::vector<long long> frame_key);

} // namespace korvane
