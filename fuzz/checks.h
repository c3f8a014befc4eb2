#pragma once
// What the fuzz targets share: a check that stops the run with a message (libFuzzer takes the
// abort for a crash and keeps the input that caused it), the input as bytes, and the checks
// that every decoded picture must pass.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/image/pixels.h"

#define FUZZ_CHECK(condition)                                                                                \
    ((condition) ? static_cast<void>(0) : korvane::fuzz::check_failed(#condition, __FILE__, __LINE__))

namespace korvane::fuzz {

[[noreturn]] inline void check_failed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

inline std::string_view bytes_of(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Within the decoders' limits and holding every pixel.
inline void check_picture(const image::Pixels& picture) {
    FUZZ_CHECK(image::dimensions_acceptable(picture.width, picture.height));
    FUZZ_CHECK(picture.argb.size() == static_cast<std::size_t>(picture.width) * picture.height);
}

// Text whose every lead byte has a GBK trail byte after it, as the launcher's own texts have.
inline bool well_formed_gbk(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x81 || byte == 0xFF) continue;
        if (i + 1 >= text.size()) return false;
        const auto trail = static_cast<unsigned char>(text[++i]);
        if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return false;
    }
    return true;
}

} // namespace korvane::fuzz
