// The image codecs as built for Windows: libpng, zlib and libjpeg linked into the program,
// and the 24-bit BMP files the launcher writes read back by Windows itself.
#include "core/image/jpeg.h"
#include "core/image/picture.h"
#include "core/image/png.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/win32/handles.h"
#include "support/scratch_folder.h"

namespace korvane::image {
namespace {

Pixels quadrants(int width, int height, const std::uint32_t (&colours)[4]) {
    Pixels p;
    p.width = width;
    p.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.argb.push_back(colours[(x * 2 / width) + 2 * (y * 2 / height)]);
    return p;
}

bool close_colours(std::uint32_t a, std::uint32_t b, int tolerance) {
    const auto within = [&](unsigned u, unsigned v) { return std::abs(int(u) - int(v)) <= tolerance; };
    return within(red_of(a), red_of(b)) && within(green_of(a), green_of(b)) && within(blue_of(a), blue_of(b));
}

// A fresh folder for the pictures a test writes.
class TemporaryFolder {
  public:
    std::wstring write(const wchar_t* name, const std::string& bytes) {
        const std::wstring file = folder_.wide() + L"\\" + name;
        HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
            CloseHandle(handle);
        }
        return file;
    }

  private:
    ScratchFolder folder_{L"korvane-image"};
};

const std::uint32_t corners[4] = {make_argb(220, 20, 20), make_argb(20, 220, 20), make_argb(20, 20, 220),
                                  make_argb(240, 240, 240)};

TEST(ImageCodec, PngDecodesWithItsAlpha) {
    Pixels picture = quadrants(6, 4, corners);
    picture.argb[0] = make_argb(10, 20, 30, 0x40);
    const auto decoded = decode_png(encode_png(picture));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 6);
    EXPECT_EQ(decoded->height, 4);
    EXPECT_EQ(decoded->argb, picture.argb);
}

TEST(ImageCodec, JpegDecodesAndDamagedJpegIsRefusedWithoutEndingTheProgram) {
    const Pixels picture = quadrants(64, 32, corners);
    const std::string jpeg = encode_jpeg(picture, 95);
    ASSERT_FALSE(jpeg.empty());
    const auto decoded = decode_jpeg(jpeg);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 64);
    EXPECT_EQ(decoded->height, 32);
    EXPECT_TRUE(close_colours(decoded->at(8, 8), corners[0], 8));
    EXPECT_TRUE(close_colours(decoded->at(56, 24), corners[3], 8));

    // libjpeg's own error handler would end the process here.
    EXPECT_FALSE(decode_jpeg(jpeg.substr(0, jpeg.size() / 2)));
    EXPECT_FALSE(decode_jpeg(std::string("\xFF\xD8\xFF\xC0", 4) + std::string(40, '\x7F')));
}

// Windows' own BMP reader sees the converted picture as it was: size, orientation, colours,
// and the transparent corner flattened over white.
TEST(ImageCodec, ConvertedPictureLoadsAsAWindowsBitmap) {
    Pixels picture = quadrants(7, 5, corners); // odd width: padded rows
    picture.argb[0] = make_argb(0, 0, 0, 0);
    const auto bmp = convert_picture_to_bmp24(encode_png(picture));
    ASSERT_TRUE(bmp);

    TemporaryFolder folder;
    const std::wstring file = folder.write(L"picture.bmp", *bmp);
    win32::OwnedBitmap bitmap(static_cast<HBITMAP>(
        LoadImageW(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
    ASSERT_NE(bitmap.get(), nullptr) << GetLastError();
    BITMAP info{};
    GetObjectW(bitmap.get(), sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 7);
    EXPECT_EQ(info.bmHeight, 5);
    EXPECT_EQ(info.bmBitsPixel, 24);

    win32::MemoryDc dc(CreateCompatibleDC(nullptr));
    win32::ScopedSelect selected(dc.get(), bitmap.get());
    EXPECT_EQ(GetPixel(dc.get(), 0, 0), RGB(255, 255, 255));
    for (auto [x, y] : {std::pair{1, 0}, {6, 0}, {0, 4}, {6, 4}})
        EXPECT_EQ(GetPixel(dc.get(), x, y), to_colorref(picture.at(x, y))) << x << "," << y;
}

} // namespace
} // namespace korvane::image
