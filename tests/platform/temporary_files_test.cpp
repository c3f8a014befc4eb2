#include "platform/temporary_files.h"

#include <gtest/gtest.h>

#include <string>

using namespace korvane;

namespace {

TEST(TemporaryFileNames, EveryNameAWriteMakesIsRecognised) {
    EXPECT_EQ(temporary_file_suffix(4242, 7), ".~4242-7.tmp");
    for (std::string target : {"data.s", "常用.ini", "a", "1f3a.png", "x.~1-2.tmp", "誠"})
        for (unsigned long pid : {0ul, 4242ul, 4294967295ul})
            for (unsigned counter : {0u, 15u, 4294967295u})
                EXPECT_TRUE(is_temporary_file_name(target + temporary_file_suffix(pid, counter)))
                    << target << " " << pid << " " << counter;
}

TEST(TemporaryFileNames, OnlyThatExactFormIsTakenForOne) {
    const struct {
        const char* name;
        bool ours;
    } cases[] = {
        {"data.s.~12-0.tmp", true},
        {"a.~1-2.tmp", true},
        {"常用.ini.~99-3.tmp", true},
        {"x.tmp", false},          // a user's own temporary file
        {"a.~b.tmp", false},       // an editor's backup
        {".~1-2.tmp", false},      // no target name before it
        {"a.~1-.tmp", false},      // a counter is missing
        {"a.~-2.tmp", false},      // a process id is missing
        {"a.~12.tmp", false},      // no "-" between them
        {"a.~1-2-3.tmp", false},   // one number too many
        {"a.~x1-2.tmp", false},    // not only digits
        {"a.~1-2.TMP", false},     // a write never makes upper case
        {"a.~1-2.tmp.bak", false}, // something after it
        {"a~1-2.tmp", false},      // no "." before the "~"
        {"a.1-2.tmp", false},      // no "~"
        {"a.~1 -2.tmp", false},    // a space
        {"a.~１-2.tmp", false},    // a full-width digit
        {"", false},
        {".tmp", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_temporary_file_name(c.name), c.ours) << c.name;
}

} // namespace
