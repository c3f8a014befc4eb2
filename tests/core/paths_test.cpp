#include "core/paths.h"

#include <gtest/gtest.h>

using namespace korvane;

TEST(Paths, PlainFileNamesOnly) {
    struct Case {
        const char* name;
        bool plain;
    } cases[] = {
        {"常用", true},
        {"a1b2c3.ico", true},
        {"", false},
        {".", false},
        {"..", false},
        {"..\\..\\x", false},
        {"a/b", false},
        {"c:x", false},
        {"a*b", false},
        {"a?b", false},
        {"a\"b", false},
        {"a<b", false},
        {"a>b", false},
        {"a|b", false},
        {"CON", false},
        {"nul.txt", false},
        {"com1", false},
        {"Lpt9.ini", false},
        {"console", true},
        {"com10", true},
        {"trailing.", false},
        {"tab\tname", false},
        // "誠" is 0xD5 0x5C in GBK: its second byte is not a separator
        {"\xD5\x5C", true},
        {"\xD5\x5C\\x", false},
        // a lead byte before a byte that cannot follow it is no character: the byte is checked
        {"\x81:x", false},
        {"\x81/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_plain_file_name(c.name), c.plain) << c.name;
}

TEST(Paths, FolderAndNameSplitRespectsDoubleByteCharacters) {
    EXPECT_EQ(directory_of("C:\\prog\\Korvane.exe"), "C:\\prog");
    EXPECT_EQ(file_name_of("C:\\prog\\Korvane.exe"), "Korvane.exe");
    EXPECT_EQ(directory_of("Korvane.exe"), "");
    EXPECT_EQ(file_name_of("C:\\\xD5\x5C.exe"), "\xD5\x5C.exe");
    EXPECT_EQ(directory_of("C:\\\xD5\x5C\\a.exe"), "C:\\\xD5\x5C");
}
