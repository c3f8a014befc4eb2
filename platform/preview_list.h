#pragma once
#include <string>
#include <vector>

#include "core/values.h"

namespace korvane {

// The folder preview list "列表框1".
class PreviewList {
  public:
    virtual ~PreviewList() = default;
    // Fills the list with the entries, shows it at r (window coordinates) and gives it the
    // focus; hides it again.
    virtual void show_preview_list(const std::vector<std::string>& entries, const Rect& r) = 0;
    virtual void hide_preview_list() = 0;
    virtual bool preview_list_visible() const = 0;
    virtual Rect preview_list_bounds() const = 0; // window coordinates
};

} // namespace korvane
