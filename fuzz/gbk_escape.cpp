// Copies one UTF-8 C++ source for the clang build of the fuzz targets, with every non-ASCII
// character inside an ordinary narrow string literal written as octal escapes of its GBK
// bytes: "每年" becomes "\303\277\304\352". Everything else is copied byte for byte, so the
// copy compiles to the same program that gcc makes of the original with -fexec-charset=GBK.
//
// Why escapes rather than converting whole files: GBK trail bytes reach down into ASCII, and
// one of them is 0x5C, a backslash ("運" is DF 5C). Inside a literal such a byte would escape
// the next character, at the end of a line it would join the next line to this one. An octal
// escape has at most three digits, so "\303" is never read together with a following digit.
//
// Usage: gbk_escape INPUT OUTPUT. It fails, naming the line, where the meaning cannot be kept:
// a character GBK does not have, or a non-ASCII character in a raw or character literal.
// Literals with an encoding prefix (u8"", u"", U"", L"") are left as they are: their bytes
// do not depend on the execution character set.
#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

struct Failure {
    std::string message;
};

class GbkConverter {
  public:
    GbkConverter() : cd_(iconv_open("GBK", "UTF-8")) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) throw Failure{"iconv has no UTF-8 to GBK conversion"};
    }
    ~GbkConverter() { iconv_close(cd_); }
    GbkConverter(const GbkConverter&) = delete;
    GbkConverter& operator=(const GbkConverter&) = delete;

    // The GBK bytes of one UTF-8 character, or nothing when GBK lacks it.
    bool convert(const std::string& utf8, std::string& gbk) {
        char out[8];
        char* in_ptr = const_cast<char*>(utf8.data());
        std::size_t in_left = utf8.size();
        char* out_ptr = out;
        std::size_t out_left = sizeof out;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1) ||
            in_left != 0)
            return false;
        gbk.assign(out, out_ptr);
        return !gbk.empty();
    }

  private:
    iconv_t cd_;
};

bool is_identifier_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The length of the UTF-8 sequence a lead byte starts, or 0 when it cannot start one.
std::size_t utf8_length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

class Rewriter {
  public:
    explicit Rewriter(const std::string& source) : in_(source) {}

    std::string run() {
        while (pos_ < in_.size()) {
            const char c = in_[pos_];
            if (starts_with("//")) {
                line_comment();
            } else if (starts_with("/*")) {
                block_comment();
            } else if (c == '"') {
                const std::string prefix = identifier_before(pos_);
                if (!prefix.empty() && prefix.back() == 'R' &&
                    is_literal_prefix(prefix.substr(0, prefix.size() - 1)))
                    raw_literal(prefix.size() == 1);
                else
                    quoted_literal('"', prefix.empty()              ? Narrow::yes
                                        : is_literal_prefix(prefix) ? Narrow::no
                                                                    : Narrow::yes);
            } else if (c == '\'') {
                const std::string prefix = identifier_before(pos_);
                if (!prefix.empty() && !is_literal_prefix(prefix))
                    copy(1); // a digit separator: 1'000
                else
                    quoted_literal('\'', prefix.empty() ? Narrow::character : Narrow::no);
            } else {
                copy(1);
            }
        }
        return out_;
    }

  private:
    enum class Narrow { yes, no, character };

    bool starts_with(const char* text) const {
        return in_.compare(pos_, std::char_traits<char>::length(text), text) == 0;
    }

    void copy(std::size_t n) {
        for (std::size_t i = 0; i < n && pos_ < in_.size(); ++i, ++pos_) {
            if (in_[pos_] == '\n') ++line_;
            out_ += in_[pos_];
        }
    }

    [[noreturn]] void fail(const std::string& what) const {
        throw Failure{"line " + std::to_string(line_) + ": " + what};
    }

    // The identifier or number that ends right before position at.
    std::string identifier_before(std::size_t at) const {
        std::size_t begin = at;
        while (begin > 0 && is_identifier_char(in_[begin - 1]))
            --begin;
        return in_.substr(begin, at - begin);
    }

    static bool is_literal_prefix(const std::string& p) {
        return p.empty() || p == "u8" || p == "u" || p == "U" || p == "L";
    }

    void line_comment() {
        while (pos_ < in_.size() && in_[pos_] != '\n') {
            if (in_[pos_] == '\\' && pos_ + 1 < in_.size() && in_[pos_ + 1] == '\n') copy(1); // spliced on
            copy(1);
        }
    }

    void block_comment() {
        copy(2);
        while (pos_ < in_.size() && !starts_with("*/"))
            copy(1);
        copy(2);
    }

    void raw_literal(bool narrow) {
        const std::size_t open = in_.find('(', pos_);
        if (open == std::string::npos) fail("a raw literal without its opening parenthesis");
        const std::string close = ")" + in_.substr(pos_ + 1, open - pos_ - 1) + "\"";
        const std::size_t end = in_.find(close, open);
        if (end == std::string::npos) fail("a raw literal without its end");
        const std::size_t length = end + close.size() - pos_;
        if (narrow)
            for (std::size_t i = pos_; i < pos_ + length; ++i)
                if (static_cast<unsigned char>(in_[i]) >= 0x80)
                    fail("a non-ASCII character in a raw literal");
        copy(length);
    }

    void quoted_literal(char quote, Narrow narrow) {
        copy(1);
        while (pos_ < in_.size() && in_[pos_] != quote) {
            const auto byte = static_cast<unsigned char>(in_[pos_]);
            if (in_[pos_] == '\n') fail("a literal that runs past the end of its line");
            if (in_[pos_] == '\\') {
                copy(2);
            } else if (byte < 0x80 || narrow == Narrow::no) {
                copy(1);
            } else if (narrow == Narrow::character) {
                fail("a non-ASCII character in a character literal");
            } else {
                escape_character();
            }
        }
        copy(1);
    }

    void escape_character() {
        const std::size_t length = utf8_length(static_cast<unsigned char>(in_[pos_]));
        if (length == 0 || pos_ + length > in_.size()) fail("a literal that is not UTF-8");
        const std::string character = in_.substr(pos_, length);
        std::string gbk;
        if (!converter_.convert(character, gbk)) fail("\"" + character + "\" has no GBK form");
        for (const char b : gbk) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\%03o", static_cast<unsigned char>(b));
            out_ += escape;
        }
        pos_ += length;
    }

    const std::string& in_;
    std::string out_;
    std::size_t pos_ = 0;
    int line_ = 1;
    GbkConverter converter_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: gbk_escape INPUT OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "gbk_escape: cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string result;
    try {
        result = Rewriter(source).run();
    } catch (const Failure& failure) {
        std::cerr << argv[1] << ": " << failure.message << "\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << result;
    if (!out) {
        std::cerr << "gbk_escape: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
