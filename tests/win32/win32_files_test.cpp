/*
 * Exercises Win32Files against the real disk inside a scratch folder made for each test. It passes
 * narrow GBK paths and, where it matters, also checks the result through wide Win32 calls. The
 * fixture asserts in SetUp that the folder exists, builds paths with at() from the folder's GBK
 * root, and lists folders through names_in(), which sorts the names so comparisons do not depend
 * on listing order. The tests cover names with a 0x5C trail byte, writes that replace a file, read
 * limits, exclusive opens, failure reports from rename, remove and make_directory, and the three
 * path states.
 */
#include "platform/win32/win32_files.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>

#include "platform/win32/gbk.h"
#include "platform/win32/handles.h"
#include "support/scratch_folder.h"

namespace korvane::win32 {
namespace {

// "誠" is D5 5C in GBK: its trail byte is the code of "\".
const std::string trail_backslash_char = "誠";

// A fresh folder under the temporary folder; the launcher's paths into it are GBK.
class Win32FilesTest : public ::testing::Test {
  protected:
    // Stops the test before any path under a folder that was never made is used.
    void SetUp() override { ASSERT_TRUE(folder_.made()); }

    std::string at(const std::string& gbk_name) const { return root_ + "\\" + gbk_name; }
    // Sorted, so an expected list can be written in plain byte order whatever order list_directory
    // gives.
    std::vector<std::string> names_in(const std::string& dir) const {
        std::vector<std::string> names;
        for (const auto& entry : files_.list_directory(dir))
            names.push_back(entry.name);
        std::sort(names.begin(), names.end());
        return names;
    }

    Win32Files files_;
    ScratchFolder folder_{L"korvane-files"};
    // Members are built in declaration order, so folder_ already exists when root_ copies its GBK
    // path.
    const std::string root_ = folder_.gbk();
};

TEST_F(Win32FilesTest, GbkNamesWithBackslashTrailBytesRoundTrip) {
    // Only if the literal is exactly these two bytes do the paths below hold a 0x5C trail byte.
    ASSERT_EQ(trail_backslash_char, "\xD5\x5C");
    const std::string folder = at("数据" + trail_backslash_char);
    const std::string file = folder + "\\" + trail_backslash_char + ".s";

    ASSERT_TRUE(files_.make_directory(folder));
    ASSERT_TRUE(files_.write_all(file, "内容"));

    // Checks through the wide API that the file sits under the intended Unicode names; a path cut
    // at the 0x5C byte would have put it somewhere else.
    EXPECT_NE(GetFileAttributesW((folder_.wide() + L"\\数据誠\\誠.s").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(files_.read_all(file), "内容");
    EXPECT_TRUE(files_.exists(file));
    EXPECT_TRUE(files_.is_directory(folder));
    EXPECT_FALSE(files_.is_directory(file));

    auto top = files_.list_directory(root_);
    // One entry only: a folder made under a name cut at the trail byte would show up as a second
    // or different entry.
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].name, "数据" + trail_backslash_char);
    EXPECT_TRUE(top[0].is_directory);
    auto inner = files_.list_directory(folder); // ends in a 0x5C trail byte
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(inner[0].name, trail_backslash_char + ".s");
    EXPECT_FALSE(inner[0].is_directory);
}

TEST_F(Win32FilesTest, WriteAllReplacesTheFileOrLeavesItAsItWas) {
    const std::string file = at("data.s");
    // The longer first content makes a leftover tail visible if the second write only overwrote
    // the start of the file.
    ASSERT_TRUE(files_.write_all(file, "first version, longer"));
    ASSERT_TRUE(files_.write_all(file, "second"));
    EXPECT_EQ(files_.read_all(file), "second");

    // Someone reads the file without letting it be deleted: the move over it fails.
    {
        // FILE_SHARE_DELETE is left out of the share mode; the handle closes at the end of the
        // block, before the content is read again.
        UniqueHandle reader(CreateFileW(to_wide(file).c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(reader.valid());
        // The failed write must leave the previous content in place.
        EXPECT_FALSE(files_.write_all(file, "third"));
    }
    EXPECT_EQ(files_.read_all(file), "second");

    ASSERT_TRUE(files_.make_directory(at("folder")));
    // A folder at the target: the write fails and the folder is still there as a folder.
    EXPECT_FALSE(files_.write_all(at("folder"), "x"));
    EXPECT_TRUE(files_.is_directory(at("folder")));
    // The missing parent folder is not created on the way.
    EXPECT_FALSE(files_.write_all(at("missing\\data.s"), "x"));

    // After the failed writes, only the two names made above remain in the folder.
    EXPECT_EQ(names_in(root_), (std::vector<std::string>{"data.s", "folder"})) << "no temporary is left";
}

TEST_F(Win32FilesTest, ReadAllGivesNothingForMissingFoldersAndFilesOverTheLimit) {
    const std::string file = at("ten.bin");
    // The explicit length keeps the embedded NUL; splitting the literal stops the NUL escape and
    // the digit 5 from being read as one octal escape.
    ASSERT_TRUE(files_.write_all(file, std::string("0123\0"
                                                   "56789",
                                                   10)));
    ASSERT_TRUE(files_.make_directory(at("folder")));

    // A limit equal to the file's size is within bounds.
    EXPECT_EQ(files_.read_all(file, 10), std::string("0123\0"
                                                     "56789",
                                                     10));
    // One byte over the limit gives no content at all rather than a cut one.
    EXPECT_EQ(files_.read_all(file, 9), std::nullopt);
    EXPECT_EQ(files_.read_all(at("missing")), std::nullopt);
    EXPECT_EQ(files_.read_all(at("folder")), std::nullopt);
}

TEST_F(Win32FilesTest, ExclusiveOpenIsDeniedWhileHeld) {
    const std::string lock = at("zub.s");
    // open_exclusive does not create the file, as the next check confirms.
    EXPECT_EQ(files_.open_exclusive(lock), nullptr) << "the file must already exist";
    EXPECT_FALSE(files_.exists(lock));

    ASSERT_TRUE(files_.write_all(lock, std::string(1, '\0')));
    auto first = files_.open_exclusive(lock);
    ASSERT_NE(first, nullptr);
    // A separate Win32Files instance is denied as well, not only a repeat call on the same object.
    Win32Files other_instance;
    EXPECT_EQ(other_instance.open_exclusive(lock), nullptr);
    // While the hold lasts, even plain reads through the holder's own object fail.
    EXPECT_EQ(files_.read_all(lock), std::nullopt);

    // Resetting the returned owner releases the hold, so the next exclusive open succeeds.
    first.reset();
    EXPECT_NE(files_.open_exclusive(lock), nullptr);
}

TEST_F(Win32FilesTest, RenameRemoveAndMakeDirectoryReportFailure) {
    ASSERT_TRUE(files_.write_all(at("a"), "A"));
    ASSERT_TRUE(files_.write_all(at("b"), "B"));

    EXPECT_FALSE(files_.rename(at("a"), at("b"))) << "an existing name is not replaced";
    EXPECT_TRUE(files_.rename(at("a"), at("c")));
    // The content followed the rename to the new name.
    EXPECT_EQ(files_.read_all(at("c")), "A");

    EXPECT_TRUE(files_.remove_file(at("c")));
    // Removing a file that is already gone reports failure.
    EXPECT_FALSE(files_.remove_file(at("c")));
    EXPECT_FALSE(files_.exists(at("c")));

    EXPECT_TRUE(files_.make_directory(at("dir")));
    // make_directory fails on an existing folder and on a missing parent, so it makes one level
    // only.
    EXPECT_FALSE(files_.make_directory(at("dir")));
    EXPECT_FALSE(files_.make_directory(at("no\\such")));
}

// Gone only when the system says "not found" and the volume answers: a drive letter that is
// not there and a share that does not answer are out of reach, not gone.
TEST_F(Win32FilesTest, APathIsMissingOnlyWhereItsVolumeAnswers) {
    ASSERT_TRUE(files_.write_all(at("a.txt"), "x"));
    // The first letter from the end of the alphabet that names no drive.
    char unmapped = 0;
    // Bit (d - 'A') of the mask is set for each mapped letter; for example, Z is bit 25. Letters A
    // to C are never tried. If every letter from D to Z is mapped, unmapped stays 0 and the
    // assertion ends the test.
    for (char d = 'Z'; d >= 'D' && !unmapped; --d)
        if (!(GetLogicalDrives() & (1u << (d - 'A')))) unmapped = d;
    ASSERT_NE(unmapped, 0);
    // The 300-character name is longer than one path component may be, yet it counts as missing,
    // like the empty path, and not as unreachable.
    const std::pair<std::string, PathState> cases[] = {
        {at("a.txt"), PathState::present},
        {root_, PathState::present},
        {at("none.txt"), PathState::missing},
        {at("no folder\\none.txt"), PathState::missing},
        {at(std::string(300, 'x')), PathState::missing}, // no file can have that name
        {"", PathState::missing},
        {std::string(1, unmapped) + ":\\tools\\tool.exe", PathState::unreachable},
        {"\\\\korvane-no-such-server\\share\\tool.exe", PathState::unreachable},
    };
    // The path is streamed into any failure, so the failing case can be told apart.
    for (const auto& [path, state] : cases)
        EXPECT_EQ(files_.path_state(path), state) << path;
}

} // namespace
} // namespace korvane::win32
