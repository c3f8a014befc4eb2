// The INI engine against the system's own profile functions, on the same files. The launcher's
// files were made with GetPrivateProfileStringA / WritePrivateProfileStringA, so every
// operation here runs twice: once through the system on one file, once through our engine on
// a second file with the same starting bytes; then the bytes and every read must agree.
//
// Here the system is Wine, which writes differently from Windows: Wine loads the whole file
// and writes it out anew on every change (blank lines dropped, blanks around names and values
// trimmed, every line ending in "\r\n"), while Windows changes only the line it writes.
// Our engine edits in place like Windows, so the user's untouched lines keep their bytes.
// Where the two writers agree, our bytes must equal Wine's. Where Wine's rewrite differs, the
// case states both results explicitly, and the reads must still agree.
//
// Run with LANG=zh_CN.UTF-8: Wine's ANSI code page is then 936, as on a Chinese Windows.
#include "core/ini.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace korvane::ini {
namespace {

constexpr DWORD read_buffer_size = 10240;           // the launcher's original read buffer
constexpr DWORD section_names_buffer_size = 204800; // and its section-name buffer

// A fresh folder under the temporary directory, removed with everything in it.
class TempFolder {
  public:
    TempFolder() {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        static unsigned counter = 0;
        path_ = std::string(temp) + "korvane-ini-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(++counter);
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~TempFolder() {
        for (const std::string& file : files_) {
            WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str()); // let go of the cache
            DeleteFileA(file.c_str());
        }
        RemoveDirectoryA(path_.c_str());
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // A full path: a bare file name would make the profile functions look in C:\windows.
    std::string file(const std::string& name) {
        files_.push_back(path_ + "\\" + name);
        return files_.back();
    }

  private:
    std::string path_;
    std::vector<std::string> files_;
};

void write_file(const std::string& path, const std::string& bytes) {
    HANDLE file =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    ASSERT_EQ(written, bytes.size());
}

std::optional<std::string> read_file(const std::string& path) {
    HANDLE file =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0)
        bytes.append(chunk, got);
    CloseHandle(file);
    return bytes;
}

std::string system_read(const std::string& path, const std::string& section, const std::string& key) {
    std::vector<char> buffer(read_buffer_size);
    const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer.data(),
                                                  read_buffer_size, path.c_str());
    return std::string(buffer.data(), length);
}

std::vector<std::string> system_section_names(const std::string& path) {
    std::vector<char> buffer(section_names_buffer_size);
    const DWORD length =
        GetPrivateProfileSectionNamesA(buffer.data(), section_names_buffer_size, path.c_str());
    std::vector<std::string> names;
    for (DWORD at = 0; at < length;) {
        names.emplace_back(buffer.data() + at);
        at += static_cast<DWORD>(names.back().size()) + 1;
    }
    return names;
}

// ---- the cases ----

enum class OpKind { write, erase_key, erase_section };

struct Operation {
    OpKind kind;
    std::string section;
    std::string key;
    std::string value;
};

struct DifferentialCase {
    std::string what;
    std::optional<std::string> start; // none: the file does not exist yet
    std::vector<Operation> operations;
    std::vector<std::pair<std::string, std::string>> extra_reads; // besides every key written
    // When Wine's rewrite of the file differs from the in-place edit: why, and both results.
    std::string wine_differs_because;
    std::string wine_bytes;
    std::string our_bytes;
    bool same_content = true; // false: the two files do not even hold the same keys

    DifferentialCase& from(std::string bytes) {
        start = std::move(bytes);
        return *this;
    }
    DifferentialCase& write(std::string section, std::string key, std::string value) {
        operations.push_back({OpKind::write, std::move(section), std::move(key), std::move(value)});
        return *this;
    }
    DifferentialCase& erase_key(std::string section, std::string key) {
        operations.push_back({OpKind::erase_key, std::move(section), std::move(key), {}});
        return *this;
    }
    DifferentialCase& erase_section(std::string section) {
        operations.push_back({OpKind::erase_section, std::move(section), {}, {}});
        return *this;
    }
    DifferentialCase& read(std::string section, std::string key) {
        extra_reads.emplace_back(std::move(section), std::move(key));
        return *this;
    }
    DifferentialCase& wine_writes(std::string because, std::string wine, std::string ours) {
        wine_differs_because = std::move(because);
        wine_bytes = std::move(wine);
        our_bytes = std::move(ours);
        return *this;
    }
    DifferentialCase& changing_content() {
        same_content = false;
        return *this;
    }
};

DifferentialCase named(std::string what) {
    DifferentialCase c;
    c.what = std::move(what);
    return c;
}

void PrintTo(const DifferentialCase& c, std::ostream* out) {
    *out << c.what;
}

std::vector<DifferentialCase> differential_cases() {
    const std::string two_sections = "[a]\r\nx=1\r\n[b]\r\ny=2\r\n";
    return {
        // ---- Wine and Windows write these alike: the bytes must be Wine's ----
        named("new file, new sections, new keys")
            .write("s", "k", "v")
            .write("s", "k2", "v2")
            .write("t", "k", "v")
            .write("s", "k3", "v3"),
        named("new key after the section's last key")
            .from(two_sections)
            .write("a", "z", "3")
            .write("b", "w", "4"),
        named("replaced value").from(two_sections).write("a", "x", "99").write("b", "y", ""),
        named("empty value").from(two_sections).write("a", "e", "").write("c", "e", ""),
        named("value holding equals signs").from(two_sections).write("a", "x", "p=q=").write("a", "n", "=r"),
        // "礬" is one GBK character whose trail byte is a backslash
        named("GBK section, key and value names")
            .from("[记事本]\r\n文件位置=c:\\记事本.exe\r\n")
            .write("记事本", "运行参数", "null")
            .write("记事本", "文件位置", "##APP##记事本\\新.exe")
            .write("礬", "礬", "c:\\礬\\礬.exe")
            .write("礬", "图标hash", "0123456789abcdef0123456789abcdef.ico")
            .read("记事本", "文件位置"),
        // "\x81\x41" and "\x81\x61" differ only in a trail byte that looks like "A" / "a"
        named("names ignore ASCII case, never a trail byte's")
            .from("[Item]\r\nPath=1\r\n[\x81\x41]\r\nk=1\r\n")
            .write("ITEM", "PATH", "2")
            .write("iTeM", "Args", "3")
            .write("\x81\x61", "k", "2")
            .read("item", "path")
            .read("\x81\x41", "K"),
        named("non-ASCII letters keep their case")
            .from("[\xA3\xC1]\r\nk=1\r\n[\xA6\xA1]\r\nk=1\r\n")
            .read("\xA3\xE1", "k")
            .read("\xA6\xC1", "k"), // full-width and Greek capital A vs small a
        named("missing final line break, new key and section")
            .from("[a]\r\nx=1")
            .write("a", "y", "2")
            .write("b", "z", "3"),
        named("missing final line break after the section line").from("[a]").write("a", "y", "2"),
        named("repeated sections and keys: the first ones count")
            .from("[a]\r\nx=1\r\nX=2\r\n[b]\r\n[A]\r\ny=3\r\n")
            .write("a", "x", "5")
            .write("a", "y", "6"),
        named("comment lines and lines without equals sign are keys")
            .from("[a]\r\n;note\r\nx\r\ny=1\r\n;tail=9\r\n[b]\r\n")
            .write("a", "x", "1")
            .write("a", "z", "2")
            .read("a", ";tail")
            .read("a", "y"),
        named("keys before the first section")
            .from("k=0\r\n[a]\r\nx=1\r\n")
            .write("", "j", "1")
            .read("", "k"),
        named("quotes come off when read")
            .from("[a]\r\nd=\"q\"\r\ns='q'\r\nu=\"q\r\ne=\"\"\r\nl=\"\r\n")
            .write("a", "w", "\"v w\"")
            .read("a", "d")
            .read("a", "s")
            .read("a", "u")
            .read("a", "e")
            .read("a", "l"),
        named("blanks are trimmed when read")
            .from("  [ a ]  \r\n\t x \t=  1 2 \t\r\ni=\xA1\xA1v\xA1\xA1\r\n") // an ideographic space is no
                                                                              // blank
            .read("a", "x")
            .read(" a ", " x ")
            .read("a", "i"),
        named("blanks before a written value are dropped, blanks after it kept")
            .from(two_sections)
            .write("a", "t", "  lead and trail  "),
        named("section lines: the name runs to the last bracket")
            .from("[a]b]\r\nx=1\r\n[c] old\r\ny=2\r\n[d\r\nz=3\r\n")
            .read("a]b", "x")
            .read("c", "y")
            .read("c", "[d")
            .read("c", "z"),
        named("a lone CR ends a line")
            .from("[a]\rx=1\ry=2\r\nz=3")
            .read("a", "x")
            .read("a", "y")
            .read("a", "z"),
        named("UTF-8 byte order mark stays first").from("\xEF\xBB\xBF[a]\r\nx=1\r\n").write("a", "y", "2"),
        named("erase a key and a section")
            .from("[a]\r\nx=1\r\ny=2\r\n[b]\r\nz=3\r\n[c]\r\n")
            .erase_key("A", "X")
            .erase_section("B"),
        named("erase what is not there")
            .from(two_sections)
            .erase_key("a", "q")
            .erase_key("q", "x")
            .erase_section("q"),
        named("same value leaves the file alone") // Wine does not rewrite when nothing changes
            .from("\n[a]\n  x  =  1  \n\n")
            .write("a", "x", "1"),

        // ---- Wine rewrites the whole file; Windows and our engine change one line ----
        named("LF file")
            .from("[a]\nx=1\n[b]\ny=2\n")
            .write("a", "z", "3")
            .write("b", "y", "4")
            .wine_writes("Wine ends every line with CRLF; untouched lines keep their LF here",
                         "[a]\r\nx=1\r\nz=3\r\n[b]\r\ny=4\r\n", "[a]\nx=1\nz=3\r\n[b]\ny=4\n"),
        named("blank lines")
            .from("[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n")
            .write("a", "z", "3")
            .write("c", "w", "4")
            .wine_writes("Wine drops blank lines; the new key still goes after the last key",
                         "[a]\r\nx=1\r\nz=3\r\n[b]\r\ny=2\r\n[c]\r\nw=4\r\n",
                         "[a]\r\nx=1\r\nz=3\r\n\r\n[b]\r\ny=2\r\n[c]\r\nw=4\r\n"),
        named("blanks around names and values")
            .from("[ a ]\r\n  x  =  1  \r\n")
            .write("a", "x", "2")
            .wine_writes("Wine writes every line trimmed; the replaced value keeps its line's indent here",
                         "[a]\r\nx=2\r\n", "[ a ]\r\n  x  =  2\r\n"),
        named("missing final line break, replaced value")
            .from("[a]\r\nx=1")
            .write("a", "x", "2")
            .wine_writes(
                "Wine ends its rewrite with CRLF; the replaced last line keeps its missing break here",
                "[a]\r\nx=2\r\n", "[a]\r\nx=2"),
        named("blanks after a new key's name")
            .from("[a]\r\n")
            .write("a", "  y  ", "v")
            .wine_writes("Wine writes the name with its trailing blanks; both read back as y",
                         "[a]\r\ny  =v\r\n", "[a]\r\ny=v\r\n"),
        named("a value cannot add lines")
            .from("[a]\r\n")
            .write("a", "x", "1\r\n[evil]\r\nk=v")
            .wine_writes("the profile functions write the line breaks and so a new section; we write the "
                         "first line only",
                         "[a]\r\nx=1\r\n[evil]\r\nk=v\r\n", "[a]\r\nx=1\r\n")
            .changing_content(),
    };
}

std::string apply_ours(const Operation& op, const std::string& text) {
    switch (op.kind) {
    case OpKind::write:
        return write_value(text, op.section, op.key, op.value);
    case OpKind::erase_key:
        return erase_key(text, op.section, op.key);
    case OpKind::erase_section:
        return erase_section(text, op.section);
    }
    return text;
}

void apply_through_system(const Operation& op, const std::string& path) {
    const char* key = op.kind == OpKind::erase_section ? nullptr : op.key.c_str();
    const char* value = op.kind == OpKind::write ? op.value.c_str() : nullptr;
    ASSERT_TRUE(WritePrivateProfileStringA(op.section.c_str(), key, value, path.c_str()));
}

std::vector<std::pair<std::string, std::string>> reads_of(const DifferentialCase& c) {
    std::vector<std::pair<std::string, std::string>> reads = c.extra_reads;
    for (const Operation& op : c.operations) {
        if (op.kind != OpKind::erase_section) reads.emplace_back(op.section, op.key);
    }
    return reads;
}

class ProfileDifferentialCase : public testing::TestWithParam<DifferentialCase> {
  protected:
    TempFolder folder_;
};

TEST_P(ProfileDifferentialCase, SameBytesAndSameReadsAsTheProfileFunctions) {
    const DifferentialCase& c = GetParam();
    const std::string system_file = folder_.file("system.ini");
    const std::string our_file = folder_.file("ours.ini");

    std::string ours;
    if (c.start) {
        write_file(system_file, *c.start);
        ours = *c.start;
    }
    for (const Operation& op : c.operations) {
        apply_through_system(op, system_file);
        ours = apply_ours(op, ours);
    }
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, system_file.c_str()); // flush Wine's cache
    write_file(our_file, ours);

    const std::string system_bytes = read_file(system_file).value_or("");
    if (c.wine_differs_because.empty()) {
        EXPECT_EQ(ours, system_bytes);
    } else {
        SCOPED_TRACE(c.wine_differs_because);
        EXPECT_EQ(system_bytes, c.wine_bytes);
        EXPECT_EQ(ours, c.our_bytes);
    }

    const IniDocument document(ours);
    for (const auto& [section, key] : reads_of(c)) {
        SCOPED_TRACE("[" + section + "] " + key);
        const std::string expected = system_read(our_file, section, key); // the same bytes, two readers
        EXPECT_EQ(document.value(section, key), expected);
        EXPECT_EQ(read_value(ours, section, key), expected);
        if (c.same_content) {
            EXPECT_EQ(system_read(system_file, section, key), expected);
        }
    }
    EXPECT_EQ(document.section_names(), system_section_names(our_file));
    EXPECT_EQ(section_names(ours), system_section_names(our_file));
    if (c.same_content) {
        EXPECT_EQ(document.section_names(), system_section_names(system_file));
    }
}

INSTANTIATE_TEST_SUITE_P(ProfileDifferential, ProfileDifferentialCase,
                         testing::ValuesIn(differential_cases()));

// ---- the old fixed buffers ----
// The profile functions cut what does not fit the caller's buffer; the launcher's buffers were
// fixed sizes, and the cut was never meant. Our engine returns the whole value or list.

class ProfileDifferentialBuffers : public testing::Test {
  protected:
    TempFolder folder_;
};

TEST_F(ProfileDifferentialBuffers, LongValueIsWholeWhereTheReadBufferCutIt) {
    const std::string value(12000, 'v');
    const std::string path = folder_.file("long.ini");
    write_file(path, "[a]\r\nx=" + value + "\r\n");

    EXPECT_EQ(system_read(path, "a", "x"), value.substr(0, read_buffer_size - 1));
    EXPECT_EQ(read_value("[a]\r\nx=" + value + "\r\n", "a", "x"), value);
}

TEST_F(ProfileDifferentialBuffers, LongSectionListIsWholeWhereTheNamesBufferCutIt) {
    std::string text;
    std::vector<std::string> names;
    std::size_t listed_bytes = 0;
    for (int i = 0; listed_bytes <= section_names_buffer_size; ++i) {
        names.push_back(std::string(90, 'n') + std::to_string(i));
        listed_bytes += names.back().size() + 1;
        text += "[" + names.back() + "]\r\nk=v\r\n";
    }
    const std::string path = folder_.file("many.ini");
    write_file(path, text);

    std::vector<char> buffer(section_names_buffer_size);
    EXPECT_EQ(GetPrivateProfileSectionNamesA(buffer.data(), section_names_buffer_size, path.c_str()),
              section_names_buffer_size - 2); // the documented answer when the list does not fit
    EXPECT_EQ(IniDocument(text).section_names(), names);
}

} // namespace
} // namespace korvane::ini
