#pragma once
// Icon groups read straight out of a program's or library's own bytes (the PE resource
// section), as the system's resource functions would hand them out of the file loaded as
// data: the group's directory (RT_GROUP_ICON) and the images it lists (RT_ICON), put
// together as a standard icon file.
//
// Everything is read through a ByteSource in small pieces, so a large program costs only the
// few pieces its resource directory needs. Every offset and size is checked against the
// file. Whatever the reader cannot be sure the system would read the same way (no PE file,
// a section table or resource directory it does not trust, several languages of one
// resource, resources that live in a separate language file) is given back as `unreadable`,
// and the caller asks the system instead.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvane::image {

// Pieces of a file by offset.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t size() const = 0;
    // Reads size bytes at offset into out; false (out unspecified) when they are not all there.
    virtual bool read(std::uint64_t offset, std::size_t size, std::string& out) = 0;
};

// A file already in memory.
class BytesSource : public ByteSource {
  public:
    explicit BytesSource(std::string_view bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    bool read(std::uint64_t offset, std::size_t size, std::string& out) override;

  private:
    std::string_view bytes_;
};

struct PeIconGroup {
    enum class Status {
        found,         // icon_file holds the group (empty when it lists no image that is there)
        no_such_group, // the file has fewer groups than the position asks for
        unreadable,    // ask the system
    };
    Status status = Status::unreadable;
    std::string icon_file;
};

// No icon group of a real program comes near this; a larger one gives no icon file.
constexpr std::uint64_t largest_icon_group_file = 32u << 20;

// The position-th icon group (counted from 1, in the order of the resource directory: named
// groups first, then numbered ones) as an icon file: a 6-byte header, one 16-byte entry per
// image (width, height, colour count, 0, planes, bits per pixel from the group; the size of
// the image resource; its offset), then the images, in the group's order. An image whose
// resource is missing or empty is left out.
PeIconGroup read_pe_icon_group(ByteSource& file, int position);

} // namespace korvane::image
