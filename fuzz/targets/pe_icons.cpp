// Icon groups out of program files: read_pe_icon_group on any bytes, at the position the first
// byte gives. It reads nothing outside the file, and a group it finds is an icon file whose
// every image lies inside it; what it cannot read comes back empty.
#include "core/image/pe_icons.h"
#include "core/image/ico.h"
#include "fuzz/checks.h"

using namespace korvane;

namespace {

// Pieces of the input, checked against its end before they are copied.
class CheckedSource : public image::ByteSource {
  public:
    explicit CheckedSource(std::string_view bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    bool read(std::uint64_t offset, std::size_t size, std::string& out) override {
        FUZZ_CHECK(offset <= bytes_.size() && size <= bytes_.size() - offset);
        out.assign(bytes_.substr(static_cast<std::size_t>(offset), size));
        return true;
    }

  private:
    std::string_view bytes_;
};

std::uint32_t u32(std::string_view b, std::size_t at) {
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
           static_cast<std::uint8_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int position = data[0] % 8;
    CheckedSource source(fuzz::bytes_of(data + 1, size - 1));
    const image::PeIconGroup group = image::read_pe_icon_group(source, position);
    if (group.status != image::PeIconGroup::Status::found || group.icon_file.empty()) {
        FUZZ_CHECK(group.icon_file.empty());
        return 0;
    }
    const std::string& icon = group.icon_file;
    FUZZ_CHECK(icon.size() <= image::largest_icon_group_file);
    FUZZ_CHECK(image::looks_like_icon_file(icon));
    const std::size_t count = static_cast<std::uint8_t>(icon[4]) | static_cast<std::uint8_t>(icon[5]) << 8;
    FUZZ_CHECK(icon.size() >= 6 + 16 * count);
    std::uint64_t next = 6 + 16 * count;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t entry = 6 + 16 * k;
        FUZZ_CHECK(u32(icon, entry + 8) > 0);
        FUZZ_CHECK(u32(icon, entry + 12) == next);
        next += u32(icon, entry + 8);
    }
    FUZZ_CHECK(next == icon.size());
    return 0;
}
