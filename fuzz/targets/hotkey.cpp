// The hotkey text of the settings file (system/hotkey.h) on any text: parse_hotkey_text takes
// exactly "modifiers+key" with modifiers 0 to 15 and a key code 1 to 254 read as to_int reads
// numbers (one "+" at the very end is no third part: the text splitter drops the empty piece
// after a trailing separator), and the text written for what it took reads back the same. to_int itself is
// compared with strtoll clamped to 32 bits, the atoi it stands for.
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "core/numbers.h"
#include "fuzz/checks.h"
#include "system/hotkey_combination.h"

using namespace korvane;

namespace {

int atoi_clamped(const std::string& text) {
    errno = 0;
    const long long n = std::strtoll(text.c_str(), nullptr, 10);
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return static_cast<int>(n);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::bytes_of(data, size));
    // strtoll stops at a zero byte, as a text read from a file does.
    const std::string c_text = text.substr(0, text.find('\0'));
    FUZZ_CHECK(to_int(c_text) == atoi_clamped(c_text));

    HotkeyCombination combo{-1, -1};
    const bool taken = parse_hotkey_text(text, combo);
    const std::size_t plus = text.find('+');
    if (text.empty()) {
        FUZZ_CHECK(taken && combo == (HotkeyCombination{8, 192}));
        return 0;
    }
    // A lead byte takes the byte after it along, "+" too: the split below holds for GBK text.
    if (!fuzz::well_formed_gbk(text)) return 0;
    if (text.size() > 1 && text.back() == '+' && text[text.size() - 2] != '+') {
        HotkeyCombination without;
        FUZZ_CHECK(taken == parse_hotkey_text(text.substr(0, text.size() - 1), without));
        FUZZ_CHECK(!taken || without == combo);
        return 0;
    }
    if (plus == std::string::npos || text.find('+', plus + 1) != std::string::npos) {
        FUZZ_CHECK(!taken);
        return 0;
    }
    const int modifiers = to_int(text.substr(0, plus)), key_code = to_int(text.substr(plus + 1));
    FUZZ_CHECK(taken == (modifiers >= 0 && modifiers <= 15 && key_code >= 1 && key_code <= 254));
    if (!taken) return 0;
    FUZZ_CHECK(combo == (HotkeyCombination{modifiers, key_code}));
    HotkeyCombination again;
    FUZZ_CHECK(parse_hotkey_text(hotkey_text_of(combo), again) && again == combo);
    FUZZ_CHECK(!hotkey_in_words(combo).empty());
    return 0;
}
