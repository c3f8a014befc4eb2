#pragma once
// A hotkey as the settings file stores it ("modifiers+key", 8+192 for Win+`) and as people
// write it ("Win+`").
#include <string>

namespace korvane {

// The hotkey text "modifiers+key"; an empty text is the Windows key with the grave-accent
// key (8+192). False for any other form, and for modifiers outside 0 to 15 or a key code
// outside 1 to 254: nothing is registered then.
struct HotkeyCombination {
    int modifiers = 0;
    int key_code = 0;
    friend bool operator==(const HotkeyCombination& a, const HotkeyCombination& b) {
        return a.modifiers == b.modifiers && a.key_code == b.key_code;
    }
};
bool parse_hotkey_text(const std::string& text, HotkeyCombination& out);

// The stored text of a combination: "5+75".
std::string hotkey_text_of(const HotkeyCombination& combo);

// The combination as people write it: "Win+`", "Ctrl+Alt+K", "F2".
std::string hotkey_in_words(const HotkeyCombination& combo);

} // namespace korvane
