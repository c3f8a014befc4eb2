#pragma once
#include <string>

#include "core/values.h"

namespace korvane {

// The tip that says what lies under the pointer (an item's full name and target, a tab's name
// and item count): the system's tooltip window, shown and hidden only when the launcher says.
class TipWindow {
  public:
    virtual ~TipWindow() = default;
    // Shows the text (lines separated by "\n") just below the point of the drawing surface
    // (surface coordinates), kept on the screen; a tip up already takes the new text and place.
    virtual void show_tip(const std::string& text, const Point& at) = 0;
    virtual void hide_tip() = 0;
    virtual bool tip_visible() const = 0;
};

} // namespace korvane
