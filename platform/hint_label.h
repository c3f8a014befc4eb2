#pragma once
#include <string>

#include "core/values.h"

namespace korvane {

// The label "标签1", used as the swap hint that follows the pointer.
class HintLabel {
  public:
    virtual ~HintLabel() = default;
    virtual void show_hint(const std::string& text, const Rect& r) = 0; // window coordinates, pixels
    virtual void hide_hint() = 0;
    virtual bool hint_visible() const = 0;
    virtual int hint_design_height() const = 0; // 13, at 96 DPI
};

} // namespace korvane
