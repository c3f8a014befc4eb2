// The INI engine (core/ini.h) on any file text: reading and every kind of writing.
//
// Reading: IniDocument and the one-shot functions give the same answers, copies of a document
// too. Writing, with names and a value chosen from the text's own names or made up:
// - write_value: the value reads back (written through value_to_store), every other key of
//   every section reads as before, and the lines are the old ones with one line changed or
//   the new lines added (a last line without a line break gets "\r\n");
// - erase_key: one key line of that name goes and nothing else, every other key reads as
//   before; a blank line never disappears with it;
// - erase_section: the section's lines go and nothing else, every other section reads as
//   before.
// The choices come from the end of the input, the file text is the rest.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ini.h"
#include "core/text.h"
#include "fuzz/checks.h"

using namespace korvane;

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '\x1A';
}

std::string trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back()))
        s.remove_suffix(1);
    return std::string(s);
}

bool same_name(std::string_view a, std::string_view b) {
    return text::equals_nocase(trim(a), trim(b));
}

// A line of the text and the line break that ends it ("" for a last line without one).
struct Line {
    std::string_view content, end;
    friend bool operator==(const Line& a, const Line& b) { return a.content == b.content && a.end == b.end; }
};

std::vector<Line> lines_of(std::string_view text) {
    if (text.substr(0, byte_order_mark.size()) == byte_order_mark) text.remove_prefix(byte_order_mark.size());
    std::vector<Line> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = begin;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        std::size_t next = end;
        if (next < text.size()) next += text.compare(next, 2, "\r\n") == 0 ? 2 : 1;
        lines.push_back({text.substr(begin, end - begin), text.substr(end, next - end)});
        begin = next;
    }
    return lines;
}

// The lines two texts share at the start and at the end; what lies between is the change.
struct Change {
    std::vector<Line> removed, added;
    std::size_t at = 0; // index of the first changed line
};

Change change_between(const std::vector<Line>& before, const std::vector<Line>& after) {
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    Change change;
    change.at = head;
    change.removed.assign(before.begin() + head, before.end() - tail);
    change.added.assign(after.begin() + head, after.end() - tail);
    return change;
}

bool is_key_line_named(const Line& line, std::string_view key) {
    const std::string content = trim(line.content);
    if (!content.empty() && content.front() == '[' && content.find(']') != std::string::npos) return false;
    return same_name(std::string_view(content).substr(0, content.find('=')), key);
}

// Names a writer may use: a key name that reads back as a key of that name has no "=", no
// line break, and does not start like a section line; a section name has no line break and
// no lead byte that would take its closing "]" along. Both are trimmed, as the engine trims.
bool writable_key(const std::string& key) {
    return key.find_first_of("=\r\n") == std::string::npos && (key.empty() || key.front() != '[') &&
           trim(key) == key;
}

bool writable_section(const std::string& section) {
    return section.find_first_of("\r\n") == std::string::npos && fuzz::well_formed_gbk(section) &&
           trim(section) == section;
}

// The text's own names, for the choices to find things that are there.
struct Names {
    std::vector<std::string> sections{""}, keys;
};

Names names_in(std::string_view text) {
    Names names;
    for (std::string& section : ini::section_names(text))
        if (names.sections.size() < 24) names.sections.push_back(std::move(section));
    for (const Line& line : lines_of(text)) {
        const std::string content = trim(line.content);
        if (content.empty() || content.front() == '[') continue;
        std::string key = trim(std::string_view(content).substr(0, content.find('=')));
        if (writable_key(key) && names.keys.size() < 24) names.keys.push_back(std::move(key));
    }
    return names;
}

// Made-up names and values from pieces that matter to the engine: letters of both cases,
// blanks, brackets, "=", quotes and double-byte characters, one with a trail byte "]" and one
// with a trail byte "\".
std::string made_up(FuzzedDataProvider& in, std::size_t most) {
    static const char* const pieces[] = {"a", "B",  "k", " ",        "\t",       "[",        "]",        "=",
                                         ";", "\"", "'", "\xD6\xD0", "\xCE\xC4", "\x81\x5D", "\xDF\x5C", "1"};
    std::string out;
    const std::size_t length = in.ConsumeIntegralInRange<std::size_t>(0, most);
    for (std::size_t i = 0; i < length; ++i)
        out += pieces[in.ConsumeIntegralInRange<std::size_t>(0, std::size(pieces) - 1)];
    return out;
}

std::string pick(FuzzedDataProvider& in, const std::vector<std::string>& known) {
    const std::size_t choice = in.ConsumeIntegralInRange<std::size_t>(0, known.size());
    return choice < known.size() ? known[choice] : trim(made_up(in, 6));
}

// Every key of every section reads the same in both texts, except section/key themselves
// (or the whole section when key is null).
void check_others_unchanged(std::string_view before_text, std::string_view after_text, const Names& names,
                            const std::string& section, const std::string* key) {
    const ini::IniDocument before(before_text), after(after_text);
    for (const std::string& s : names.sections) {
        const bool in_section = same_name(s, section);
        if (in_section && !key) continue;
        for (const std::string& k : names.keys)
            if (!in_section || !same_name(k, *key)) FUZZ_CHECK(before.value(s, k) == after.value(s, k));
    }
}

void check_reading(std::string_view text, const Names& names, FuzzedDataProvider& in) {
    const ini::IniDocument document(text);
    const ini::IniDocument copy = document;
    FUZZ_CHECK(document.section_names() == ini::section_names(text));
    FUZZ_CHECK(copy.section_names() == document.section_names());
    for (int i = 0; i < 4; ++i) {
        const std::string section = pick(in, names.sections), key = pick(in, names.keys);
        const std::string value = ini::read_value(text, section, key);
        FUZZ_CHECK(document.value(section, key) == value);
        FUZZ_CHECK(copy.value(section, key) == value);
    }
}

void check_write(std::string_view text, const Names& names, FuzzedDataProvider& in) {
    const std::string section = pick(in, names.sections), key = pick(in, names.keys);
    // The value as a caller has it: one line, no blanks around it (those do not read back).
    const std::string value = trim(made_up(in, 10));
    if (!writable_section(section) || !writable_key(key)) return;
    const std::string after = ini::write_value(text, section, key, ini::value_to_store(value));

    FUZZ_CHECK(ini::read_value(after, section, key) == value);
    FUZZ_CHECK(ini::IniDocument(after).value(section, key) == value);
    check_others_unchanged(text, after, names, section, &key);

    std::vector<std::string> sections = ini::section_names(text);
    const bool known =
        section.empty() || std::any_of(sections.begin(), sections.end(),
                                       [&](const std::string& s) { return same_name(s, section); });
    if (!known) sections.push_back(section);
    FUZZ_CHECK(ini::section_names(after) == sections);

    const Change change = change_between(lines_of(text), lines_of(after));
    FUZZ_CHECK(change.removed.size() <= 1);
    if (change.removed.size() == 1 && change.removed[0].end.empty() && change.added.size() >= 2 &&
        change.added[0].content == change.removed[0].content) {
        // a new key or section after a last line that had no line break
        FUZZ_CHECK(change.added[0].end == "\r\n" && change.added.size() <= 3);
    } else if (change.removed.size() == 1) {
        FUZZ_CHECK(change.added.size() == 1 && change.added[0].end == change.removed[0].end);
        FUZZ_CHECK(is_key_line_named(change.added[0], key));
    } else {
        FUZZ_CHECK(change.added.size() <= 2);
    }
}

void check_erase_key(std::string_view text, const Names& names, FuzzedDataProvider& in) {
    const std::string section = pick(in, names.sections), key = pick(in, names.keys);
    if (!writable_key(key)) return;
    const std::string after = ini::erase_key(text, section, key);
    FUZZ_CHECK(ini::section_names(after) == ini::section_names(text));
    check_others_unchanged(text, after, names, section, &key);

    const std::vector<Line> before_lines = lines_of(text);
    const Change change = change_between(before_lines, lines_of(after));
    if (change.removed.empty()) {
        FUZZ_CHECK(change.added.empty());
        return;
    }
    FUZZ_CHECK(is_key_line_named(change.removed.back(), key));
    if (change.removed.size() == 1) {
        FUZZ_CHECK(change.added.empty());
        return;
    }
    // The line before a lone "\r" line end gets "\r\n" when an empty "\n" line follows the
    // key line: joined, the "\r" and the "\n" would read as one line break.
    FUZZ_CHECK(change.removed.size() == 2 && change.added.size() == 1);
    FUZZ_CHECK(change.removed[0].content == change.added[0].content);
    FUZZ_CHECK(change.removed[0].end == "\r" && change.added[0].end == "\r\n");
    const std::size_t following = change.at + 2;
    FUZZ_CHECK(following < before_lines.size() && before_lines[following].content.empty() &&
               before_lines[following].end == "\n");
}

void check_erase_section(std::string_view text, const Names& names, FuzzedDataProvider& in) {
    const std::string section = pick(in, names.sections);
    const std::string after = ini::erase_section(text, section);
    check_others_unchanged(text, after, names, section, nullptr);
    const Change change = change_between(lines_of(text), lines_of(after));
    FUZZ_CHECK(change.added.empty());
    if (change.removed.empty() || section.empty()) return;
    std::vector<std::string> sections = ini::section_names(text);
    const auto first = std::find_if(sections.begin(), sections.end(),
                                    [&](const std::string& s) { return same_name(s, section); });
    FUZZ_CHECK(first != sections.end());
    sections.erase(first);
    FUZZ_CHECK(ini::section_names(after) == sections);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The choices take bytes from the end, the text from the start: a fixed number of choice
    // bytes keeps the text of a seed the same whatever the engine's answers are.
    const std::size_t choice_bytes = std::min<std::size_t>(size, 64);
    FuzzedDataProvider in(data + size - choice_bytes, choice_bytes);
    const std::string_view text = fuzz::bytes_of(data, size - choice_bytes);
    const Names names = names_in(text);

    check_reading(text, names, in);
    switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0:
        check_write(text, names, in);
        break;
    case 1:
        check_erase_key(text, names, in);
        break;
    default:
        check_erase_section(text, names, in);
    }
    return 0;
}
