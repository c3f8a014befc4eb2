/*
 * Converts hotkey combinations between the settings text "modifiers+key" and words like
 * "Ctrl+Alt+K". Parsing takes exactly two parts in the allowed ranges, and an empty text means the
 * default. The words spell each set modifier bit in Ctrl, Shift, Alt, Win order, then the key's
 * printed name.
 */
#include "system/hotkey_combination.h"

#include <utility>
#include <vector>

#include "core/numbers.h"
#include "core/text.h"

namespace korvane {

namespace {

constexpr int default_hotkey_modifiers = 8;  // the Windows key
constexpr int default_hotkey_key_code = 192; // the grave-accent key

// A key by its virtual-key code, as printed on the keyboard.
std::string key_name(int code) {
    // Digits and letters have codes equal to their characters, so 75 prints as K.
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z'))
        return std::string(1, static_cast<char>(code));
    // 112 is F1, so 113 gives F2 and 135 gives F24.
    if (code >= 112 && code <= 135) return "F" + std::to_string(code - 111);
    if (code >= 96 && code <= 105) return "Num" + std::to_string(code - 96);
    static const std::pair<int, const char*> names[] = {
        {8, "Backspace"},    {9, "Tab"},     {13, "Enter"},  {19, "Pause"},    {20, "CapsLock"},
        {27, "Esc"},         {32, "Space"},  {33, "PageUp"}, {34, "PageDown"}, {35, "End"},
        {36, "Home"},        {37, "Left"},   {38, "Up"},     {39, "Right"},    {40, "Down"},
        {44, "PrintScreen"}, {45, "Insert"}, {46, "Delete"}, {106, "Num*"},    {107, "Num+"},
        {109, "Num-"},       {110, "Num."},  {111, "Num/"},  {144, "NumLock"}, {145, "ScrollLock"},
        {186, ";"},          {187, "="},     {188, ","},     {189, "-"},       {190, "."},
        {191, "/"},          {192, "`"},     {219, "["},     {220, "\\"},      {221, "]"},
        {222, "'"}};
    for (const auto& [c, name] : names)
        if (c == code) return name;
    // Any other code prints as 键码 and its number, for example 键码7 for 7.
    return "键码" + std::to_string(code);
}

} // namespace

bool parse_hotkey_text(const std::string& text, HotkeyCombination& out) {
    if (text.empty()) {
        out = {default_hotkey_modifiers, default_hotkey_key_code};
        return true;
    }
    std::vector<std::string> parts = text::split(text, "+");
    // A text with a second '+', such as 8+192+1, fails here.
    if (parts.size() != 2) return false;
    const HotkeyCombination combo{to_int(parts[0]), to_int(parts[1])};
    // 9+65 passes (Ctrl+Win+A); 16+65 and 8+255 fail.
    if (combo.modifiers < 0 || combo.modifiers > 15 || combo.key_code < 1 || combo.key_code > 254)
        return false;
    out = combo;
    return true;
}

std::string hotkey_text_of(const HotkeyCombination& combo) {
    return std::to_string(combo.modifiers) + "+" + std::to_string(combo.key_code);
}

std::string hotkey_in_words(const HotkeyCombination& combo) {
    static const std::pair<int, const char*> modifiers[] = {
        {1, "Ctrl"}, {2, "Shift"}, {4, "Alt"}, {8, "Win"}};
    std::string words;
    // Bits are read in table order, so modifiers 12 give "Alt+Win+" before the key name.
    for (const auto& [bit, name] : modifiers)
        if (combo.modifiers & bit) words += std::string(name) + "+";
    return words + key_name(combo.key_code);
}

} // namespace korvane
