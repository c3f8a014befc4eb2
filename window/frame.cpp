/*
 * Readies a frame before drawing it: the typing search is refreshed and the pictures of items in
 * sight are decoded, then the launcher is drawn.
 */
#include "window/frame.h"

#include "window/item_pictures.h"
#include "window/painting.h"

namespace korvane {

void prepare_frame(WindowContext& w) {
    if (w.gate.loading) return;
    if (searching(w.search)) w.search_ops.refresh();
    if (w.painter.back_canvas) decode_pictures_in_sight(w);
}

// The frame is made ready first, so the drawing sees the refreshed search results and the newly
// decoded pictures.
void paint_launcher(WindowContext& w, int selected) {
    prepare_frame(w);
    draw_launcher(w, selected);
}

} // namespace korvane
