/*
 * Tests the ini reader and writer through tables of cases, each carrying a label that gtest prints
 * instead of the raw bytes. Every read case goes both to the one-shot read_value and to a parsed
 * IniDocument, and the two must agree; section names are checked the same two ways. Write cases go
 * through apply to write_value, erase_key or erase_section, and the whole resulting text must
 * match byte for byte. Two single tests check that an IniDocument outlives its source through
 * copies and moves, and that a chain of writes produces a file that reads back correctly.
 */
#include "core/ini.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace korvane::ini {
namespace {

// ---- reading ----

struct ReadCase {
    // The label shown in failure messages through PrintTo, so a failing case is named rather than
    // dumped as bytes.
    const char* what;
    // A std::string rather than a const char*, so a case can build its text with concatenation, as
    // the long-value case does.
    std::string file;
    const char* section;
    const char* key;
    // The empty string serves both for an empty value and for anything missing: a missing file
    // text, section, key, or a key line without an equals sign all expect "".
    std::string expected;
};

// "\xB5\x5C" is one GBK character whose trail byte is a backslash; "\x81\x41" has an "A" as its
// trail byte, which must not be folded to "a".
const ReadCase read_cases[] = {
    {"plain value", "[a]\r\nx=1\r\n", "a", "x", "1"},
    {"names ignore ASCII case", "[Item]\r\nPath=c:\\x\r\n", "iTEM", "pATH", "c:\\x"},
    {"missing file text", "", "a", "x", ""},
    {"missing section", "[a]\r\nx=1\r\n", "b", "x", ""},
    {"missing key", "[a]\r\nx=1\r\n", "a", "y", ""},
    {"key of another section", "[a]\r\nx=1\r\n[b]\r\ny=2\r\n", "a", "y", ""},
    {"value runs past later equals signs", "[a]\r\nx=p=q=\r\n", "a", "x", "p=q="},
    {"empty value", "[a]\r\nx=\r\n", "a", "x", ""},
    {"blanks around names and values", "  [ a ]  \r\n\t x \t=  1 2 \t\r\n", "a", "x", "1 2"},
    {"asked names are trimmed too", "[a]\r\nx=1\r\n", " a ", "\tx ", "1"},
    {"double quotes come off", "[a]\r\nx=\"q r\"\r\n", "a", "x", "q r"},
    {"single quotes come off", "[a]\r\nx='q'\r\n", "a", "x", "q"},
    {"only one pair of quotes", "[a]\r\nx=\"\"q\"\"\r\n", "a", "x", "\"q\""},
    {"unbalanced quote stays", "[a]\r\nx=\"q\r\n", "a", "x", "\"q"},
    {"a lone quote stays", "[a]\r\nx=\"\r\n", "a", "x", "\""},
    {"line without equals reads empty", "[a]\r\nx\r\nx=1\r\n", "a", "x", ""},
    {"comment line is just a key", "[a]\r\n;note=3\r\n", "a", ";note", "3"},
    {"first of two keys wins", "[a]\r\nx=1\r\nX=2\r\n", "a", "x", "1"},
    {"first of two sections wins", "[a]\r\nx=1\r\n[A]\r\ny=2\r\n", "a", "y", ""},
    {"keys before the first section", "k=0\r\n[a]\r\nx=1\r\n", "", "k", "0"},
    {"they belong to no named section", "k=0\r\n[a]\r\n", "a", "k", ""},
    {"LF line ends", "[a]\nx=1\ny=2", "a", "y", "2"},
    {"lone CR ends a line", "[a]\rx=1\ry=2\r", "a", "y", "2"},
    {"blank lines inside a section", "[a]\r\n\r\n  \r\nx=1\r\n", "a", "x", "1"},
    {"section name runs to the last bracket", "[a]b]\r\nx=1\r\n", "a]b", "x", "1"},
    {"text after the bracket", "[a] old\r\nx=1\r\n", "a", "x", "1"},
    {"bracket without close is a key line", "[a]\r\n[b\r\nx=1\r\n", "a", "x", "1"},
    {"UTF-8 byte order mark", "\xEF\xBB\xBF[a]\r\nx=1\r\n", "a", "x", "1"},
    {"GBK names", "[记事本]\r\n文件位置=c:\\记事本.exe\r\n", "记事本", "文件位置", "c:\\记事本.exe"},
    {"GBK trail byte backslash", "[\xB5\x5C]\r\n\xB5\x5C=\xB5\x5C\r\n", "\xB5\x5C", "\xB5\x5C", "\xB5\x5C"},
    {"GBK trail byte is never case folded", "[\x81\x41]\r\nx=1\r\n", "\x81\x61", "x", ""},
    {"GBK trail byte bracket", "[\xB0\x5D]\r\nx=1\r\n", "\xB0\x5D", "x", "1"},
    {"ideographic space is part of the value", "[a]\r\nx=\xA1\xA1v\xA1\xA1\r\n", "a", "x",
     "\xA1\xA1v\xA1\xA1"},
    {"value longer than the old 10240-byte buffer", "[a]\r\nx=" + std::string(12000, 'v') + "\r\n", "a", "x",
     std::string(12000, 'v')},
};

// Found by argument-dependent lookup in this namespace; gtest calls it to print the parameter, so
// only the label appears in test names and messages.
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.what;
}

// The fixture adds nothing of its own; it exists so that TEST_P bodies can reach a ReadCase
// through GetParam.
class IniRead : public testing::TestWithParam<ReadCase> {};

// read_value parses the text on every call, while IniDocument parses once and answers later; the
// same expectation on both keeps their rules for case, trimming, quotes and line ends from
// drifting apart.
TEST_P(IniRead, OneShotAndParsedDocumentAgree) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(read_value(c.file, c.section, c.key), c.expected);
    EXPECT_EQ(IniDocument(c.file).value(c.section, c.key), c.expected);
}

// ValuesIn expands the array into one test per element, so adding a case needs only a new row in
// read_cases.
INSTANTIATE_TEST_SUITE_P(Cases, IniRead, testing::ValuesIn(read_cases));

struct NamesCase {
    const char* what;
    std::string file;
    std::vector<std::string> expected;
};

// Tracing the second case: "k=0" comes before any section and adds no name, "[b]" and "[a]" follow
// in order, "[]" is dropped because its name is empty, "[ c ]" is trimmed to "c", "[B]" stays even
// though it matches "b" when case is ignored, and "x" is a key line, which gives b, a, c, B.
const NamesCase names_cases[] = {
    {"empty text", "", {}},
    {"file order, repeats kept, empty name left out",
     "k=0\r\n[b]\r\n[a]\r\n[]\r\n[ c ]\r\n[B]\r\nx\r\n",
     {"b", "a", "c", "B"}},
    {"GBK and LF", "[图标]\n[记事本]", {"图标", "记事本"}},
};

void PrintTo(const NamesCase& c, std::ostream* out) {
    *out << c.what;
}

class IniSectionNames : public testing::TestWithParam<NamesCase> {};

// The free function and the document method must return the same list in the same order.
TEST_P(IniSectionNames, InFileOrder) {
    const NamesCase& c = GetParam();
    EXPECT_EQ(section_names(c.file), c.expected);
    EXPECT_EQ(IniDocument(c.file).section_names(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniSectionNames, testing::ValuesIn(names_cases));

TEST(IniDocument, CopiesAndMovesKeepAnswering) {
    // Short texts live inside a std::string; the document's views must survive copies.
    std::optional<IniDocument> original(std::in_place, "[a]\r\nx=1\r\n");
    // The copy is taken while the original is still alive.
    IniDocument copy = *original;
    IniDocument moved = std::move(*original);
    // Destroying the original before any lookup means a copy or move that still pointed at its
    // text would read freed storage.
    original.reset();
    // Upper-case names here also confirm that the copy still ignores ASCII case.
    EXPECT_EQ(copy.value("A", "X"), "1");
    EXPECT_EQ(moved.value("a", "x"), "1");
    // Assigning over an existing document must drop its old sections; the section_names check
    // below would show any left over.
    copy = IniDocument("[b]\r\ny=2\r\n");
    EXPECT_EQ(copy.value("b", "y"), "2");
    EXPECT_EQ(copy.section_names(), std::vector<std::string>{"b"});
}

// ---- writing ----

enum class Op { write, erase_key, erase_section };

struct WriteCase {
    const char* what;
    std::string start;
    Op op;
    const char* section;
    const char* key;
    // Used only by Op::write; the erase operations ignore it, and erase_section ignores key as
    // well.
    std::string value;
    std::string expected;
};

// In "new key after the section's last key", ";note" counts as a key line, so z=3 is placed after
// it and before the blank line that closes section a.
const WriteCase write_cases[] = {
    {"new file", "", Op::write, "s", "k", "v", "[s]\r\nk=v\r\n"},
    {"replace a value, keeping the key's spelling", "[a]\r\nKey=1\r\ny=2\r\n", Op::write, "A", "key", "99",
     "[a]\r\nKey=99\r\ny=2\r\n"},
    {"empty value", "[a]\r\nx=1\r\n", Op::write, "a", "x", "", "[a]\r\nx=\r\n"},
    {"new empty key", "[a]\r\n", Op::write, "a", "x", "", "[a]\r\nx=\r\n"},
    {"value holding equals signs", "", Op::write, "a", "x", "p=q", "[a]\r\nx=p=q\r\n"},
    {"new key after the section's last key, before its blank lines",
     "[a]\r\nx=1\r\n;note\r\n\r\n[b]\r\ny=2\r\n", Op::write, "a", "z", "3",
     "[a]\r\nx=1\r\n;note\r\nz=3\r\n\r\n[b]\r\ny=2\r\n"},
    {"new key into an empty section", "[a]\r\n\r\n[b]\r\n", Op::write, "a", "z", "3",
     "[a]\r\nz=3\r\n\r\n[b]\r\n"},
    {"new key into the last section", "[a]\r\n[b]\r\ny=2\r\n", Op::write, "b", "z", "3",
     "[a]\r\n[b]\r\ny=2\r\nz=3\r\n"},
    {"new section at the end", "[a]\r\nx=1\r\n\r\n", Op::write, "b", "y", "2",
     "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n"},
    {"missing final line break, new key", "[a]\r\nx=1", Op::write, "a", "y", "2", "[a]\r\nx=1\r\ny=2\r\n"},
    {"missing final line break after the section line", "[a]", Op::write, "a", "y", "2", "[a]\r\ny=2\r\n"},
    {"missing final line break, new section", "[a]\r\nx=1", Op::write, "b", "y", "2",
     "[a]\r\nx=1\r\n[b]\r\ny=2\r\n"},
    {"missing final line break, replaced value", "[a]\r\nx=1", Op::write, "a", "x", "2", "[a]\r\nx=2"},
    {"LF lines keep their ends", "[a]\nx=1\n[b]\ny=2\n", Op::write, "a", "z", "3",
     "[a]\nx=1\nz=3\r\n[b]\ny=2\n"},
    {"LF line keeps its end when replaced", "[a]\nx=1\n", Op::write, "a", "x", "2", "[a]\nx=2\n"},
    {"blanks around the old value", "[a]\r\n  x  =  1  \r\n", Op::write, "a", "x", "2",
     "[a]\r\n  x  =  2\r\n"},
    {"same value leaves every byte", "\n[a]\r\n  x  =  1  \r\n\n", Op::write, "a", "x", "1",
     "\n[a]\r\n  x  =  1  \r\n\n"},
    {"line without equals gets its value", "[a]\r\nx  \r\n", Op::write, "a", "x", "1", "[a]\r\nx=1\r\n"},
    {"first of two keys is written", "[a]\r\nx=1\r\nX=2\r\n", Op::write, "a", "X", "5",
     "[a]\r\nx=5\r\nX=2\r\n"},
    {"first of two sections takes the new key", "[a]\r\n[A]\r\n", Op::write, "a", "x", "1",
     "[a]\r\nx=1\r\n[A]\r\n"},
    {"asked names are trimmed", "", Op::write, " a ", " x ", "1", "[a]\r\nx=1\r\n"},
    {"leading blanks of a value are not written", "", Op::write, "a", "x", "  v  ", "[a]\r\nx=v  \r\n"},
    {"a value cannot add lines", "[a]\r\n", Op::write, "a", "x", "1\r\n[evil]\r\nk=v", "[a]\r\nx=1\r\n"},
    {"a name with a line break is not written", "[a]\r\n", Op::write, "a\r\nb", "x", "1", "[a]\r\n"},
    {"key before the first section", "k=0\r\n[a]\r\n", Op::write, "", "j", "1", "k=0\r\nj=1\r\n[a]\r\n"},
    {"byte order mark stays first", "\xEF\xBB\xBF", Op::write, "", "j", "1", "\xEF\xBB\xBFj=1\r\n"},
    // GBK 锘 and 縦 are the bytes of a byte order mark: first in the text they would be skipped.
    {"a key first in the text that starts like a byte order mark", "[a]\r\n", Op::write, "", "\xEF\xBB\xBFk",
     "1", "\xEF\xBB\xBF\xEF\xBB\xBFk=1\r\n[a]\r\n"},
    {"erasing uncovers a key that starts like a byte order mark", "x=1\r\n\xEF\xBB\xBFk=2\r\n", Op::erase_key,
     "", "x", "", "\xEF\xBB\xBF\xEF\xBB\xBFk=2\r\n"},
    {"GBK trail bytes are not case folded", "[\x81\x41]\r\n", Op::write, "\x81\x61", "x", "1",
     "[\x81\x41]\r\n[\x81\x61]\r\nx=1\r\n"},
    {"erase a key", "[a]\r\nx=1\r\ny=2\r\n", Op::erase_key, "A", "X", "", "[a]\r\ny=2\r\n"},
    {"erase the last key without final break", "[a]\r\nx=1\r\ny=2", Op::erase_key, "a", "y", "",
     "[a]\r\nx=1\r\n"},
    {"erase a key of a repeated section", "[a]\r\n[b]\r\n[a]\r\nx=1\r\n", Op::erase_key, "a", "x", "",
     "[a]\r\n[b]\r\n[a]\r\n"},
    {"erase a missing key", "[a]\nx=1", Op::erase_key, "a", "y", "", "[a]\nx=1"},
    // Between a lone "\r" and an empty "\n" line the two ends must not meet as one "\r\n".
    {"erasing a key keeps the blank line after it", "x\rk=1\n\ny=2", Op::erase_key, "", "k", "",
     "x\r\n\ny=2"},
    {"erasing a CRLF key line keeps the blank line after it", "[a]\rk=1\r\n\n", Op::erase_key, "a", "k", "",
     "[a]\r\n\n"},
    {"a lone CR before an erased key stays when no blank line follows", "x\rk=1\ny=2\n", Op::erase_key, "",
     "k", "", "x\ry=2\n"},
    {"erase a section with its blank lines", "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n", Op::erase_section, "A", "",
     "", "[b]\r\ny=2\r\n"},
    {"erase the last section", "[a]\r\nx=1\r\n[b]\r\ny=2", Op::erase_section, "b", "", "", "[a]\r\nx=1\r\n"},
    {"erase only the first of two sections", "[a]\r\nx=1\r\n[A]\r\ny=2\r\n", Op::erase_section, "a", "", "",
     "[A]\r\ny=2\r\n"},
    {"erase a missing section", "[a]\nx=1", Op::erase_section, "b", "", "", "[a]\nx=1"},
};

// Maps each Op onto the matching free function, so that a single parameterised test covers all
// three kinds of edit.
std::string apply(const WriteCase& c) {
    switch (c.op) {
    case Op::write:
        return write_value(c.start, c.section, c.key, c.value);
    case Op::erase_key:
        return erase_key(c.start, c.section, c.key);
    case Op::erase_section:
        return erase_section(c.start, c.section);
    }
    // The switch has no default, so an enum value outside the three enumerators would leave it;
    // the function must still return something in that case.
    return {};
}

void PrintTo(const WriteCase& c, std::ostream* out) {
    *out << c.what;
}

class IniWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(IniWrite, ExactBytes) {
    // Comparing whole strings checks line ends, the blanks kept around values and any byte order
    // mark, as well as the content.
    EXPECT_EQ(apply(GetParam()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniWrite, testing::ValuesIn(write_cases));

// Each write takes the previous result as its input. The third and fourth writes go back to 记事本
// after 计算器 already exists, so they must be inserted after that section's last key and not
// appended at the end of the file.
TEST(IniWrite, ItemSectionReadsBackWhole) {
    std::string file;
    file = write_value(file, "记事本", "文件位置", "##APP##记事本.exe");
    file = write_value(file, "计算器", "文件位置", "c:\\windows\\calc.exe");
    file = write_value(file, "记事本", "运行参数", "null");
    file = write_value(file, "记事本", "图标位置", "");
    EXPECT_EQ(file, "[记事本]\r\n文件位置=##APP##记事本.exe\r\n运行参数=null\r\n图标位置=\r\n"
                    "[计算器]\r\n文件位置=c:\\windows\\calc.exe\r\n");
    // Reading back through a parsed document confirms that text built by writes parses again into
    // the same sections and values.
    const IniDocument document(file);
    EXPECT_EQ(document.value("记事本", "运行参数"), "null");
    EXPECT_EQ(document.value("计算器", "文件位置"), "c:\\windows\\calc.exe");
    EXPECT_EQ(document.section_names(), (std::vector<std::string>{"记事本", "计算器"}));
}

} // namespace
} // namespace korvane::ini
