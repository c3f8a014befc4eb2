/*
 * Exercises PosixFiles, which takes GBK paths with "\" separators, as the launcher writes them,
 * and works on the native file system. The fixture gives each test a new folder under /tmp;
 * PosixFiles calls get paths built with at(), while std::filesystem checks and cleanup use the
 * native path. The tests cover names whose GBK trail byte is "\", write_all replacing a file
 * through a temporary so a failed write keeps the old content, read_all's size limit, exclusive
 * opens, and the failure results of rename, remove_file and make_directory.
 */
#include "platform/posix/posix_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>

namespace korvane {
namespace {

// "誠" is D5 5C in GBK: its trail byte is the code of "\", so a path converted carelessly
// gets split inside the character.
const std::string trail_backslash_char = "誠";

// A fresh folder per test; the launcher's paths into it are GBK with "\" separators.
class PosixFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place, so the pattern must be a writable array; the
        // folder name is ASCII, so only its separators change for root_.
        char pattern[] = "/tmp/korvane-files-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        native_root_ = pattern;
        root_ = native_root_;
        std::replace(root_.begin(), root_.end(), '/', '\\');
    }
    void TearDown() override { std::filesystem::remove_all(native_root_); }

    std::string at(const std::string& gbk_name) const { return root_ + "\\" + gbk_name; }
    // Sorted because a directory listing comes in no fixed order, which keeps comparisons with
    // expected vectors stable.
    std::vector<std::string> names_in(const std::string& dir) const {
        std::vector<std::string> names;
        for (const auto& entry : files_.list_directory(dir))
            names.push_back(entry.name);
        std::sort(names.begin(), names.end());
        return names;
    }

    PosixFiles files_;
    std::string native_root_;
    std::string root_;
};

TEST_F(PosixFilesTest, GbkNamesWithBackslashTrailBytesReachTheDiskAndComeBack) {
    ASSERT_EQ(trail_backslash_char, "\xD5\x5C");
    const std::string folder = at("数据" + trail_backslash_char);
    const std::string file = folder + "\\" + trail_backslash_char + ".s";

    ASSERT_TRUE(files_.make_directory(folder));
    ASSERT_TRUE(files_.write_all(file, "内容"));

    // On disk the names are UTF-8; a conversion that split 誠 at its "\" byte would have made
    // another folder level instead.
    EXPECT_TRUE(std::filesystem::is_regular_file(native_root_ + u8"/数据誠/誠.s"));
    EXPECT_EQ(files_.read_all(file), "内容");
    EXPECT_TRUE(files_.exists(file));
    EXPECT_TRUE(files_.exists(folder));
    EXPECT_TRUE(files_.is_directory(folder));
    EXPECT_FALSE(files_.is_directory(file));

    // Listing converts names back to GBK, so the two-byte 誠 must come back intact.
    auto top = files_.list_directory(root_);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].name, "数据" + trail_backslash_char);
    EXPECT_TRUE(top[0].is_directory);
    auto inner = files_.list_directory(folder);
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(inner[0].name, trail_backslash_char + ".s");
    EXPECT_FALSE(inner[0].is_directory);
}

TEST_F(PosixFilesTest, NamesWithoutGbkFormListWithQuestionMarks) {
    std::filesystem::create_directory(native_root_ + u8"/a😀b");
    // GBK has no form for the emoji, so the listed name carries "?" in its place.
    EXPECT_EQ(names_in(root_), std::vector<std::string>{"a?b"});
}

TEST_F(PosixFilesTest, WriteAllReplacesTheFileAndLeavesNoTemporary) {
    const std::string file = at("data.s");
    // The second, shorter content must replace all of the first with no tail left over, and the
    // listing shows no temporary left behind.
    ASSERT_TRUE(files_.write_all(file, "first version, longer"));
    ASSERT_TRUE(files_.write_all(file, "second"));
    EXPECT_EQ(files_.read_all(file), "second");
    EXPECT_EQ(names_in(root_), std::vector<std::string>{"data.s"});
}

TEST_F(PosixFilesTest, FailedWritesLeaveWhatWasThere) {
    // The target is a folder: the temporary is written, the move fails.
    ASSERT_TRUE(files_.make_directory(at("folder")));
    EXPECT_FALSE(files_.write_all(at("folder"), "x"));
    EXPECT_TRUE(files_.is_directory(at("folder")));

    // The folder is missing: nothing is created.
    EXPECT_FALSE(files_.write_all(at("missing\\data.s"), "x"));
    EXPECT_FALSE(files_.exists(at("missing")));

    EXPECT_EQ(names_in(root_), std::vector<std::string>{"folder"});
}

TEST_F(PosixFilesTest, WriteCutShortKeepsTheOldFile) {
    // Tests run as root, where permissions stop nothing; a file-size limit makes the write
    // itself fail half way, as a full disk would.
    const std::string file = at("data.s");
    ASSERT_TRUE(files_.write_all(file, "old"));
    const std::string big(256 * 1024, 'n');

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ would otherwise end the process once the limit is passed; ignoring it makes the
    // write return an error instead.
    auto saved_handler = ::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered, on a copy of the saved values, so restoring saved undoes it
    // exactly.
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool written = files_.write_all(file, big); // no assertion output while the limit holds
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, saved_handler);

    EXPECT_FALSE(written);
    EXPECT_EQ(files_.read_all(file), "old");
    EXPECT_EQ(names_in(root_), std::vector<std::string>{"data.s"});
}

TEST_F(PosixFilesTest, ReadAllGivesNothingForMissingFoldersAndFilesOverTheLimit) {
    const std::string file = at("ten.bin");
    // The literal is split so that "\0" is not read together with "5" as one octal escape, and the
    // explicit length 10 keeps the embedded NUL as a byte.
    ASSERT_TRUE(files_.write_all(file, std::string("0123\0"
                                                   "56789",
                                                   10)));
    ASSERT_TRUE(files_.write_all(at("empty"), ""));
    ASSERT_TRUE(files_.make_directory(at("folder")));

    EXPECT_EQ(files_.read_all(file), std::string("0123\0"
                                                 "56789",
                                                 10));
    EXPECT_EQ(files_.read_all(file, 10), std::string("0123\0"
                                                     "56789",
                                                     10));
    // Ten bytes against a limit of 9 gives nullopt, not the first nine bytes.
    EXPECT_EQ(files_.read_all(file, 9), std::nullopt);
    // An empty file under a limit of 0 gives an empty string, distinct from the nullopt of
    // failure.
    EXPECT_EQ(files_.read_all(at("empty"), 0), "");
    EXPECT_EQ(files_.read_all(at("missing")), std::nullopt);
    EXPECT_EQ(files_.read_all(at("folder")), std::nullopt);
}

TEST_F(PosixFilesTest, ExclusiveOpenIsDeniedToASecondHolderEvenInTheSameProcess) {
    const std::string lock = at("zub.s");
    // open_exclusive creates nothing: on a missing file it returns nullptr and the file stays
    // absent.
    EXPECT_EQ(files_.open_exclusive(lock), nullptr) << "the file must already exist";
    EXPECT_FALSE(files_.exists(lock));

    ASSERT_TRUE(files_.write_all(lock, std::string(1, '\0')));
    auto first = files_.open_exclusive(lock);
    ASSERT_NE(first, nullptr);
    // The lock holds against a second open from the same object and from a separate PosixFiles in
    // the same process.
    EXPECT_EQ(files_.open_exclusive(lock), nullptr);
    PosixFiles other_instance;
    EXPECT_EQ(other_instance.open_exclusive(lock), nullptr);

    first.reset();
    EXPECT_NE(files_.open_exclusive(lock), nullptr);
}

TEST_F(PosixFilesTest, RenameRemoveAndMakeDirectoryReportFailure) {
    ASSERT_TRUE(files_.write_all(at("a"), "A"));
    ASSERT_TRUE(files_.write_all(at("b"), "B"));

    // rename keeps an existing target, so b still reads "B".
    EXPECT_FALSE(files_.rename(at("a"), at("b"))) << "an existing name is not replaced";
    EXPECT_EQ(files_.read_all(at("b")), "B");
    EXPECT_TRUE(files_.rename(at("a"), at("c")));
    EXPECT_EQ(files_.read_all(at("c")), "A");
    EXPECT_FALSE(files_.rename(at("a"), at("d")));

    EXPECT_TRUE(files_.remove_file(at("c")));
    EXPECT_FALSE(files_.remove_file(at("c")));
    EXPECT_FALSE(files_.exists(at("c")));

    EXPECT_TRUE(files_.make_directory(at("dir")));
    EXPECT_FALSE(files_.make_directory(at("dir")));
    EXPECT_FALSE(files_.remove_file(at("dir"))) << "folders are not removed as files";
    // The parent "no" does not exist, so no folder is made.
    EXPECT_FALSE(files_.make_directory(at("no\\such")));
}

} // namespace
} // namespace korvane
