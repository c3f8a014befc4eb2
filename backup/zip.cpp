/*
 * Builds and reads zip archives held entirely in memory. ZipWriter::add appends each entry's local
 * header and data to body_ and a matching central record to central_, while too_large_ notes any
 * size that needs zip64; finish then joins the two parts, appends the end record and resets the
 * writer for reuse. read_zip works backwards: it finds the end record, walks and checks every
 * central record against the limits before any data is unpacked, and only then finds, inflates and
 * CRC-checks each entry through its local header.
 */
#include "backup/zip.h"

#include <zlib.h>

#include <limits>
#include <set>

#include "core/paths.h"
#include "core/text.h"

namespace korvane {

namespace {

// Fixed sizes of the three record kinds; each record's name, extra field and comment follow its
// fixed part.
constexpr std::uint32_t local_signature = 0x04034b50;
constexpr std::uint32_t central_signature = 0x02014b50;
constexpr std::uint32_t end_signature = 0x06054b50;
constexpr std::size_t local_header_size = 30;
constexpr std::size_t central_header_size = 46;
constexpr std::size_t end_record_size = 22;
constexpr std::uint16_t method_stored = 0;
constexpr std::uint16_t method_deflate = 8;
constexpr std::uint16_t version_needed = 20;
constexpr std::uint16_t flag_encrypted = 0x0001;
constexpr std::uint32_t zip32_limit = 0xFFFFFFFFu;

// Little-endian, low byte first; only the low 16 bits of v are written, so 0x12345 gives the bytes
// 0x45, 0x23.
void put16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// No bounds check here: every caller first makes sure the archive reaches at + 2 or at + 4.
std::uint32_t get16(std::string_view s, std::size_t at) {
    return static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8;
}

std::uint32_t get32(std::string_view s, std::size_t at) {
    return get16(s, at) | get16(s, at + 2) << 16;
}

// crc32 takes a uInt length, so a longer view is fed in pieces of at most 1 GiB; the running value
// carries from one piece to the next.
std::uint32_t crc_of(std::string_view bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    while (!bytes.empty()) {
        const uInt chunk = static_cast<uInt>(std::min<std::size_t>(bytes.size(), 1u << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), chunk);
        bytes.remove_prefix(chunk);
    }
    return static_cast<std::uint32_t>(crc);
}

// Raw deflate (no zlib header), as zip entries hold it; nothing when zlib fails.
std::optional<std::string> deflate_raw(std::string_view bytes) {
    // Negative window bits select raw deflate. The output buffer is sized by deflateBound, so one
    // Z_FINISH call can finish the stream, and any other result is taken as a failure.
    z_stream s{};
    if (deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    std::string out(deflateBound(&s, static_cast<uLong>(bytes.size())), '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    s.avail_in = static_cast<uInt>(bytes.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&s, Z_FINISH);
    const std::size_t written = s.total_out;
    deflateEnd(&s);
    if (result != Z_STREAM_END) return std::nullopt;
    out.resize(written);
    return out;
}

// Exactly `size` bytes inflated from `packed`; nothing when the stream is damaged, ends early
// or would give more.
std::optional<std::string> inflate_raw(std::string_view packed, std::size_t size) {
    z_stream s{};
    if (inflateInit2(&s, -MAX_WBITS) != Z_OK) return std::nullopt;
    std::string out(size, '\0');
    char spare = 0; // room for one byte more, to find a stream that runs on
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    s.avail_in = static_cast<uInt>(packed.size());
    s.next_out = reinterpret_cast<Bytef*>(size ? out.data() : &spare);
    s.avail_out = static_cast<uInt>(size ? size : 1);
    int result = inflate(&s, Z_FINISH);
    // The output filled exactly but the stream had not ended. One more byte of room shows whether
    // it ends now or runs on: with size 5 and a stream of 6 bytes, the second call writes into
    // spare, total_out becomes 6 and the result is nothing.
    if (result == Z_BUF_ERROR && s.avail_out == 0 && size > 0) {
        s.next_out = reinterpret_cast<Bytef*>(&spare);
        s.avail_out = 1;
        result = inflate(&s, Z_FINISH);
    }
    const bool whole = result == Z_STREAM_END && s.total_out == size;
    inflateEnd(&s);
    if (!whole) return std::nullopt;
    return out;
}

// The date goes in the high 16 bits (year since 1980 in 7 bits, month in 4, day in 5) and the time
// in the low 16 (hour in 5, minute in 6, seconds halved in 5). For example, 2026-12-14 21:30:00
// gives a date of (46<<9)|(12<<5)|14 = 23950 and a time of (21<<11)|(30<<5) = 43968.
std::uint32_t dos_time(const LocalTime& t) {
    if (t.year < 1980 || t.year > 2107) return (1u << 5) | 1u; // 1980-01-01 00:00
    const std::uint32_t date = (static_cast<std::uint32_t>(t.year - 1980) << 9) |
                               (static_cast<std::uint32_t>(t.month) << 5) | static_cast<std::uint32_t>(t.day);
    const std::uint32_t time = (static_cast<std::uint32_t>(t.hour) << 11) |
                               (static_cast<std::uint32_t>(t.minute) << 5) |
                               static_cast<std::uint32_t>(t.second / 2);
    return date << 16 | time;
}

// Reverses dos_time. Seconds come back even, so 21:30:07 is read as 21:30:06, and LocalTime's
// other fields keep their defaults.
LocalTime from_dos_time(std::uint32_t v) {
    LocalTime t;
    const std::uint32_t date = v >> 16, time = v & 0xFFFF;
    t.year = static_cast<int>(date >> 9) + 1980;
    t.month = static_cast<int>((date >> 5) & 0x0F);
    t.day = static_cast<int>(date & 0x1F);
    t.hour = static_cast<int>(time >> 11);
    t.minute = static_cast<int>((time >> 5) & 0x3F);
    t.second = static_cast<int>(time & 0x1F) * 2;
    return t;
}

struct CentralRecord {
    std::uint16_t flags = 0, method = 0;
    std::uint32_t modified = 0, crc = 0, packed_size = 0, size = 0, local_offset = 0;
    std::string name;
};

// The end record: the last signature whose comment reaches exactly to the archive's end.
std::optional<std::size_t> find_end_record(std::string_view a) {
    if (a.size() < end_record_size) return std::nullopt;
    const std::size_t lowest = a.size() > end_record_size + 0xFFFF ? a.size() - end_record_size - 0xFFFF : 0;
    for (std::size_t at = a.size() - end_record_size + 1; at-- > lowest;)
        if (get32(a, at) == end_signature && at + end_record_size + get16(a, at + 20) == a.size()) return at;
    return std::nullopt;
}

// The name is read and `at` is moved past the whole record before the support checks run. The
// order is: bounds and signature first, then the record's own length, then encryption, zip64,
// method and stored sizes.
ZipFault read_central(std::string_view a, std::size_t& at, CentralRecord& r) {
    if (at + central_header_size > a.size() || get32(a, at) != central_signature) return ZipFault::damaged;
    r.flags = static_cast<std::uint16_t>(get16(a, at + 8));
    r.method = static_cast<std::uint16_t>(get16(a, at + 10));
    r.modified = get32(a, at + 12);
    r.crc = get32(a, at + 16);
    r.packed_size = get32(a, at + 20);
    r.size = get32(a, at + 24);
    const std::size_t name_length = get16(a, at + 28), extra = get16(a, at + 30), comment = get16(a, at + 32);
    r.local_offset = get32(a, at + 42);
    const std::size_t next = at + central_header_size + name_length + extra + comment;
    if (next > a.size()) return ZipFault::damaged;
    r.name.assign(a.substr(at + central_header_size, name_length));
    at = next;
    if (r.flags & flag_encrypted) return ZipFault::unsupported;
    // A size or offset of 0xFFFFFFFF means the real value sits in a zip64 extra field, which is
    // not read.
    if (r.packed_size == zip32_limit || r.size == zip32_limit || r.local_offset == zip32_limit)
        return ZipFault::unsupported;
    if (r.method != method_stored && r.method != method_deflate) return ZipFault::unsupported;
    if (r.method == method_stored && r.packed_size != r.size) return ZipFault::damaged;
    return ZipFault::none;
}

// The entry's data as its local header places it, within the central directory's start.
std::optional<std::string_view> entry_data(std::string_view a, const CentralRecord& r, std::size_t data_end) {
    const std::size_t at = r.local_offset;
    if (at + local_header_size > data_end || get32(a, at) != local_signature) return std::nullopt;
    const std::size_t start = at + local_header_size + get16(a, at + 26) + get16(a, at + 28);
    if (start > data_end || data_end - start < r.packed_size) return std::nullopt;
    return a.substr(start, r.packed_size);
}

bool names_a_part(const std::string& part) {
    if (!is_plain_file_name(part)) return false;
    const char last = part.back();
    return last != '.' && last != ' '; // Windows drops these, so "a." would be "a"
}

} // namespace

// The CRC is taken over the unpacked bytes. Deflate is kept only when it is strictly smaller: a
// 10-byte file that deflates to 12 bytes is stored as it is. too_large_ is only a flag; the entry
// is still appended, and finish reports it through `fits`.
void ZipWriter::add(std::string_view name, std::string_view bytes, const LocalTime& modified) {
    const std::uint32_t crc = crc_of(bytes);
    std::optional<std::string> packed = deflate_raw(bytes);
    const bool deflated = packed && packed->size() < bytes.size();
    const std::string_view data = deflated ? std::string_view(*packed) : bytes;
    const std::uint32_t when = dos_time(modified);
    if (body_.size() >= zip32_limit || data.size() >= zip32_limit || bytes.size() >= zip32_limit ||
        name.size() > 0xFFFF || central_count_ >= 0xFFFF)
        too_large_ = true;
    // The local header's offset is taken before anything is appended, so the central record can
    // point at it.
    const auto offset = static_cast<std::uint32_t>(body_.size());
    // These are the 26 bytes shared by both headers, from version needed to extra length: 4 + 26 =
    // 30 for the local header, and 4 + 2 + 26 + 16 = 46 for the central one.
    const auto fields = [&](std::string& out) {
        put16(out, version_needed);
        put16(out, 0); // flags: names in the system's code page, sizes known beforehand
        put16(out, deflated ? method_deflate : method_stored);
        put32(out, when);
        put32(out, crc);
        put32(out, static_cast<std::uint32_t>(data.size()));
        put32(out, static_cast<std::uint32_t>(bytes.size()));
        put16(out, static_cast<std::uint32_t>(name.size()));
        put16(out, 0); // extra field
    };
    put32(body_, local_signature);
    fields(body_);
    body_.append(name);
    body_.append(data);

    put32(central_, central_signature);
    // Only the central record carries a "version made by" field, which comes before the shared
    // fields.
    put16(central_, version_needed); // made by: MS-DOS attributes
    fields(central_);
    put16(central_, 0); // comment
    put16(central_, 0); // disk
    put16(central_, 0); // internal attributes
    put32(central_, 0); // external attributes
    put32(central_, offset);
    central_.append(name);
    ++central_count_;
}

// The 22-byte end record holds disk numbers 0, the entry count twice (this disk and in total), the
// central directory's size and offset, and an empty comment. The archive is returned even when
// `fits` is set to false.
std::string ZipWriter::finish(bool* fits) {
    if (body_.size() + central_.size() >= zip32_limit) too_large_ = true;
    if (fits) *fits = !too_large_;
    std::string out = std::move(body_);
    const auto central_offset = static_cast<std::uint32_t>(out.size());
    out.append(central_);
    put32(out, end_signature);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(central_count_));
    put16(out, static_cast<std::uint32_t>(central_count_));
    put32(out, static_cast<std::uint32_t>(central_.size()));
    put32(out, central_offset);
    put16(out, 0); // comment
    body_.clear();
    central_.clear();
    central_count_ = 0;
    too_large_ = false;
    return out;
}

// The first pass checks every central record, and the limits on the sum of sizes and on the ratio,
// before anything is inflated. A fault returns at once with no entries, through `failed`.
ZipContents read_zip(std::string_view a, const ZipLimits& limits) {
    ZipContents contents;
    const auto failed = [&contents](ZipFault fault) {
        contents.fault = fault;
        contents.entries.clear();
        return std::move(contents);
    };
    const std::optional<std::size_t> end = find_end_record(a);
    if (!end) return failed(ZipFault::not_a_zip);
    const std::size_t disk = get16(a, *end + 4), central_disk = get16(a, *end + 6);
    const std::size_t on_disk = get16(a, *end + 8), count = get16(a, *end + 10);
    const std::size_t central_size = get32(a, *end + 12), central_offset = get32(a, *end + 16);
    if (disk != 0 || central_disk != 0 || on_disk != count) return failed(ZipFault::unsupported);
    // With this check the central directory lies wholly before the end record, so central_end
    // stays inside the archive.
    if (central_offset > *end || *end - central_offset < central_size) return failed(ZipFault::not_a_zip);
    if (count > limits.max_entries) return failed(ZipFault::too_many_entries);

    std::vector<CentralRecord> records(count);
    std::uint64_t total = 0;
    std::set<std::string> seen;
    std::size_t at = central_offset;
    const std::size_t central_end = central_offset + central_size;
    for (CentralRecord& r : records) {
        if (const ZipFault fault = read_central(a, at, r); fault != ZipFault::none) return failed(fault);
        if (at > central_end) return failed(ZipFault::damaged);
        if (!is_safe_entry_name(r.name)) return failed(ZipFault::unsafe_name);
        // Names are compared after "\" is turned into "/" and the case is lowered, so "A\b.txt"
        // and "a/B.txt" count as one file.
        if (!seen.insert(text::to_lower(text::replace_all(r.name, "\\", "/"))).second)
            return failed(ZipFault::duplicate_name);
        total += r.size;
        if (total > limits.max_total_bytes) return failed(ZipFault::too_large);
        // With the default ratio of 1000, a 10-byte packed entry may unpack to at most 10,000
        // bytes. A packed size of 0 counts as 1.
        if (r.size > limits.max_ratio * std::max<std::uint64_t>(r.packed_size, 1))
            return failed(ZipFault::too_compressed);
    }
    // The records must fill the directory exactly: a gap or spare bytes after the last record
    // count as damage.
    if (at != central_end) return failed(ZipFault::damaged);

    contents.entries.reserve(count);
    for (const CentralRecord& r : records) {
        // Entry data must end before the central directory starts.
        const std::optional<std::string_view> data = entry_data(a, r, central_offset);
        if (!data) return failed(ZipFault::damaged);
        std::optional<std::string> bytes = r.method == method_stored
                                               ? std::optional<std::string>(std::string(*data))
                                               : inflate_raw(*data, r.size);
        if (!bytes || crc_of(*bytes) != r.crc) return failed(ZipFault::damaged);
        contents.entries.push_back(ZipEntry{r.name, std::move(*bytes), from_dos_time(r.modified)});
    }
    return contents;
}

// Walks whole characters from text::split_characters rather than single bytes, so a separator is
// only a character that is "/" or "\" on its own. The last part is checked after the loop, so "a/"
// fails on its empty final part.
bool is_safe_entry_name(std::string_view name) {
    if (name.empty() || name.size() > 1024) return false;
    std::string part;
    for (const std::string& c : text::split_characters(name)) {
        if (c == "/" || c == "\\") {
            if (!names_a_part(part)) return false; // also the empty part of "/x" and "a//b"
            part.clear();
        } else {
            part += c;
        }
    }
    return names_a_part(part);
}

} // namespace korvane
