#include "platform/win32/win32_images.h"

namespace korvane::win32 {

std::shared_ptr<Image> Win32ImageLoader::load_image(std::string_view) { return nullptr; }

}  // namespace korvane::win32
