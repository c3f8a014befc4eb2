#pragma once
#include "platform/canvas.h"

namespace korvane::win32 {

// Decodes icon and picture files into images the GDI canvases draw.
class Win32ImageLoader : public ImageLoader {
public:
    std::shared_ptr<Image> load_image(std::string_view bytes) override;
};

}  // namespace korvane::win32
