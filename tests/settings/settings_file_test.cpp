#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include "support/fakes.h"

using namespace korvane;
using korvane::testing::RefusingFiles;
using korvane::testing::TempFolder;

namespace {

// A value the file already holds is not written again: nothing can be lost by skipping it, and a
// read-only file then refuses only the writes that would change it.
TEST(SettingsFileTest, AValueAlreadyStoredIsNotWrittenAgain) {
    TempFolder run;
    PosixFiles disk;
    RefusingFiles files{disk};
    const std::string path = run.native() + "\\data.s";
    const std::string text = "[类别数据]\r\n上次打开=常用\r\n";
    ASSERT_TRUE(disk.write_all(path, text));
    SettingsFile settings(files, path);

    files.read_only = true;
    EXPECT_TRUE(settings.write("上次打开", "常用"));
    EXPECT_FALSE(settings.write("上次打开", "工具"));
    EXPECT_FALSE(settings.write("新键", "")) << "a key that is not there yet is a change";
    EXPECT_EQ(settings.refused_writes(), 2);
    files.read_only = false;
    EXPECT_TRUE(settings.write("上次打开", "工具"));
    EXPECT_EQ(disk.read_all(path), "[类别数据]\r\n上次打开=工具\r\n");
}

} // namespace
