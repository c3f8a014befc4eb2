/*
 * Round-trips files through ZipWriter and read_zip, then checks that read_zip refuses unsafe entry
 * names and hostile or damaged archives, each with its own ZipFault. Archives are built in memory
 * by archive_of. The damaged ones are made by changing single bytes at fixed offsets of the
 * format's headers. Every refusal is expected to come with an empty entry list, so a caller never
 * gets part of a bad archive.
 */
#include "backup/zip.h"

#include <gtest/gtest.h>

#include <random>

using namespace korvane;

namespace {

// Every entry is stamped with this time; its odd second comes back one lower when read.
const LocalTime noon{2026, 12, 14, 12, 30, 41, 2};

// Adds the entries in the given order and returns the finished archive's bytes. An empty list
// still yields a readable archive with no entries.
std::string archive_of(const std::vector<std::pair<std::string, std::string>>& files) {
    ZipWriter zip;
    for (const auto& [name, bytes] : files)
        zip.add(name, bytes, noon);
    return zip.finish();
}

// A category file of many items: text that deflates well, as the launcher's files do.
std::string many_items(int count) {
    std::string s;
    for (int i = 0; i < count; ++i)
        s += "[项目" + std::to_string(i) + "]\r\n路径=C:\\程序\\工具" + std::to_string(i * 7) + ".exe\r\n";
    return s;
}

std::string noise(std::size_t n) {
    // A fixed seed gives the same bytes on every run, so a failure repeats. Each 32-bit draw keeps
    // only its low byte.
    std::mt19937 random(7);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(random());
    return s;
}

TEST(Zip, EveryKindOfFileComesBackAsItWasWritten) {
    const std::vector<std::pair<std::string, std::string>> files{
        {"data.s", "[类别数据]\r\n类别排序=常用#@#@#\r\n"},
        {"常用.ini", ""},
        {"icons/\x95\x5C.png", noise(70000)}, // stored: deflate gains nothing
        {"大.ini", many_items(3000)},         // deflated
    };
    // Entries are expected back in the order written, each with its name, bytes and time.
    const ZipContents read = read_zip(archive_of(files));
    ASSERT_EQ(read.fault, ZipFault::none);
    ASSERT_EQ(read.entries.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(read.entries[i].name, files[i].first);
        EXPECT_EQ(read.entries[i].bytes, files[i].second) << files[i].first;
        EXPECT_EQ(read.entries[i].modified.day, 14);
        EXPECT_EQ(read.entries[i].modified.second, 40) << "the format keeps two-second steps";
    }
    // Archived alone, the text entry must come to less than a third of its raw size, which shows
    // it was deflated rather than stored.
    EXPECT_LT(archive_of({files[3]}).size(), files[3].second.size() / 3);
    const ZipContents empty = read_zip(archive_of({}));
    EXPECT_EQ(empty.fault, ZipFault::none);
    EXPECT_TRUE(empty.entries.empty());
}

TEST(Zip, EntryNamesThatWouldLeaveTheFolderAreRefused) {
    struct Case {
        const char* name;
        bool safe;
    } cases[] = {
        {"常用.ini", true},
        {"icons/a.png", true},
        {"icons\\a.png", true},
        {"\x95\x5C.ini", true}, // a double-byte character whose second byte is "\"
        {"..\\..\\x.txt", false},
        {"../x.txt", false},
        {"a/../../x", false},
        {"./a", false},
        {"/etc/passwd", false},
        {"\\Windows\\x", false},
        {"C:x.txt", false},
        {"C:\\x.txt", false},
        {"\\\\server\\share\\x", false},
        {"a.ini:stream", false},
        {"CON", false},
        {"icons/aux.png", false},
        {"LPT1.txt", false},
        {"a//b", false},
        {"a/", false},
        {"", false},
        {"x.", false},
        {"x ", false},
        {"a\tb", false},
        // a lead byte before a byte that cannot follow it: the byte counts on its own
        {"a\x81:stream", false},
        {"\x81/../x", false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(is_safe_entry_name(k.name), k.safe) << k.name;
    // Each unsafe name follows a safe entry, yet the whole archive is refused, so the earlier
    // entry is not handed back either.
    for (const char* name : {"..\\..\\x.txt", "C:\\x.txt", "a/../../x"}) {
        const ZipContents read = read_zip(archive_of({{"常用.ini", "x"}, {name, "x"}}));
        EXPECT_EQ(read.fault, ZipFault::unsafe_name) << name;
        EXPECT_TRUE(read.entries.empty()) << name;
    }
}

// Offsets into an archive of one stored entry named "a.ini" holding "hello".
constexpr std::size_t local_data = 30 + 5;
// A local header is 30 fixed bytes plus the name. With the 5-byte name the data starts at 35, and
// the central header, right after the 5 data bytes, starts at 40.
constexpr std::size_t central = local_data + 5;

TEST(Zip, HostileOrDamagedArchivesGiveTheirFaultAndNoEntries) {
    const std::string one = archive_of({{"a.ini", "hello"}});
    ASSERT_EQ(one.substr(local_data, 5), "hello");
    // Copies the archive with one byte replaced, so each case damages exactly one spot.
    const auto changed = [&one](std::size_t at, char byte) {
        std::string s = one;
        s[at] = byte;
        return s;
    };
    // A mebibyte of zeros deflates to very little, giving a huge ratio of unpacked to packed size.
    const std::string zeros(1 << 20, '\0');
    // Offsets 8, 10 and 24 from the central header hold its flag bits, compression method and
    // uncompressed size. Writing 1 at offset 8 sets the flag bit that marks encryption. Each case
    // is read with its own limits, {} meaning the defaults.
    struct Case {
        const char* what;
        std::string archive;
        ZipLimits limits;
        ZipFault fault;
    } cases[] = {
        {"nothing", "", {}, ZipFault::not_a_zip},
        {"noise", noise(5000), {}, ZipFault::not_a_zip},
        {"cut in half", one.substr(0, one.size() / 2), {}, ZipFault::not_a_zip},
        {"end record cut", one.substr(0, one.size() - 1), {}, ZipFault::not_a_zip},
        {"a byte of the data changed", changed(local_data + 1, 'E'), {}, ZipFault::damaged},
        {"a local header moved", changed(0, 'Q'), {}, ZipFault::damaged},
        {"a central header damaged", changed(central, 'Q'), {}, ZipFault::damaged},
        {"encrypted", changed(central + 8, 1), {}, ZipFault::unsupported},
        {"an unknown compression", changed(central + 10, 12), {}, ZipFault::unsupported},
        {"a stored size that disagrees", changed(central + 24, 9), {}, ZipFault::damaged},
        {"two names for one file",
         archive_of({{"A.ini", "x"}, {"a.INI", "y"}}),
         {},
         ZipFault::duplicate_name},
        {"too many entries",
         archive_of({{"1", ""}, {"2", ""}, {"3", ""}}),
         {2, ~0ull, 1000},
         ZipFault::too_many_entries},
        {"too large", archive_of({{"1", "12345"}, {"2", "12345"}}), {10, 9, 1000}, ZipFault::too_large},
        {"a bomb", archive_of({{"z", zeros}}), {10, ~0ull, 100}, ZipFault::too_compressed},
    };
    // Every case, whatever its fault, must also yield no entries.
    for (const Case& k : cases) {
        const ZipContents read = read_zip(k.archive, k.limits);
        EXPECT_EQ(read.fault, k.fault) << k.what;
        EXPECT_TRUE(read.entries.empty()) << k.what;
    }
}

TEST(Zip, ADeflatedEntryThatRunsLongerOrShorterThanItsSizeIsDamaged) {
    // Long runs of one letter are deflated, so the entry's true length is known only by inflating
    // it.
    std::string a = archive_of({{"a.ini", std::string(1000, 'a')}});
    const ZipContents whole = read_zip(a);
    ASSERT_EQ(whole.fault, ZipFault::none);
    // The stated size, in the central record, one byte less and one byte more.
    const std::size_t central_at = a.rfind(std::string("PK\x01\x02", 4));
    for (int delta : {-1, 1}) {
        std::string s = a;
        const auto size = static_cast<std::uint32_t>(1000 + delta);
        for (int i = 0; i < 4; ++i)
            s[central_at + 24 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
        // Inflating gives 1000 bytes either way, so a stated 999 and a stated 1001 must both be
        // called damaged.
        EXPECT_EQ(read_zip(s).fault, ZipFault::damaged) << delta;
    }
}

} // namespace
