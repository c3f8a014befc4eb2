#pragma once
// The pictures of the open category's items come as they are needed: before a frame, those of
// the items in sight; afterwards, in short rounds on the UI thread's timer, the rest, so that
// opening a category of a thousand items shows its first frame at once and scrolling finds
// the pictures made. An item whose picture is still to come is painted with a placeholder.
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

// Decodes the pictures of the items in sight (at most a frame's worth), and arranges for the
// rest.
void decode_pictures_in_sight(WindowContext& w);
// One round: the items in sight first, then the rest in order. Repaints when an item in sight
// got its picture, and arranges the next round while pictures are still to come.
void decode_picture_round(WindowContext& w);

} // namespace korvane
