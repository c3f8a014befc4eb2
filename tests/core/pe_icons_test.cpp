// Icon groups read out of a program's resource section: the icon file a group gives, the order
// of the groups, and the files the reader leaves to the system (given back as unreadable)
// instead of reading them differently.
#include "core/image/pe_icons.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/image/bytes.h"

using namespace korvane;
using namespace korvane::image;

namespace {

using Status = PeIconGroup::Status;

// A resource: its name (a text, or a number when the text is empty) and its data in each
// language it has.
struct Resource {
    std::u16string name;
    std::uint32_t id = 0;
    std::vector<std::string> languages;
};
struct ResourceType {
    std::u16string name;
    std::uint32_t id = 0;
    std::vector<Resource> resources;
};

// A 64-bit PE file with one section, ".rsrc", at address 0x1000 and file offset 512, holding
// the resource directory the types describe, the directories first, then the name texts, the
// data entries and the data. The entries are written in the order given.
struct PeFile {
    std::vector<ResourceType> types;
    std::uint32_t section_file_offset = 512;
    std::string bytes() const;
};

constexpr std::uint32_t section_address = 0x1000;

void put_entry(std::string& out, std::size_t at, std::uint32_t name, std::uint32_t target) {
    put_u32(out, at, name);
    put_u32(out, at + 4, target);
}

std::string PeFile::bytes() const {
    // Sizes first: every directory is 16 bytes and 8 per entry.
    auto dir_size = [](std::size_t entries) { return 16 + 8 * entries; };
    std::size_t directories = dir_size(types.size());
    std::size_t data_entries = 0, names_size = 0, data_size = 0;
    for (const ResourceType& t : types) {
        directories += dir_size(t.resources.size());
        names_size += t.name.empty() ? 0 : 2 + 2 * t.name.size();
        for (const Resource& r : t.resources) {
            directories += dir_size(r.languages.size());
            names_size += r.name.empty() ? 0 : 2 + 2 * r.name.size();
            data_entries += r.languages.size();
            for (const std::string& d : r.languages)
                data_size += (d.size() + 3) / 4 * 4;
        }
    }
    std::string rsrc(directories + names_size + 16 * data_entries + data_size, '\0');
    std::size_t next_dir = 0, next_name = directories, next_entry = directories + names_size;
    std::size_t next_data = next_entry + 16 * data_entries;

    auto directory = [&](std::size_t named, std::size_t ids) {
        const std::size_t at = next_dir;
        put_u16(rsrc, at + 12, static_cast<std::uint32_t>(named));
        put_u16(rsrc, at + 14, static_cast<std::uint32_t>(ids));
        next_dir += dir_size(named + ids);
        return at;
    };
    auto name_field = [&](const std::u16string& name, std::uint32_t id) -> std::uint32_t {
        if (name.empty()) return id;
        const std::size_t at = next_name;
        put_u16(rsrc, at, static_cast<std::uint32_t>(name.size()));
        for (std::size_t i = 0; i < name.size(); ++i)
            put_u16(rsrc, at + 2 + 2 * i, name[i]);
        next_name += 2 + 2 * name.size();
        return static_cast<std::uint32_t>(at) | 0x80000000u;
    };
    auto count_named = [](const auto& list) {
        std::size_t n = 0;
        for (const auto& x : list)
            n += x.name.empty() ? 0 : 1;
        return n;
    };

    const std::size_t root = directory(count_named(types), types.size() - count_named(types));
    std::vector<std::size_t> type_dirs;
    for (const ResourceType& t : types)
        type_dirs.push_back(
            directory(count_named(t.resources), t.resources.size() - count_named(t.resources)));
    for (std::size_t k = 0; k < types.size(); ++k) {
        const ResourceType& t = types[k];
        put_entry(rsrc, root + 16 + 8 * k, name_field(t.name, t.id),
                  static_cast<std::uint32_t>(type_dirs[k]) | 0x80000000u);
        for (std::size_t j = 0; j < t.resources.size(); ++j) {
            const Resource& r = t.resources[j];
            const std::size_t languages = directory(0, r.languages.size());
            put_entry(rsrc, type_dirs[k] + 16 + 8 * j, name_field(r.name, r.id),
                      static_cast<std::uint32_t>(languages) | 0x80000000u);
            for (std::size_t l = 0; l < r.languages.size(); ++l) {
                const std::string& data = r.languages[l];
                put_entry(rsrc, languages + 16 + 8 * l, 0x409 + static_cast<std::uint32_t>(l),
                          static_cast<std::uint32_t>(next_entry));
                put_u32(rsrc, next_entry, static_cast<std::uint32_t>(section_address + next_data));
                put_u32(rsrc, next_entry + 4, static_cast<std::uint32_t>(data.size()));
                rsrc.replace(next_data, data.size(), data);
                next_entry += 16;
                next_data += (data.size() + 3) / 4 * 4;
            }
        }
    }

    const std::uint32_t raw_size = static_cast<std::uint32_t>((rsrc.size() + 511) / 512 * 512);
    std::string file(section_file_offset, '\0');
    file[0] = 'M', file[1] = 'Z';
    put_u32(file, 0x3C, 64);
    file.replace(64, 4, std::string("PE\0\0", 4));
    put_u16(file, 68, 0x8664); // machine
    put_u16(file, 70, 1);      // one section
    put_u16(file, 84, 240);    // optional header size
    const std::size_t opt = 88;
    put_u16(file, opt, 0x20B);    // PE32+
    put_u32(file, opt + 108, 16); // data directories
    put_u32(file, opt + 112 + 16, section_address);
    put_u32(file, opt + 112 + 20, static_cast<std::uint32_t>(rsrc.size()));
    const std::size_t section = opt + 240;
    file.replace(section, 5, ".rsrc");
    put_u32(file, section + 8, static_cast<std::uint32_t>(rsrc.size()));
    put_u32(file, section + 12, section_address);
    put_u32(file, section + 16, raw_size);
    put_u32(file, section + 20, section_file_offset);
    rsrc.resize(raw_size, '\0');
    return file + rsrc;
}

// An icon-group resource: its 6-byte header and a 14-byte entry per image.
struct GroupImage {
    int width, height, colours, planes, bits;
    std::uint32_t id;
};
std::string group_resource(const std::vector<GroupImage>& images, std::uint32_t type = 1) {
    std::string g;
    append_u16(g, 0);
    append_u16(g, type);
    append_u16(g, static_cast<std::uint32_t>(images.size()));
    for (const GroupImage& i : images) {
        g.push_back(static_cast<char>(i.width));
        g.push_back(static_cast<char>(i.height));
        g.push_back(static_cast<char>(i.colours));
        g.push_back('\0');
        append_u16(g, static_cast<std::uint32_t>(i.planes));
        append_u16(g, static_cast<std::uint32_t>(i.bits));
        append_u32(g, 999); // the size the group claims: the image resource's own counts
        append_u16(g, i.id);
    }
    return g;
}

// The icon file the images make, as the system's resource functions hand them out.
std::string icon_file(const std::vector<std::pair<GroupImage, std::string>>& images) {
    std::string f;
    append_u16(f, 0);
    append_u16(f, 1);
    append_u16(f, static_cast<std::uint32_t>(images.size()));
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (const auto& [i, data] : images) {
        f.push_back(static_cast<char>(i.width));
        f.push_back(static_cast<char>(i.height));
        f.push_back(static_cast<char>(i.colours));
        f.push_back('\0');
        append_u16(f, static_cast<std::uint32_t>(i.planes));
        append_u16(f, static_cast<std::uint32_t>(i.bits));
        append_u32(f, static_cast<std::uint32_t>(data.size()));
        append_u32(f, offset);
        offset += static_cast<std::uint32_t>(data.size());
    }
    for (const auto& image : images)
        f += image.second;
    return f;
}

PeIconGroup read(const std::string& file, int position) {
    BytesSource source(file);
    return read_pe_icon_group(source, position);
}

Resource numbered(std::uint32_t id, std::string data) {
    return {u"", id, {std::move(data)}};
}
Resource named(std::u16string name, std::string data) {
    return {std::move(name), 0, {std::move(data)}};
}

const GroupImage small{16, 16, 0, 1, 32, 1}, large{32, 32, 0, 1, 32, 2}, old{32, 32, 16, 1, 4, 3};
const GroupImage missing{48, 48, 0, 1, 32, 9}, empty{24, 24, 0, 1, 32, 4};
const std::string small_data(40, 's'), large_data(71, 'l'), old_data(13, 'o');

// Two named groups and three numbered ones, and the images they list.
PeFile sample() {
    PeFile pe;
    pe.types = {
        {u"", 3, {numbered(1, small_data), numbered(2, large_data), numbered(3, old_data), numbered(4, "")}},
        {u"",
         14,
         {named(u"APP", group_resource({large, small})), named(u"ZED2", group_resource({old})),
          numbered(1, group_resource({small, missing, empty, large})), numbered(7, group_resource({missing})),
          numbered(8, group_resource({small}, 2))}},
    };
    return pe;
}

TEST(PeIconGroups, GroupsComeInDirectoryOrderAsIconFilesOfTheirImages) {
    const std::string file = sample().bytes();
    const struct {
        int position;
        std::string expected;
    } cases[] = {
        {1, icon_file({{large, large_data}, {small, small_data}})},
        {0, icon_file({{large, large_data}, {small, small_data}})}, // below 1 counts as 1
        {2, icon_file({{old, old_data}})},
        // Images whose resource is missing or empty are left out.
        {3, icon_file({{small, small_data}, {large, large_data}})},
        {4, ""}, // none of its images is there
        {5, ""}, // not an icon group (type 2)
    };
    for (const auto& c : cases) {
        const PeIconGroup group = read(file, c.position);
        EXPECT_EQ(group.status, Status::found) << c.position;
        EXPECT_TRUE(group.icon_file == c.expected) << c.position;
    }
    EXPECT_EQ(read(file, 6).status, Status::no_such_group);
    EXPECT_EQ(read(file, 1000).status, Status::no_such_group);
}

TEST(PeIconGroups, AFileWithoutGroupsHasNoSuchGroup) {
    PeFile icons_only;
    icons_only.types = {{u"", 3, {numbered(1, small_data)}}};
    PeFile other_types;
    other_types.types = {{u"", 16, {numbered(1, "version")}}};
    for (const PeFile& pe : {icons_only, other_types})
        EXPECT_EQ(read(pe.bytes(), 1).status, Status::no_such_group);

    // No resource directory at all.
    std::string bare = icons_only.bytes();
    put_u32(bare, 88 + 112 + 16, 0);
    put_u32(bare, 88 + 112 + 20, 0);
    EXPECT_EQ(read(bare, 1).status, Status::no_such_group);
}

// What the reader is not sure the system reads the same way goes to the system.
TEST(PeIconGroups, FilesTheSystemMightReadOtherwiseAreLeftToIt) {
    const std::string good = sample().bytes();
    auto changed = [&good](const std::function<void(std::string&)>& change) {
        std::string b = good;
        change(b);
        return b;
    };
    auto with_types = [](std::vector<ResourceType> types) {
        PeFile pe;
        pe.types = std::move(types);
        return pe.bytes();
    };
    const ResourceType icons{u"", 3, {numbered(1, small_data)}};
    const struct {
        const char* what;
        std::string file;
        int position;
    } cases[] = {
        {"empty", "", 1},
        {"a text file", "MZ is what this text starts with, and nothing more", 1},
        {"no PE signature", changed([](std::string& b) { b[64] = 'X'; }), 1},
        {"the PE header past the end", changed([](std::string& b) { put_u32(b, 0x3C, 0x7FFFFFF0u); }), 1},
        {"an unknown optional header", changed([](std::string& b) { put_u16(b, 88, 0x107); }), 1},
        {"cut inside the section", good.substr(0, good.size() - 600), 1},
        {"a section not on a sector boundary", changed([](std::string& b) { put_u32(b, 328 + 20, 513); }), 1},
        {"the directory outside every section",
         changed([](std::string& b) { put_u32(b, 88 + 112 + 16, 0x9000); }), 1},
        {"numbered groups out of order",
         with_types(
             {icons,
              {u"", 14, {numbered(5, group_resource({small})), numbered(2, group_resource({small}))}}}),
         1},
        {"a group in two languages",
         with_types({icons, {u"", 14, {{u"", 1, {group_resource({small}), group_resource({small})}}}}}), 1},
        {"an image in two languages",
         with_types({{u"", 3, {{u"", 1, {small_data, small_data}}}},
                     {u"", 14, {numbered(1, group_resource({small}))}}}),
         1},
        {"resources in a language file",
         with_types(
             {{u"MUI", 0, {numbered(1, "x")}}, icons, {u"", 14, {numbered(1, group_resource({small}))}}}),
         1},
        {"a named group in lower case",
         with_types({icons, {u"", 14, {named(u"Main", group_resource({small}))}}}), 1},
        {"named groups out of order",
         with_types(
             {icons,
              {u"", 14, {named(u"B", group_resource({small})), named(u"A", group_resource({small}))}}}),
         1},
    };
    for (const auto& c : cases) {
        const PeIconGroup group = read(c.file, c.position);
        EXPECT_EQ(group.status, Status::unreadable) << c.what;
        EXPECT_TRUE(group.icon_file.empty()) << c.what;
    }
    // A numbered group is found by its number whatever the names before it look like.
    const std::string lower = with_types(
        {icons, {u"", 14, {named(u"Main", group_resource({small})), numbered(1, group_resource({small}))}}});
    EXPECT_EQ(read(lower, 2).status, Status::found);
}

TEST(PeIconGroups, AFileCutAnywhereIsNeverReadPastItsEnd) {
    const std::string good = sample().bytes();
    for (std::size_t size = 0; size < good.size(); size += 7) {
        const PeIconGroup group = read(good.substr(0, size), 1);
        // Cut before the section's end, the file is refused; the group never comes out half.
        EXPECT_EQ(group.status, Status::unreadable) << size;
    }
    // The reader asks for the pieces the directory needs, in a few reads, never for the whole file.
    struct Counting : BytesSource {
        using BytesSource::BytesSource;
        std::size_t asked = 0, reads = 0;
        bool read(std::uint64_t offset, std::size_t size, std::string& out) override {
            asked += size;
            ++reads;
            return BytesSource::read(offset, size, out);
        }
    };
    PeFile big = sample();
    big.types[0].resources.push_back(numbered(200, std::string(1 << 20, 'x')));
    const std::string big_file = big.bytes();
    Counting source(big_file);
    EXPECT_EQ(read_pe_icon_group(source, 1).status, Status::found);
    EXPECT_LT(source.asked, 100u * 1024);
    EXPECT_LE(source.reads, 4u);
}

} // namespace
