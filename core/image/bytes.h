#pragma once
// Numbers stored in file headers (pictures, icons, sounds), read from their bytes and
// written. Callers check the offsets against the buffer before reading.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvane::image {

// Little-endian, as in icon and bitmap headers.
inline std::uint32_t u16_at(std::string_view bytes, std::size_t offset) {
    return static_cast<std::uint8_t>(bytes[offset]) | static_cast<std::uint8_t>(bytes[offset + 1]) << 8;
}

inline std::uint32_t u32_at(std::string_view bytes, std::size_t offset) {
    return u16_at(bytes, offset) | u16_at(bytes, offset + 2) << 16;
}

inline std::int64_t s32_at(std::string_view bytes, std::size_t offset) {
    return static_cast<std::int32_t>(u32_at(bytes, offset));
}

// Writes into bytes the caller has sized.
inline void put_u16(std::string& out, std::size_t offset, std::uint32_t value) {
    out[offset] = static_cast<char>(value & 0xFF);
    out[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

inline void put_u32(std::string& out, std::size_t offset, std::uint32_t value) {
    put_u16(out, offset, value & 0xFFFF);
    put_u16(out, offset + 2, value >> 16);
}

// Appended at the end, little-endian.
inline void append_u16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

inline void append_u32(std::string& out, std::uint32_t value) {
    append_u16(out, value & 0xFFFF);
    append_u16(out, value >> 16);
}

// Big-endian, as in PNG chunks.
inline std::uint32_t u32_big_endian_at(std::string_view bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<std::uint8_t>(bytes[offset + i]);
    return value;
}

} // namespace korvane::image
