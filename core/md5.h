#pragma once
// MD5 message digest (RFC 1321). The icon cache names its files by the MD5 of the icon's
// bytes, so the digest must match every other MD5 implementation bit for bit.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvane {

// The 16 digest bytes of the given bytes.
std::array<std::uint8_t, 16> md5_digest(std::string_view bytes);

// The digest as 32 lower-case hex digits.
std::string md5_hex(std::string_view bytes);

} // namespace korvane
