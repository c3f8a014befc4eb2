#include "core/image/pe_icons.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/image/bytes.h"

namespace korvane::image {

namespace {

using Status = PeIconGroup::Status;

constexpr std::size_t dos_header_size = 64;
constexpr std::size_t new_header_at = 0x3C;  // where the DOS header keeps the PE header's offset
constexpr std::size_t file_header_size = 24; // "PE\0\0" and the COFF header
constexpr std::size_t section_header_size = 40;
constexpr std::size_t most_sections = 96; // the system loads no image with more
constexpr std::size_t largest_optional_header = 4096;
constexpr std::uint32_t pe32_magic = 0x10B, pe32_plus_magic = 0x20B;
constexpr std::uint32_t resource_directory_index = 2;
constexpr std::size_t resource_directory_size = 16;
constexpr std::size_t resource_entry_size = 8;
constexpr std::size_t resource_data_entry_size = 16;
constexpr std::uint32_t high_bit = 0x80000000u;
constexpr std::uint32_t rt_icon = 3, rt_group_icon = 14;
// The system rounds a section's file offset down to this before mapping it; a section that
// is not on such a boundary would map other bytes than it names.
constexpr std::uint32_t sector = 512;

constexpr std::size_t icon_header_size = 6;
constexpr std::size_t icon_entry_size = 16;
constexpr std::size_t group_entry_size = 14;

struct Section {
    std::uint32_t virtual_address = 0;
    std::uint32_t mapped_size = 0; // the bytes of the file the section maps
    std::uint32_t file_offset = 0;
};

struct Entry {
    bool named = false;
    std::uint32_t id_or_name = 0; // an id, or the offset of the name from the directory's root
    bool directory = false;
    std::uint32_t offset = 0; // from the root
};

// Reading stops at the first thing the reader does not trust: that is unreadable, not absent.
struct Untrusted {};

class Reader {
  public:
    explicit Reader(ByteSource& file) : file_(file) {}

    PeIconGroup group(int position) {
        PeIconGroup result;
        try {
            result = read_group(std::max(position, 1));
        } catch (const Untrusted&) {
            result = {};
        }
        return result;
    }

  private:
    // The bytes come out of pieces of at least chunk_size read once: the headers and the
    // resource directory of a program usually take one piece each.
    std::string read(std::uint64_t offset, std::size_t size) {
        if (offset > file_.size() || size > file_.size() - offset) throw Untrusted{};
        for (const Chunk& c : chunks_)
            if (offset >= c.offset && offset + size <= c.offset + c.bytes.size())
                return c.bytes.substr(static_cast<std::size_t>(offset - c.offset), size);
        if (size >= chunk_size || chunks_.size() >= most_chunks) return read_piece(offset, size);
        const std::size_t piece =
            static_cast<std::size_t>(std::min<std::uint64_t>(chunk_size, file_.size() - offset));
        chunks_.push_back({offset, read_piece(offset, piece)});
        return chunks_.back().bytes.substr(0, size);
    }

    std::string read_piece(std::uint64_t offset, std::size_t size) {
        std::string out;
        if (!file_.read(offset, size, out) || out.size() != size) throw Untrusted{};
        return out;
    }

    void read_headers() {
        const std::string dos = read(0, dos_header_size);
        if (dos.compare(0, 2, "MZ") != 0) throw Untrusted{};
        const std::uint64_t pe_at = u32_at(dos, new_header_at);
        const std::string header = read(pe_at, file_header_size);
        if (header.compare(0, 4, std::string("PE\0\0", 4)) != 0) throw Untrusted{};
        const std::size_t section_count = u16_at(header, 6);
        const std::size_t optional_size = u16_at(header, 20);
        if (section_count > most_sections || optional_size > largest_optional_header) throw Untrusted{};

        const std::string optional = read(pe_at + file_header_size, optional_size);
        if (optional.size() < 2) throw Untrusted{};
        const std::uint32_t magic = u16_at(optional, 0);
        std::size_t count_at = 0;
        if (magic == pe32_magic)
            count_at = 92;
        else if (magic == pe32_plus_magic)
            count_at = 108;
        else
            throw Untrusted{};
        const std::size_t directories_at = count_at + 4;
        const std::size_t resource_at = directories_at + 8 * resource_directory_index;
        if (optional.size() >= count_at + 4 && u32_at(optional, count_at) > resource_directory_index &&
            optional.size() >= resource_at + 8) {
            resource_root_ = u32_at(optional, resource_at);
            resource_size_ = u32_at(optional, resource_at + 4);
        }

        const std::string table =
            read(pe_at + file_header_size + optional_size, section_count * section_header_size);
        for (std::size_t k = 0; k < section_count; ++k) {
            const std::size_t at = k * section_header_size;
            const std::uint32_t virtual_size = u32_at(table, at + 8);
            const std::uint32_t raw_size = u32_at(table, at + 16);
            Section s;
            s.virtual_address = u32_at(table, at + 12);
            s.file_offset = u32_at(table, at + 20);
            s.mapped_size = virtual_size == 0 ? raw_size : std::min(virtual_size, raw_size);
            if (raw_size != 0 && std::uint64_t{s.file_offset} + raw_size > file_.size()) throw Untrusted{};
            if (s.file_offset % sector != 0 && s.file_offset != s.virtual_address) s.mapped_size = 0;
            sections_.push_back(s);
        }
    }

    // The file offset of size bytes at an address of the loaded image; they must lie in the
    // file bytes of exactly one section.
    std::uint64_t locate(std::uint64_t address, std::uint64_t size) const {
        const Section* found = nullptr;
        for (const Section& s : sections_) {
            if (address < s.virtual_address ||
                address + size > std::uint64_t{s.virtual_address} + s.mapped_size)
                continue;
            if (found) throw Untrusted{};
            found = &s;
        }
        if (!found) throw Untrusted{};
        return found->file_offset + (address - found->virtual_address);
    }

    std::string read_at_address(std::uint64_t address, std::size_t size) {
        return read(locate(address, size), size);
    }

    // The entries of the directory at offset from the resource root, checked as the system's
    // look-ups need them: names first, then ids, each kind in ascending order (the system
    // searches them by halves).
    std::vector<Entry> directory(std::uint32_t offset) {
        const std::string header =
            read_at_address(std::uint64_t{resource_root_} + offset, resource_directory_size);
        const std::size_t named = u16_at(header, 12), ids = u16_at(header, 14);
        const std::string table =
            read_at_address(std::uint64_t{resource_root_} + offset + resource_directory_size,
                            (named + ids) * resource_entry_size);
        std::vector<Entry> entries;
        entries.reserve(named + ids);
        for (std::size_t k = 0; k < named + ids; ++k) {
            const std::uint32_t name = u32_at(table, k * resource_entry_size);
            const std::uint32_t target = u32_at(table, k * resource_entry_size + 4);
            Entry e;
            e.named = (name & high_bit) != 0;
            e.id_or_name = name & ~high_bit;
            e.directory = (target & high_bit) != 0;
            e.offset = target & ~high_bit;
            if (e.named != (k < named)) throw Untrusted{};
            if (!e.named && e.id_or_name > 0xFFFF) throw Untrusted{};
            if (!e.named && k > named && entries.back().id_or_name >= e.id_or_name) throw Untrusted{};
            entries.push_back(e);
        }
        return entries;
    }

    std::u16string name_of(const Entry& entry) {
        const std::uint64_t at = std::uint64_t{resource_root_} + entry.id_or_name;
        const std::size_t length = u16_at(read_at_address(at, 2), 0);
        const std::string bytes = read_at_address(at + 2, 2 * length);
        std::u16string name;
        for (std::size_t i = 0; i < length; ++i)
            name.push_back(static_cast<char16_t>(u16_at(bytes, 2 * i)));
        return name;
    }

    // Named entries the reader can be sure the system finds by their names: capital letters
    // and digits only (every way of comparing names agrees on them), in ascending order.
    void check_names(const std::vector<Entry>& entries) {
        std::u16string previous;
        bool first = true;
        for (const Entry& e : entries) {
            if (!e.named) break;
            const std::u16string name = name_of(e);
            if (name.empty()) throw Untrusted{};
            for (char16_t c : name)
                if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))) throw Untrusted{};
            if (!first && !(previous < name)) throw Untrusted{};
            previous = name;
            first = false;
        }
    }

    // The bytes of a resource whose name entry is given: its only language's data. Nothing when
    // the data is empty (the system hands out no bytes then).
    std::optional<std::string> resource(const Entry& entry, std::uint64_t size_limit) {
        if (!entry.directory) throw Untrusted{};
        const std::vector<Entry> languages = directory(entry.offset);
        if (languages.size() != 1 || languages[0].directory) throw Untrusted{};
        const std::string data_entry =
            read_at_address(std::uint64_t{resource_root_} + languages[0].offset, resource_data_entry_size);
        const std::uint32_t address = u32_at(data_entry, 0), size = u32_at(data_entry, 4);
        if (size == 0) return std::nullopt;
        if (size > size_limit) throw Untrusted{};
        return read_at_address(address, size);
    }

    // The size of a resource without reading it (0 for an empty one).
    std::uint32_t resource_size(const Entry& entry) {
        if (!entry.directory) throw Untrusted{};
        const std::vector<Entry> languages = directory(entry.offset);
        if (languages.size() != 1 || languages[0].directory) throw Untrusted{};
        const std::string data_entry =
            read_at_address(std::uint64_t{resource_root_} + languages[0].offset, resource_data_entry_size);
        return u32_at(data_entry, 4);
    }

    PeIconGroup read_group(int position) {
        read_headers();
        if (resource_root_ == 0 || resource_size_ == 0) return {Status::no_such_group, {}};
        const std::vector<Entry> types = directory(0);
        const Entry* groups = nullptr;
        const Entry* icons = nullptr;
        for (const Entry& type : types) {
            // Resources kept in a separate language file join the file's own: not read here.
            if (type.named && name_of(type) == u"MUI") throw Untrusted{};
            if (!type.named && type.id_or_name == rt_group_icon) groups = &type;
            if (!type.named && type.id_or_name == rt_icon) icons = &type;
        }
        if (!groups) return {Status::no_such_group, {}};
        if (!groups->directory) throw Untrusted{};
        const std::vector<Entry> names = directory(groups->offset);
        if (static_cast<std::size_t>(position) > names.size()) return {Status::no_such_group, {}};
        const Entry& chosen = names[static_cast<std::size_t>(position) - 1];
        if (chosen.named) check_names(names);

        PeIconGroup result;
        result.status = Status::found;
        const std::optional<std::string> group =
            resource(chosen, icon_header_size + group_entry_size * 0xFFFF);
        if (!group || group->size() < icon_header_size || u16_at(*group, 2) != 1) return result;
        const std::size_t count = u16_at(*group, 4);
        if (icon_header_size + group_entry_size * count > group->size()) return result;

        std::vector<Entry> images;
        if (icons) {
            if (!icons->directory) throw Untrusted{};
            images = directory(icons->offset);
        }
        const auto first_id =
            std::find_if(images.begin(), images.end(), [](const Entry& e) { return !e.named; });
        // The images the group lists that are there, and their sizes, before any is read.
        struct Listed {
            std::size_t entry_at;
            const Entry* image;
            std::uint32_t size;
        };
        std::vector<Listed> listed;
        std::uint64_t total = icon_header_size;
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t at = icon_header_size + group_entry_size * k;
            const std::uint32_t id = u16_at(*group, at + 12);
            // The numbered entries stand in ascending order after the named ones.
            const auto found = std::lower_bound(
                first_id, images.end(), id, [](const Entry& e, std::uint32_t v) { return e.id_or_name < v; });
            if (found == images.end() || found->id_or_name != id) continue;
            const std::uint32_t size = resource_size(*found);
            if (size == 0) continue;
            listed.push_back({at, &*found, size});
            total += icon_entry_size + std::uint64_t{size};
        }
        if (listed.empty() || total > largest_icon_group_file) return result;

        std::string& out = result.icon_file;
        out.reserve(static_cast<std::size_t>(total));
        append_u16(out, 0);
        append_u16(out, 1);
        append_u16(out, static_cast<std::uint32_t>(listed.size()));
        std::uint64_t offset = icon_header_size + icon_entry_size * listed.size();
        for (const Listed& image : listed) {
            out.append(*group, image.entry_at, 3); // width, height, colour count
            out.push_back('\0');
            append_u16(out, u16_at(*group, image.entry_at + 4)); // planes
            append_u16(out, u16_at(*group, image.entry_at + 6)); // bits per pixel
            append_u32(out, image.size);
            append_u32(out, static_cast<std::uint32_t>(offset));
            offset += image.size;
        }
        for (const Listed& image : listed) {
            const std::optional<std::string> data = resource(*image.image, image.size);
            if (!data || data->size() != image.size) throw Untrusted{};
            out += *data;
        }
        return result;
    }

    struct Chunk {
        std::uint64_t offset;
        std::string bytes;
    };
    static constexpr std::size_t chunk_size = 32 * 1024;
    static constexpr std::size_t most_chunks = 8;

    ByteSource& file_;
    std::vector<Chunk> chunks_;
    std::vector<Section> sections_;
    std::uint32_t resource_root_ = 0;
    std::uint32_t resource_size_ = 0;
};

} // namespace

bool BytesSource::read(std::uint64_t offset, std::size_t size, std::string& out) {
    if (offset > bytes_.size() || size > bytes_.size() - offset) return false;
    out.assign(bytes_.substr(static_cast<std::size_t>(offset), size));
    return true;
}

PeIconGroup read_pe_icon_group(ByteSource& file, int position) {
    return Reader(file).group(position);
}

} // namespace korvane::image
