#include "core/ini.h"

#include <optional>

namespace korvane::ini {
namespace {

constexpr std::string_view utf8_byte_order_mark = "\xEF\xBB\xBF";
constexpr std::string_view line_break = "\r\n";

bool is_lead_byte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x81 && byte <= 0xFE;
}

// The profile functions take these for white space (0x1A is the old end-of-file mark).
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '\x1A';
}

bool is_line_break(char c) {
    return c == '\r' || c == '\n';
}

char ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A trail byte may look like an ASCII letter (or "]"), so both walks step over whole
// double-byte characters.
bool names_equal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (is_lead_byte(a[i]) && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
            ++i;
        } else if (ascii_lower(a[i]) != ascii_lower(b[i])) {
            return false;
        }
    }
    return true;
}

std::size_t name_hash(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (is_lead_byte(c) && i + 1 < name.size()) {
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
            c = name[++i];
        } else {
            c = ascii_lower(c);
        }
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return static_cast<std::size_t>(hash);
}

// The last "]" of a section line that is a character of its own, not the trail byte of one.
std::optional<std::size_t> last_closing_bracket(std::string_view line) {
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (is_lead_byte(line[i]) && i + 1 < line.size()) {
            ++i;
        } else if (line[i] == ']') {
            found = i;
        }
    }
    return found;
}

std::string_view without_enclosing_quotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::size_t text_start(std::string_view text) {
    return text.substr(0, utf8_byte_order_mark.size()) == utf8_byte_order_mark ? utf8_byte_order_mark.size()
                                                                               : 0;
}

// One line of the file: its text runs from begin to end, the next line starts at next.
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t next = 0;
};

Line line_at(std::string_view text, std::size_t begin) {
    Line line{begin, begin, begin};
    while (line.end < text.size() && !is_line_break(text[line.end]))
        ++line.end;
    line.next = line.end;
    if (line.next < text.size()) {
        line.next +=
            (text[line.next] == '\r' && line.next + 1 < text.size() && text[line.next + 1] == '\n') ? 2 : 1;
    }
    return line;
}

// What a line says. Views point into the file text.
struct LineMeaning {
    enum class Kind { blank, section, key } kind = Kind::blank;
    std::string_view name;      // section or key name, trimmed
    bool has_value = false;     // a key line with "="
    std::string_view raw_value; // trimmed, quotes still on
};

LineMeaning meaning_of(std::string_view line) {
    LineMeaning meaning;
    const std::string_view content = trim(line);
    if (content.empty()) return meaning;
    if (content.front() == '[') {
        if (const auto close = last_closing_bracket(content)) {
            meaning.kind = LineMeaning::Kind::section;
            meaning.name = trim(content.substr(1, *close - 1));
            return meaning;
        }
        // a "[" line without "]" is an ordinary key line, as the profile functions read it
    }
    meaning.kind = LineMeaning::Kind::key;
    const std::size_t equals = content.find('='); // "=" is never a trail byte
    meaning.name = trim(content.substr(0, equals));
    if (equals != std::string_view::npos) {
        meaning.has_value = true;
        meaning.raw_value = trim(content.substr(equals + 1));
    }
    return meaning;
}

// Where one section lies in the text. The lines before the first section line form the
// section named "", which every file has.
struct SectionSpan {
    std::size_t begin = 0;       // its section line, or the start of the text
    std::size_t body_begin = 0;  // its first line after the section line
    std::size_t body_end = 0;    // the next section line, or the end of the text
    std::size_t content_end = 0; // just after its last non-blank line (body_begin when none)
};

// The sections of the text in file order, the unnamed one first.
template <typename Visit> // bool visit(std::string_view name, const SectionSpan&): false stops
void for_each_section(std::string_view text, Visit visit) {
    std::string_view name;
    SectionSpan span;
    span.begin = span.body_begin = span.content_end = text_start(text);
    for (std::size_t pos = span.begin; pos < text.size();) {
        const Line line = line_at(text, pos);
        const LineMeaning meaning = meaning_of(text.substr(line.begin, line.end - line.begin));
        if (meaning.kind == LineMeaning::Kind::section) {
            span.body_end = line.begin;
            if (!visit(name, span)) return;
            name = meaning.name;
            span.begin = line.begin;
            span.body_begin = span.content_end = line.next;
        } else if (meaning.kind == LineMeaning::Kind::key) {
            span.content_end = line.next;
        }
        pos = line.next;
    }
    span.body_end = text.size();
    visit(name, span);
}

std::optional<SectionSpan> find_section(std::string_view text, std::string_view section) {
    std::optional<SectionSpan> found;
    for_each_section(text, [&](std::string_view name, const SectionSpan& span) {
        if (names_equal(name, section)) found = span;
        return !found;
    });
    return found;
}

struct KeyLine {
    Line line;
    LineMeaning meaning;
};

std::optional<KeyLine> find_key(std::string_view text, const SectionSpan& span, std::string_view key) {
    for (std::size_t pos = span.body_begin; pos < span.body_end;) {
        const Line line = line_at(text, pos);
        const LineMeaning meaning = meaning_of(text.substr(line.begin, line.end - line.begin));
        if (meaning.kind == LineMeaning::Kind::key && names_equal(meaning.name, key))
            return KeyLine{line, meaning};
        pos = line.next;
    }
    return std::nullopt;
}

std::string replaced(std::string_view text, std::size_t begin, std::size_t end, std::string_view with) {
    std::string result;
    result.reserve(text.size() - (end - begin) + with.size());
    result.append(text.substr(0, begin)).append(with).append(text.substr(end));
    return result;
}

// A new line is added after a line that ends the text without a line break: the old line
// keeps its bytes and gets the break it was missing.
bool needs_break_before(std::string_view text, std::size_t insert_at) {
    return insert_at > text_start(text) && !is_line_break(text[insert_at - 1]);
}

// An edit that leaves the text starting with the bytes of a byte order mark, where it did not
// start with one, would make readers skip them (a GBK name can begin with those bytes): a mark
// of its own goes before them, so that they stay part of the first line.
std::string keeping_first_line(std::string_view before, std::string after) {
    if (text_start(before) == 0 && text_start(after) != 0) after.insert(0, utf8_byte_order_mark);
    return after;
}

std::string key_line(std::string_view key, std::string_view value) {
    std::string line;
    line.reserve(key.size() + 1 + value.size() + line_break.size());
    line.append(key).append("=").append(value).append(line_break);
    return line;
}

std::string with_new_key(std::string_view text, const SectionSpan& span, std::string_view key,
                         std::string_view value) {
    std::string insertion =
        needs_break_before(text, span.content_end) ? std::string(line_break) : std::string();
    insertion += key_line(key, value);
    return replaced(text, span.content_end, span.content_end, insertion);
}

std::string with_new_section(std::string_view text, std::string_view section, std::string_view key,
                             std::string_view value) {
    std::string result(text);
    if (needs_break_before(text, text.size())) result += line_break;
    result.append("[").append(section).append("]").append(line_break);
    result += key_line(key, value);
    return result;
}

// The value goes where the old one stood; what comes before it on the line stays as it was.
std::string with_replaced_value(std::string_view text, const KeyLine& found, std::string_view value) {
    const std::string_view line = text.substr(found.line.begin, found.line.end - found.line.begin);
    if (!found.meaning.has_value) {
        const std::size_t name_end = found.meaning.name.data() + found.meaning.name.size() - text.data();
        return replaced(text, name_end, found.line.end, "=" + std::string(value));
    }
    std::size_t value_begin = found.line.begin + line.find('=') + 1;
    while (value_begin < found.line.end && is_blank(text[value_begin]))
        ++value_begin;
    return replaced(text, value_begin, found.line.end, value);
}

std::string_view first_line_of(std::string_view value) {
    std::size_t end = 0;
    while (end < value.size() && !is_line_break(value[end]))
        ++end;
    return value.substr(0, end);
}

bool holds_line_break(std::string_view name) {
    return first_line_of(name).size() != name.size();
}

std::string_view without_leading_blanks(std::string_view value) {
    while (!value.empty() && is_blank(value.front()))
        value.remove_prefix(1);
    return value;
}

} // namespace

// ---- IniDocument ----

std::size_t IniDocument::NameHash::operator()(std::string_view name) const {
    return name_hash(name);
}

bool IniDocument::NameEqual::operator()(std::string_view a, std::string_view b) const {
    return names_equal(a, b);
}

std::size_t IniDocument::KeyHash::operator()(const KeyRef& key) const {
    return name_hash(key.name) ^ (static_cast<std::size_t>(key.section) * 0x9E3779B97F4A7C15ull);
}

bool IniDocument::KeyEqual::operator()(const KeyRef& a, const KeyRef& b) const {
    return a.section == b.section && names_equal(a.name, b.name);
}

IniDocument::IniDocument(std::string_view file_text) : text_(file_text.begin(), file_text.end()) {
    index_text();
}

IniDocument::IniDocument(const IniDocument& other)
    : IniDocument(std::string_view(other.text_.data(), other.text_.size())) {}

IniDocument& IniDocument::operator=(const IniDocument& other) {
    if (this != &other) *this = IniDocument(other);
    return *this;
}

void IniDocument::index_text() {
    const std::string_view text(text_.data(), text_.size());
    constexpr std::uint32_t unnamed_section = 0;
    section_index_.emplace(std::string_view(), unnamed_section);
    // Keys of a repeated section are never read, so they go nowhere.
    std::optional<std::uint32_t> current = unnamed_section;
    std::uint32_t section_count = 1;
    for (std::size_t pos = text_start(text); pos < text.size();) {
        const Line line = line_at(text, pos);
        const LineMeaning meaning = meaning_of(text.substr(line.begin, line.end - line.begin));
        if (meaning.kind == LineMeaning::Kind::section) {
            if (!meaning.name.empty()) listed_sections_.push_back(meaning.name);
            const bool first_of_its_name = section_index_.emplace(meaning.name, section_count).second;
            current = first_of_its_name ? std::optional<std::uint32_t>(section_count++) : std::nullopt;
        } else if (meaning.kind == LineMeaning::Kind::key && current) {
            values_.emplace(KeyRef{*current, meaning.name}, without_enclosing_quotes(meaning.raw_value));
        }
        pos = line.next;
    }
}

std::string IniDocument::value(std::string_view section, std::string_view key) const {
    const auto found_section = section_index_.find(trim(section));
    if (found_section == section_index_.end()) return {};
    const auto found = values_.find(KeyRef{found_section->second, trim(key)});
    return found == values_.end() ? std::string() : std::string(found->second);
}

std::vector<std::string> IniDocument::section_names() const {
    return std::vector<std::string>(listed_sections_.begin(), listed_sections_.end());
}

// ---- one-shot operations on the text ----

std::string read_value(std::string_view file_text, std::string_view section, std::string_view key) {
    const auto span = find_section(file_text, trim(section));
    if (!span) return {};
    const auto found = find_key(file_text, *span, trim(key));
    if (!found) return {};
    return std::string(without_enclosing_quotes(found->meaning.raw_value));
}

std::vector<std::string> section_names(std::string_view file_text) {
    std::vector<std::string> names;
    bool unnamed = true;
    for_each_section(file_text, [&](std::string_view name, const SectionSpan&) {
        if (!unnamed && !name.empty()) names.emplace_back(name);
        unnamed = false;
        return true;
    });
    return names;
}

std::string write_value(std::string_view file_text, std::string_view section, std::string_view key,
                        std::string_view value) {
    section = trim(section);
    key = trim(key);
    if (holds_line_break(section) || holds_line_break(key)) return std::string(file_text);
    // Leading blanks would not be read back, so they are not written either.
    value = without_leading_blanks(first_line_of(value));

    const auto span = find_section(file_text, section);
    if (!span) return with_new_section(file_text, section, key, value);
    const auto found = find_key(file_text, *span, key);
    if (!found) return keeping_first_line(file_text, with_new_key(file_text, *span, key, value));
    if (found->meaning.has_value && found->meaning.raw_value == value) return std::string(file_text);
    return with_replaced_value(file_text, *found, value);
}

std::string erase_key(std::string_view file_text, std::string_view section, std::string_view key) {
    section = trim(section);
    key = trim(key);
    // The first such key goes, looking through a repeated section too.
    std::optional<KeyLine> found;
    for_each_section(file_text, [&](std::string_view name, const SectionSpan& span) {
        if (names_equal(name, section)) found = find_key(file_text, span, key);
        return !found;
    });
    if (!found) return std::string(file_text);
    // A lone "\r" before the key line and an empty "\n" line after it would meet as one "\r\n"
    // and the blank line would be gone: the line before gets "\r\n" of its own instead.
    const Line& line = found->line;
    const bool would_join = line.begin > 0 && file_text[line.begin - 1] == '\r' &&
                            line.next < file_text.size() && file_text[line.next] == '\n';
    return keeping_first_line(file_text, replaced(file_text, line.begin, line.next, would_join ? "\n" : ""));
}

std::string erase_section(std::string_view file_text, std::string_view section) {
    const auto span = find_section(file_text, trim(section));
    if (!span) return std::string(file_text);
    return keeping_first_line(file_text, replaced(file_text, span->begin, span->body_end, {}));
}

std::string value_to_store(std::string_view value) {
    const bool enclosed =
        value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
    return enclosed ? "\"" + std::string(value) + "\"" : std::string(value);
}

} // namespace korvane::ini
