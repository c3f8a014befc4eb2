// Checks that the fuzz build gives the program's texts the GBK bytes the gcc build gives them
// (see CMakeLists.txt). The literals here and in the headers and sources it calls went through
// gbk_escape like every source of the fuzz build; the expected bytes are spelled as escapes,
// or known from the gcc build's own tests. scripts/fuzz runs it before any target and stops
// when it fails.
#include <cstdio>
#include <string>

#include "intake/icon_files.h"
#include "reminders/records.h"
#include "system/hotkey.h"

namespace {

int failures = 0;

std::string hex(const std::string& bytes) {
    std::string out;
    char digits[4];
    for (const char c : bytes) {
        std::snprintf(digits, sizeof digits, "%02X ", static_cast<unsigned char>(c));
        out += digits;
    }
    return out;
}

void expect(const char* what, const std::string& got, const std::string& want) {
    if (got == want) return;
    ++failures;
    std::fprintf(stderr, "gbk_literals: %s\n    got  %s\n    want %s\n", what, hex(got).c_str(),
                 hex(want).c_str());
}

} // namespace

int main() {
    using namespace korvane;
    expect("a literal of this file", "每年", "\xC3\xBF\xC4\xEA");
    // 運 is DF 5C: its second byte is a backslash, which must not escape the quote after it.
    expect("a character whose second byte is a backslash", std::string("運\"x"), "\xDF\x5C\x22x");
    expect("characters next to digits", "8时30分",
           "8\xCA\xB1"
           "30\xB7\xD6");
    expect("a header's literal", hotkey_text::registration_failed,
           "\xD7\xA2\xB2\xE1\xC8\xC8\xBC\xFC\xCA\xA7\xB0\xDC\xA3\xA1");
    expect("a pattern expanded by reminders/records.cpp",
           expand_pattern("每年每月每日8时30分", LocalTime{2024, 5, 20, 8, 30, 0, 2}),
           "2024\xC4\xEA"
           "5\xD4\xC2"
           "20\xC8\xD5"
           "8\xCA\xB1"
           "30\xB7\xD6");
    // The hash of "2024年12月31日" and "记事本" that the gcc build's tests expect: the date's
    // units come from intake/icon_files.cpp, the name from this file.
    expect("the icon hash of intake/icon_files.cpp", icon_hash(LocalTime{2024, 12, 31, 0, 0, 0}, "记事本"),
           "c7f3c73f8bdc993f08459c3d04a1f1d5");
    if (failures == 0) std::puts("gbk_literals: the fuzz build's texts are the GBK bytes of the gcc build");
    return failures == 0 ? 0 : 1;
}
