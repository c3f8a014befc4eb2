#pragma once
// The pictures of the open category's items come as they are needed: before a frame, those of
// the items in sight; afterwards, in short rounds on the UI thread's timer, those of the items
// a few screens before and after them, so that opening a category of a thousand items shows
// its first frame at once and scrolling finds the pictures made. Items farther away give their
// pictures back, so the memory they take does not grow with the category. An item whose
// picture is still to come is painted with a placeholder.
#include <cstddef>

#include "window/window_room.h"

namespace korvane {

// How many pictures a frame decodes before it shows (the rest in sight show placeholders), and
// how many a round decodes between two looks at the message queue.
inline constexpr std::size_t pictures_before_a_frame = 8; // the cells the window shows at first
// A frame after a key of the typing search shows at once: a few pictures, then rounds.
inline constexpr std::size_t pictures_before_a_search_frame = 2;
inline constexpr std::size_t pictures_per_round = 6;
inline constexpr unsigned picture_round_delay_ms = 1;
// Pictures are made for this many screens of items on either side of the items in sight, and
// kept up to one screen beyond that.
inline constexpr std::size_t screens_of_pictures_made = 2;

// Decodes the pictures of the items in sight (at most a frame's worth), lets the pictures of
// items far from sight go, and arranges for the rest.
void decode_pictures_in_sight(WindowContext& w);
// One round: the items in sight first, then those after them, then those before them.
// Repaints when an item in sight got its picture, and arranges the next round while pictures
// near sight are still to come.
void decode_picture_round(WindowContext& w);

} // namespace korvane
