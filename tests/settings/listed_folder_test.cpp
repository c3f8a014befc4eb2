/*
 * Tests ListedFolderFiles, which answers exists, is_directory and list_directory for a held
 * folder's own entries from one listing. Calls pass through a chain built in member order:
 * ListedFolderFiles, then CountingFiles, then RefusingFiles, then the disk. The tests use the
 * counters to see which questions reached the disk. They also check that changes made through the
 * wrapper keep the listing in step with the disk, that refused changes leave it alone, and that
 * release_listing and an untracked make_directory send questions back to the disk.
 */
#include "settings/listed_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "settings/data_folder.h"
#include "support/fakes.h"

using namespace korvane;
using korvane::testing::ForwardingFiles;
using korvane::testing::RefusingFiles;
using korvane::testing::TempFolder;

namespace {

// Real files that count the questions asked of the disk.
class CountingFiles : public ForwardingFiles {
  public:
    using ForwardingFiles::ForwardingFiles;
    // The counters are mutable because the overridden queries are const.
    mutable int questions = 0, listings = 0;
    // Both exists and is_directory add to the same counter, so one name checked both ways counts
    // 2.
    bool exists(const std::string& p) const override {
        ++questions;
        return inner_.exists(p);
    }
    bool is_directory(const std::string& p) const override {
        ++questions;
        return inner_.is_directory(p);
    }
    std::vector<DirEntry> list_directory(const std::string& d) const override {
        ++listings;
        return inner_.list_directory(d);
    }
};

// Members are built in declaration order, and each wrapper keeps a reference to the one declared
// before it, so this order must not change.
struct ListedFolderTest : ::testing::Test {
    TempFolder run;
    PosixFiles disk;
    RefusingFiles refusing{disk};
    CountingFiles counting{refusing};
    ListedFolderFiles files{counting};
    DataFolder folder{run.native()};

    void SetUp() override {
        ASSERT_TRUE(disk.make_directory(folder.path()));
        for (const char* name : {"A1B2.ico", "常用.ini", "data.s"})
            ASSERT_TRUE(disk.write_all(folder.file(name), "x"));
        ASSERT_TRUE(disk.make_directory(folder.file("icons")));
        ASSERT_TRUE(disk.write_all(folder.file("icons\\c3.png"), "x"));
    }
    static std::vector<std::string> sorted_names(const std::vector<DirEntry>& entries) {
        std::vector<std::string> out;
        for (const DirEntry& e : entries)
            out.push_back(e.name + (e.is_directory ? "\\" : ""));
        std::sort(out.begin(), out.end());
        return out;
    }
    // Whether the listed answers agree with the disk, for every name the test uses.
    void expect_same_as_disk() {
        // The list includes names that exist only after the changes in some tests, names that
        // never exist, and two names inside the "icons" subfolder, which the held listing does not
        // cover.
        for (const char* name : {"A1B2.ico", "常用.ini", "data.s", "icons", "new.png", "sub", "B.ini",
                                 "gone.ico", "moved.ico", "icons\\c3.png", "icons\\none.png"}) {
            SCOPED_TRACE(name);
            // Only calls on `files` reach the counters; the `disk` calls used for comparison are
            // not counted.
            EXPECT_EQ(files.exists(folder.file(name)), disk.exists(folder.file(name)));
            EXPECT_EQ(files.is_directory(folder.file(name)), disk.is_directory(folder.file(name)));
        }
        EXPECT_EQ(sorted_names(files.list_directory(folder.dir())),
                  sorted_names(disk.list_directory(folder.dir())));
    }
};

TEST_F(ListedFolderTest, WhileHeldTheFolderIsAnsweredFromOneListing) {
    files.hold_listing(folder.dir());
    expect_same_as_disk();
    // path() and dir() name the same folder, so both must be answered from the held listing.
    EXPECT_EQ(sorted_names(files.list_directory(folder.path())),
              sorted_names(files.list_directory(folder.dir())))
        << "the folder without its trailing separator";
    EXPECT_TRUE(files.exists(folder.file("a1b2.ICO"))) << "names are found without case, as the system does";
    // hold_listing made the only listing; every list_directory call after it was answered from
    // memory.
    EXPECT_EQ(counting.listings, 1);
    // The 4 questions are exists and is_directory for "icons\\c3.png" and "icons\\none.png"; the
    // other nine names are answered from the listing.
    EXPECT_EQ(counting.questions, 4) << "only the two names in the subfolder went to the disk";

    // A name made behind their back is not seen until the listing is let go.
    ASSERT_TRUE(disk.write_all(folder.file("new.png"), "x"));
    // The file exists on disk, but the held listing still says it is not there.
    EXPECT_FALSE(files.exists(folder.file("new.png")));
    files.release_listing();
    expect_same_as_disk();
    // After release_listing, every name goes to the disk again.
    EXPECT_GT(counting.questions, 4);
}

TEST_F(ListedFolderTest, ChangesMadeThroughThemKeepTheListingTrue) {
    files.hold_listing(folder.dir());
    ASSERT_TRUE(files.write_all(folder.file("new.png"), "x"));
    // Rewriting a name already listed must not add a second entry, which sorted_names would show
    // as a duplicate.
    ASSERT_TRUE(files.write_all(folder.file("A1B2.ico"), "y")) << "rewritten, not listed twice";
    ASSERT_TRUE(files.write_all(folder.file("gone.ico"), "x"));
    // The file is both made and deleted through the wrapper, so it must end up missing from the
    // listing as well.
    ASSERT_TRUE(files.remove_file(folder.file("gone.ico")));
    // The rename must remove the old entry and add "B.ini".
    ASSERT_TRUE(files.rename(folder.file("常用.ini"), folder.file("B.ini")));
    ASSERT_TRUE(files.make_directory(folder.file("sub")));
    ASSERT_TRUE(files.write_all(folder.file("icons\\d4.png"), "x"))
        << "a subfolder's file changes nothing listed";
    // Each refused write, removal and rename below must leave the listing exactly as the disk is.
    refusing.refuse_writes = true;
    EXPECT_FALSE(files.write_all(folder.file("moved.ico"), "x"));
    refusing.refuse_writes = false;
    refusing.read_only = true;
    EXPECT_FALSE(files.remove_file(folder.file("data.s")));
    EXPECT_FALSE(files.rename(folder.file("new.png"), folder.file("moved.ico")));
    refusing.read_only = false;
    expect_same_as_disk();
    // None of the changes above needed a fresh listing.
    EXPECT_EQ(counting.listings, 1);
}

TEST_F(ListedFolderTest, AFolderMadeInAWayTheListingCannotFollowLetsItGo) {
    files.hold_listing(folder.dir());
    // The trailing separator makes a path the listing cannot match to an entry, so the wrapper
    // drops the listing. The next list_directory then reads the disk, giving 2 listings.
    ASSERT_TRUE(files.make_directory(folder.file("sub") + "\\"));
    expect_same_as_disk();
    EXPECT_EQ(counting.listings, 2) << "the folder's entries come from the disk again";
}

} // namespace
