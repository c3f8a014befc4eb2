/*
 * Tests remove_leftover_temporaries on a real temporary folder. The first test expects only files
 * named like "name.~number-number.tmp" to be deleted, and every other name and any folder to stay.
 * The second test expects a data folder that is not there to give a count of 0 and still not be
 * there afterwards.
 */
#include "settings/leftover_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/fakes.h"

using namespace korvane;
using korvane::testing::TempFolder;

namespace {

struct LeftoverFixture : ::testing::Test {
    TempFolder run;
    PosixFiles files;
    DataFolder folder{run.native()};

    // Each test writes straight into the data folder, so the folder must exist before put() runs.
    void SetUp() override { ASSERT_TRUE(files.make_directory(folder.path())); }
    void put(const std::string& name) { ASSERT_TRUE(files.write_all(folder.file(name), "x")) << name; }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const DirEntry& entry : files.list_directory(folder.path()))
            out.push_back(entry.name);
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(LeftoverFixture, OnlyTheTemporaryFilesOfWholeFileWritesGo) {
    for (const char* name : {"data.s", "常用.ini", "1f3a.png", "data.s.~4242-0.tmp", "常用.ini.~4242-1.tmp",
                             "1f3a.png.~17-12.tmp", "notes.tmp", "a.~b.tmp", "常用.ini.bak"})
        put(name);
    // This directory has the temporary pattern in its name, yet it must survive because only files
    // are cleared.
    ASSERT_TRUE(files.make_directory(folder.file("old.~1-2.tmp"))); // a folder is never one of them

    // The three deleted files are the ones ending in ".~4242-0.tmp", ".~4242-1.tmp" and
    // ".~17-12.tmp". Names like "notes.tmp" and "a.~b.tmp" stay.
    EXPECT_EQ(remove_leftover_temporaries(files, folder), 3);
    std::vector<std::string> left = {"1f3a.png",     "a.~b.tmp", "data.s",      "notes.tmp",
                                     "old.~1-2.tmp", "常用.ini", "常用.ini.bak"};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(names(), left);
    // The file whose temporary copy was cleared must still hold its own bytes.
    EXPECT_EQ(files.read_all(folder.file("常用.ini")), "x");
}

TEST_F(LeftoverFixture, AMissingDataFolderHasNothingToClear) {
    DataFolder elsewhere(run.native() + "\\nowhere");
    EXPECT_EQ(remove_leftover_temporaries(files, elsewhere), 0);
    // Clearing a folder that does not exist must not create it.
    EXPECT_FALSE(files.exists(elsewhere.path()));
}

} // namespace
