// Icons out of icon files, programs and libraries, single icons drawn at 128 pixels, and
// thumbnails of pictures through GDI+.
#include <windows.h>

#include <commctrl.h>
#include <objidl.h> // GDI+ needs it, and the lean Windows headers leave it out

#include <gdiplus.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <variant>
#include <vector>

#include "core/image/pe_icons.h"
#include "platform/win32/gbk.h"
#include "platform/win32/handles.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_images.h"
#include "platform/win32/win32_shell.h"

namespace korvane::win32 {

namespace {

// No icon file or icon group of a real program comes near this; a larger one is refused
// before anything is read or built.
constexpr std::uint64_t largest_icon_file = 32u << 20;

constexpr std::size_t icon_header_size = 6;
constexpr std::size_t icon_entry_size = 16;  // an entry of an icon file's directory
constexpr std::size_t group_entry_size = 14; // an entry of an icon-group resource

std::uint16_t read16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}
std::uint32_t read32(std::string_view bytes, std::size_t at) {
    return read16(bytes, at) | static_cast<std::uint32_t>(read16(bytes, at + 2)) << 16;
}
void append16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}
void append32(std::string& out, std::uint32_t value) {
    append16(out, value & 0xFFFF);
    append16(out, value >> 16);
}

enum class IconSource { icon_file, resources, none };

// Told by the last three letters of the name, in any case.
IconSource source_kind(const std::string& file) {
    if (file.size() < 3) return IconSource::none;
    std::string ending = file.substr(file.size() - 3);
    for (char& c : ending)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (ending == "ico") return IconSource::icon_file;
    if (ending == "exe" || ending == "dll" || ending == "icl") return IconSource::resources;
    return IconSource::none;
}

// An icon file whose directory can be trusted: reserved 0, type 1, at least one image,
// and every image inside the file, after the directory.
bool icon_file_sound(std::string_view bytes) {
    if (bytes.size() < icon_header_size || read16(bytes, 0) != 0 || read16(bytes, 2) != 1) return false;
    const std::size_t count = read16(bytes, 4);
    const std::uint64_t directory_end = icon_header_size + icon_entry_size * count;
    if (count == 0 || directory_end > bytes.size()) return false;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t entry = icon_header_size + icon_entry_size * k;
        const std::uint64_t size = read32(bytes, entry + 8), offset = read32(bytes, entry + 12);
        if (size == 0 || offset < directory_end || offset + size > bytes.size()) return false;
    }
    return true;
}

std::string icon_file_group(const std::string& file, int position) {
    if (position != 1) return {}; // the file is its only group
    Win32Files files;
    std::optional<std::string> bytes = files.read_all(file, largest_icon_file);
    if (!bytes || !icon_file_sound(*bytes)) return {};
    return *bytes;
}

// A resource name: a number, or a text copied out of the enumeration (whose texts live
// only during the callback).
using ResourceName = std::variant<WORD, std::wstring>;

const wchar_t* as_resource_name(const ResourceName& name) {
    if (const WORD* id = std::get_if<WORD>(&name)) return MAKEINTRESOURCEW(*id);
    return std::get<std::wstring>(name).c_str();
}

BOOL CALLBACK collect_name(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR names) noexcept {
    auto* list = reinterpret_cast<std::vector<ResourceName>*>(names);
    if (IS_INTRESOURCE(name))
        list->emplace_back(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)));
    else
        list->emplace_back(std::wstring(name));
    return TRUE;
}

// The bytes of one resource, which stay valid while the library is loaded.
std::string_view resource_bytes(HMODULE library, const wchar_t* name, const wchar_t* type) {
    HRSRC found = FindResourceW(library, name, type);
    if (!found) return {};
    DWORD size = SizeofResource(library, found);
    HGLOBAL loaded = LoadResource(library, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data || size == 0) return {};
    return {static_cast<const char*>(data), size};
}

// One image of a group, as the icon file will list it.
struct GroupImage {
    unsigned char width, height, colours;
    std::uint16_t planes, bit_count;
    std::string_view data;
};

// An icon file of the group's images, in the group's order: the header, one 16-byte entry
// per image, the images. Images whose icon resource is missing are left out; nothing when
// none is left.
std::string icon_file_of(const std::vector<GroupImage>& images) {
    if (images.empty()) return {};
    std::string out;
    append16(out, 0);
    append16(out, 1);
    append16(out, static_cast<std::uint32_t>(images.size()));
    std::uint64_t offset = icon_header_size + icon_entry_size * images.size();
    for (const GroupImage& image : images) {
        out.push_back(static_cast<char>(image.width));
        out.push_back(static_cast<char>(image.height));
        out.push_back(static_cast<char>(image.colours));
        out.push_back(0);
        append16(out, image.planes);
        append16(out, image.bit_count);
        append32(out, static_cast<std::uint32_t>(image.data.size()));
        append32(out, static_cast<std::uint32_t>(offset));
        offset += image.data.size();
    }
    if (offset > largest_icon_file) return {};
    for (const GroupImage& image : images)
        out.append(image.data);
    return out;
}

// The images a group resource lists, each with its icon resource; the group's header and
// entries are checked against the resource's size.
std::vector<GroupImage> group_images(HMODULE library, std::string_view group) {
    std::vector<GroupImage> images;
    if (group.size() < icon_header_size || read16(group, 2) != 1) return images;
    const std::size_t count = read16(group, 4);
    if (icon_header_size + group_entry_size * count > group.size()) return images;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t entry = icon_header_size + group_entry_size * k;
        const WORD id = read16(group, entry + 12);
        std::string_view data = resource_bytes(library, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3)); // RT_ICON
        if (data.empty()) continue;
        images.push_back({static_cast<unsigned char>(group[entry]),
                          static_cast<unsigned char>(group[entry + 1]),
                          static_cast<unsigned char>(group[entry + 2]), read16(group, entry + 4),
                          read16(group, entry + 6), data});
    }
    return images;
}

// Pieces of an open file, read at their offsets.
class FileSource : public image::ByteSource {
  public:
    FileSource(HANDLE file, std::uint64_t size) : file_(file), size_(size) {}
    std::uint64_t size() const override { return size_; }
    bool read(std::uint64_t offset, std::size_t size, std::string& out) override {
        if (size > largest_icon_file) return false;
        out.resize(size);
        if (size == 0) return true;
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD got = 0;
        return ReadFile(file_, out.data(), static_cast<DWORD>(size), &got, &at) && got == size;
    }

  private:
    HANDLE file_;
    std::uint64_t size_;
};

// The group read out of the file's own resource section: a few small reads instead of
// loading the file as a library, which costs several times more. Nothing when the reader
// cannot be sure it reads the file as the system would.
std::optional<std::string> resource_group_from_bytes(const std::string& file, int position) {
    UniqueHandle handle(CreateFileW(to_wide(file).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!handle || !GetFileSizeEx(handle.get(), &size)) return std::nullopt;
    FileSource source(handle.get(), static_cast<std::uint64_t>(size.QuadPart));
    image::PeIconGroup group = image::read_pe_icon_group(source, position);
    switch (group.status) {
    case image::PeIconGroup::Status::found:
        return std::move(group.icon_file);
    case image::PeIconGroup::Status::no_such_group:
        return std::string();
    default:
        return std::nullopt;
    }
}

std::string resource_group_by_library(const std::string& file, int position) {
    // As data only: nothing of the file runs, and a library of another architecture loads too.
    LoadedLibrary library(LoadLibraryExW(to_wide(file).c_str(), nullptr,
                                         LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    if (!library) return {};
    // With UNICODE the RT_ macros are wide already; spelled out so the type cannot
    // silently become the narrow one.
    const wchar_t* group_type = MAKEINTRESOURCEW(14); // RT_GROUP_ICON
    std::vector<ResourceName> names;
    EnumResourceNamesW(library.get(), group_type, &collect_name, reinterpret_cast<LONG_PTR>(&names));
    if (static_cast<std::size_t>(position) > names.size()) return {};
    const ResourceName& name = names[static_cast<std::size_t>(position) - 1];
    std::string_view group = resource_bytes(library.get(), as_resource_name(name), group_type);
    return icon_file_of(group_images(library.get(), group));
}

std::string resource_group(const std::string& file, int position) {
    if (std::optional<std::string> read = resource_group_from_bytes(file, position)) return std::move(*read);
    return resource_group_by_library(file, position);
}

// The icon ExtractIcon gives for the index. ExtractIcon reads the index -1 as a request
// for the number of icons, so the resource id 1 is asked for at the same size through the
// extraction ExtractIcon itself is made of.
OwnedIcon extracted_icon(const std::wstring& file, int index) {
    HICON icon = nullptr;
    if (index == -1) {
        const int side = GetSystemMetrics(SM_CXICON);
        UINT id = 0;
        if (PrivateExtractIconsW(file.c_str(), index, side, side, &icon, &id, 1, 0) != 1) return {};
    } else {
        icon = ExtractIconW(GetModuleHandleW(nullptr), file.c_str(), static_cast<UINT>(index));
    }
    // 1 means "not a file with icons", which is no icon either.
    if (icon == reinterpret_cast<HICON>(1)) return {};
    return OwnedIcon(icon);
}

constexpr int drawn_icon_side = 128;
constexpr COLORREF white = RGB(255, 255, 255);

// Copies a 32-bit top-down DIB's pixels (B, G, R, unused) as opaque pixels.
image::Pixels opaque_pixels(const std::uint32_t* bits, int width, int height) {
    image::Pixels pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.argb.assign(bits, bits + static_cast<std::size_t>(width) * height);
    for (std::uint32_t& p : pixels.argb)
        p |= 0xFF000000u;
    return pixels;
}

// The pixels of a bitmap at its own size, opaque.
std::optional<image::Pixels> bitmap_pixels(HBITMAP bitmap) {
    BITMAP shape{};
    if (!GetObjectW(bitmap, sizeof shape, &shape) ||
        !image::dimensions_acceptable(shape.bmWidth, shape.bmHeight))
        return std::nullopt;
    const int width = shape.bmWidth, height = shape.bmHeight;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> bits(static_cast<std::size_t>(width) * height);
    int rows =
        GetDIBits(WindowDc().get(), bitmap, 0, static_cast<UINT>(height), bits.data(), &info, DIB_RGB_COLORS);
    if (rows != height) return std::nullopt;
    return opaque_pixels(bits.data(), width, height);
}

} // namespace

std::string Win32Shell::icon_group(const std::string& file, int position) {
    position = std::max(position, 1);
    switch (source_kind(file)) {
    case IconSource::icon_file:
        return icon_file_group(file, position);
    case IconSource::resources:
        return resource_group(file, position);
    default:
        return {};
    }
}

std::optional<image::Pixels> Win32Shell::icon_by_index(const std::string& file, int index) {
    OwnedIcon icon = extracted_icon(to_wide(file), index);
    if (!icon) return std::nullopt;
    // The image list stretches the icon to its own size and draws it with a mask.
    OwnedImageList list(ImageList_Create(drawn_icon_side, drawn_icon_side, ILC_COLOR32 | ILC_MASK, 1, 0));
    if (!list || ImageList_AddIcon(list.get(), icon.get()) < 0) return std::nullopt;
    PremultipliedBitmap canvas = PremultipliedBitmap::make(drawn_icon_side, drawn_icon_side);
    MemoryDc dc(CreateCompatibleDC(nullptr));
    if (!canvas || !dc) return std::nullopt;
    BOOL drawn = FALSE;
    {
        ScopedSelect held(dc.get(), canvas.handle.get());
        PatBlt(dc.get(), 0, 0, drawn_icon_side, drawn_icon_side, WHITENESS);
        drawn = ImageList_DrawEx(list.get(), 0, dc.get(), 0, 0, drawn_icon_side, drawn_icon_side, white,
                                 CLR_NONE, ILD_NORMAL);
    }
    GdiFlush();
    if (!drawn) return std::nullopt;
    return opaque_pixels(canvas.bits, drawn_icon_side, drawn_icon_side);
}

namespace {

// GDI+ starts with the first thumbnail rather than with the program: loading it (and ole32 and
// the DLLs behind it) held up the first frame, and only dropped pictures need it. It is never
// shut down: the process owns it until it ends.
void start_gdiplus_once() {
    static std::once_flag started;
    std::call_once(started, [] {
        Gdiplus::GdiplusStartupInput input; // version 1, everything else off
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
    });
}

} // namespace

std::optional<image::Pixels> Win32Shell::thumbnail(const std::string& file, int width, int height) {
    using namespace Gdiplus;
    if (!image::dimensions_acceptable(width, height)) return std::nullopt;
    start_gdiplus_once();
    GpImage* picture = nullptr;
    if (DllExports::GdipLoadImageFromFile(to_wide(file).c_str(), &picture) != Ok || !picture)
        return std::nullopt;
    GpImage* small = nullptr;
    Status status = DllExports::GdipGetImageThumbnail(picture, static_cast<UINT>(width),
                                                      static_cast<UINT>(height), &small, nullptr, nullptr);
    DllExports::GdipDisposeImage(picture);
    if (status != Ok || !small) return std::nullopt;
    // Background 0 is transparent black: transparent parts of the picture come out black.
    HBITMAP made = nullptr;
    status = DllExports::GdipCreateHBITMAPFromBitmap(static_cast<GpBitmap*>(small), &made, 0);
    DllExports::GdipDisposeImage(small);
    OwnedBitmap bitmap(made);
    if (status != Ok || !bitmap) return std::nullopt;

    return bitmap_pixels(bitmap.get());
}

} // namespace korvane::win32
