/*
 * Exercises Win32Registry against the real registry. Text values are written, read and removed
 * under a scratch key of the current user. Values of other types and missing keys must read as
 * nothing, the classes root is read, and expandable strings must come back expanded. Key names,
 * value names and data are GBK strings with non-ASCII characters, so the wide conversion on each
 * side is exercised too. The fixture deletes the whole scratch tree before and after every test,
 * so no value carries over between tests.
 */
#include "platform/win32/win32_registry.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "platform/win32/gbk.h"

namespace korvane::win32 {
namespace {

// Values live under a test key of the current user, removed before and after each test.
class Win32RegistryTest : public ::testing::Test {
  protected:
    // RegDeleteTreeW removes the key together with all its subkeys; its result is ignored because
    // on a first run there is nothing to delete.
    void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\KorvaneTest"); }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\KorvaneTest"); }

    static constexpr RegistryRoot user = RegistryRoot::current_user;
    // A subkey below the scratch key, so write_text has to create it, and deleting the tree
    // removes it.
    const std::string key = "Software\\KorvaneTest\\启动誠";
    Win32Registry registry_;
};

TEST_F(Win32RegistryTest, TextValuesAreWrittenReadAndRemoved) {
    const std::string name = "Korvane誠";
    const std::string path = "C:\\程序\\數據誠\\Korvane.exe";

    // Before any write even the key is missing, and that too must read as nullopt.
    EXPECT_EQ(registry_.read_text(user, key, name), std::nullopt);
    ASSERT_TRUE(registry_.write_text(user, key, name, path));
    EXPECT_EQ(registry_.read_text(user, key, name), path);
    // An empty string is still a stored value, so it reads back as "" and not as nullopt.
    ASSERT_TRUE(registry_.write_text(user, key, name, ""));
    EXPECT_EQ(registry_.read_text(user, key, name), "");

    EXPECT_TRUE(registry_.remove_value(user, key, name));
    EXPECT_EQ(registry_.read_text(user, key, name), std::nullopt);
    // Removing a value that is already gone reports false.
    EXPECT_FALSE(registry_.remove_value(user, key, name));
}

TEST_F(Win32RegistryTest, ValuesThatAreNotTextReadAsNothing) {
    DWORD number = 7;
    // Written with the raw API, bypassing Win32Registry, so that a REG_DWORD of 4 bytes sits under
    // the name read_text will look up.
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\KorvaneTest", L"number", REG_DWORD, &number,
                              sizeof number),
              ERROR_SUCCESS);
    EXPECT_EQ(registry_.read_text(user, "Software\\KorvaneTest", "number"), std::nullopt);
    // A key that does not exist gives nullopt, just as a value of the wrong type does.
    EXPECT_EQ(registry_.read_text(user, "Software\\KorvaneTest\\missing", "number"), std::nullopt);
}

TEST_F(Win32RegistryTest, ClassesRootIsReadAndExpandableValuesComeExpanded) {
    // Wine's fresh prefix knows no ".txt"; ".lnk" it registers as Windows does.
    EXPECT_EQ(registry_.read_text(RegistryRoot::classes_root, ".lnk", ""), "lnkfile");

    const std::wstring value = L"%SystemRoot%\\程序誠";
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\KorvaneTest", L"expandable", REG_EXPAND_SZ,
                              value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    wchar_t root[MAX_PATH] = {};
    ASSERT_GT(GetEnvironmentVariableW(L"SystemRoot", root, MAX_PATH), 0u);
    // The expected text is built from this process's own SystemRoot, so the check does not depend
    // on where the system folder lies.
    EXPECT_EQ(registry_.read_text(user, "Software\\KorvaneTest", "expandable"), to_gbk(root) + "\\程序誠");
}

} // namespace
} // namespace korvane::win32
