// The real shell layer under Wine: icon groups out of a program of ours with known icons
// and out of icon files, single icons drawn at 128 pixels, thumbnails through GDI+,
// shortcut files, and opening and starting programs.
#include "platform/win32/win32_shell.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <objidl.h> // GDI+ needs it

#include <gdiplus.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "core/image/bmp.h"
#include "core/image/png.h"
#include "platform/win32/gbk.h"
#include "platform/win32/win32_files.h"
#include "support/message_pump.h"
#include "support/own_folder.h"
#include "support/scratch_folder.h"

namespace korvane::win32 {
namespace {

// The probe carries these icon groups, in the order the resource enumeration gives them:
// a named group, then the numbered groups 1, 102 and 103.
const std::string probe = own_folder() + "\\korvane_shell_probe.exe";
// Fixture files lie in a fixtures folder beside the test program.
std::string fixture(const std::string& name) {
    return own_folder() + "\\fixtures\\" + name;
}
// The icon files the probe's groups were built from, one for each group.
const std::string named_red = "named_red.ico", id1_yellow = "id1_yellow.ico", id102_green = "id102_green.ico",
                  id103_blue_png = "id103_blue_png.ico";

// Colours as 0xAARRGGBB, each with a full alpha of 0xFF.
constexpr std::uint32_t red = 0xFFFF0000, yellow = 0xFFFFFF00, green = 0xFF00A000, blue = 0xFF0000FF,
                        white = 0xFFFFFFFF, black = 0xFF000000;

// Compares each of the four 8-bit channels on its own. For example, 0xFFFF0000 and 0xFFF80305 pass
// at tolerance 8, since their channels differ by 0, 7, 3 and 5; a difference of 9 in any single
// channel fails.
bool close_to(std::uint32_t a, std::uint32_t b, int tolerance = 8) {
    for (int shift = 0; shift < 32; shift += 8) {
        int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}

// An image with no pixels counts as opaque, since the loop finds nothing to reject.
bool all_opaque(const image::Pixels& p) {
    for (std::uint32_t v : p.argb)
        if (image::alpha_of(v) != 255) return false;
    return true;
}

// GDI+ is started by the program; the tests start it themselves.
class GdiplusRunning : public ::testing::Environment {
  public:
    // As a global gtest environment, SetUp runs once before the first test and TearDown once after
    // the last; the startup status is not checked.
    void SetUp() override {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token_, &input, nullptr);
    }
    void TearDown() override { Gdiplus::GdiplusShutdown(token_); }

  private:
    ULONG_PTR token_ = 0;
};
// gtest owns the environment; the pointer is kept only so that the registration runs during static
// initialisation.
const auto* const gdiplus = ::testing::AddGlobalTestEnvironment(new GdiplusRunning);

// A fresh folder with a Chinese name under the temporary folder; paths into it are GBK.
class Win32ShellTest : public ::testing::Test {
  protected:
    // Every path the tests use lies inside this folder, so a test stops here if the folder could
    // not be made.
    void SetUp() override { ASSERT_TRUE(folder_.made()); }

    std::string at(const std::string& name) const { return root_ + "\\" + name; }
    // A missing or unreadable file reads as empty.
    std::string read(const std::string& path) const { return files_.read_all(path).value_or(""); }
    void write(const std::string& path, const std::string& bytes) {
        ASSERT_TRUE(files_.write_all(path, bytes));
    }
    // CopyFileW with FALSE overwrites an existing copy; a failed copy is recorded, and the path is
    // returned all the same.
    std::string copy_of(const std::string& source, const std::string& name) {
        std::string copy = at(name);
        EXPECT_TRUE(CopyFileW(to_wide(source).c_str(), to_wide(copy).c_str(), FALSE));
        return copy;
    }

    Win32Files files_;
    Win32Shell shell_;
    // Declared before root_, so it is constructed first and root_'s initializer can read its GBK
    // path.
    ScratchFolder folder_{L"外壳 测试"};
    const std::string root_ = folder_.gbk();
};

// --- icon groups

TEST_F(Win32ShellTest, GroupsOfAProgramComeInEnumerationOrderAsTheIconFilesTheyWereMadeFrom) {
    const struct {
        int position;
        std::string icon_file;
    } cases[] = {{0, named_red}, {1, named_red}, {2, id1_yellow}, {3, id102_green}, {4, id103_blue_png}};
    for (const auto& c : cases) {
        std::string expected = read(fixture(c.icon_file));
        ASSERT_FALSE(expected.empty()) << c.icon_file;
        EXPECT_EQ(shell_.icon_group(probe, c.position), expected) << "position " << c.position;
    }
    // The probe has four groups, so position 5 lies past them all.
    EXPECT_EQ(shell_.icon_group(probe, 5), "") << "beyond the last group";
}

TEST_F(Win32ShellTest, TheKindOfSourceIsToldByTheLastThreeLettersInAnyCase) {
    const std::string green_group = read(fixture(id102_green));
    const struct {
        std::string name;
        bool has_groups;
    } cases[] = {{"探针.EXE", true},  {"探针.Dll", true},  {"探针.icl", true},
                 {"探针.cpl", false}, {"探针.png", false}, {"探针", false}};
    for (const auto& c : cases) {
        std::string copy = copy_of(probe, c.name);
        EXPECT_EQ(shell_.icon_group(copy, 3), c.has_groups ? green_group : "") << c.name;
    }
    // The name alone is not enough: a program name holding text, and a file that does not exist,
    // both give an empty group.
    write(at("文本.exe"), "not a program");
    EXPECT_EQ(shell_.icon_group(at("文本.exe"), 1), "");
    EXPECT_EQ(shell_.icon_group(at("不在.exe"), 1), "");
}

TEST_F(Win32ShellTest, AnIconFileIsItsOnlyGroup) {
    // The upper-case .ICO is still taken as an icon file.
    const std::string icon = copy_of(fixture(id103_blue_png), "图标.ICO");
    const std::string bytes = read(icon);
    // The group is the icon file's bytes unchanged, at position 1 and at 0 alike; position 2 does
    // not exist.
    EXPECT_EQ(shell_.icon_group(icon, 1), bytes);
    EXPECT_EQ(shell_.icon_group(icon, 0), bytes);
    EXPECT_EQ(shell_.icon_group(icon, 2), "");
}

// Stores a little-endian 32-bit value at a byte offset; the caller must keep at + 3 inside the
// string.
void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

TEST_F(Win32ShellTest, DamagedOrLyingIconFilesGiveNothing) {
    // In the ICO layout, a 6-byte header holds the type at byte 2 and the entry count at byte 4.
    // It is followed by 16-byte entries, whose image size is at offset 8 and image offset at 12.
    // So 6 + 8 is the first entry's size, 6 + 12 the first entry's offset, and 6 + 16 + 12 the
    // second entry's offset.
    const std::string good = read(fixture(id102_green)); // two entries: 16 and 32 pixels
    const struct {
        const char* what;
        std::function<void(std::string&)> damage;
    } cases[] = {
        {"cut inside the last image", [](std::string& b) { b.resize(b.size() - 10); }},
        {"cut inside the directory", [](std::string& b) { b.resize(20); }},
        {"empty", [](std::string& b) { b.clear(); }},
        {"no images", [](std::string& b) { b[4] = 0; }},
        {"more entries than the file holds", [](std::string& b) { b[4] = static_cast<char>(200); }},
        {"a cursor file", [](std::string& b) { b[2] = 2; }},
        {"an image past the end",
         [](std::string& b) { put32(b, 6 + 16 + 12, static_cast<std::uint32_t>(b.size())); }},
        {"an absurd image size", [](std::string& b) { put32(b, 6 + 8, 0xFFFFFFF0u); }},
        {"an image inside the directory", [](std::string& b) { put32(b, 6 + 12, 8); }},
    };
    // Each case damages a fresh copy of the good bytes and overwrites the same file, so damage
    // never carries from one case into the next.
    for (const auto& c : cases) {
        std::string bytes = good;
        c.damage(bytes);
        const std::string icon = at("坏.ico");
        write(icon, bytes);
        EXPECT_EQ(shell_.icon_group(icon, 1), "") << c.what;
    }
}

TEST_F(Win32ShellTest, TheSystemLibraryOfShellIconsHasGroups) {
    const std::string library = shell_.system_directory() + "shell32.dll";
    // A doubled backslash would mean system_directory's trailing separator was joined to a second
    // one.
    ASSERT_EQ(library.find("\\\\"), std::string::npos);
    const std::string group = shell_.icon_group(library, 1);
    ASSERT_GE(group.size(), 22u);
    // A group opens with the icon directory header, reserved 0 and then type 1 as little-endian
    // 16-bit values. 22 bytes are the 6-byte header plus one 16-byte entry, the least a group with
    // an image can hold.
    EXPECT_EQ(group.substr(0, 4), std::string("\0\0\1\0", 4));
}

// --- single icons

TEST_F(Win32ShellTest, IconsByPositionAndResourceIdAreDrawnAt128PixelsOnWhite) {
    const struct {
        int index;
        std::uint32_t colour;
    } cases[] = {{0, red}, {1, yellow}, {2, green}, {3, blue}, {-1, yellow}, {-102, green}, {-103, blue}};
    for (const auto& c : cases) {
        auto icon = shell_.icon_by_index(probe, c.index);
        ASSERT_TRUE(icon.has_value()) << c.index;
        ASSERT_EQ(icon->width, 128);
        ASSERT_EQ(icon->height, 128);
        // Transparent parts are drawn onto white, so every pixel of the result is opaque.
        EXPECT_TRUE(all_opaque(*icon)) << c.index;
        // The point (80, 80) lies in the coloured part, outside the transparent top-left quarter.
        EXPECT_TRUE(close_to(icon->at(80, 80), c.colour)) << c.index << ": " << std::hex << icon->at(80, 80);
        // the transparent top-left quarter of the icon, stretched to 32 pixels
        EXPECT_EQ(icon->at(4, 4), white) << c.index;
        EXPECT_EQ(icon->at(24, 24), white) << c.index;
        // The far corner checks that the drawing reaches the last row and column of the 128-pixel
        // square.
        EXPECT_TRUE(close_to(icon->at(127, 127), c.colour)) << c.index;
    }
}

TEST_F(Win32ShellTest, IconFilesGiveTheirIconAndFilesWithoutIconsGiveNothing) {
    auto from_icon_file = shell_.icon_by_index(copy_of(fixture(id102_green), "绿.ico"), 0);
    ASSERT_TRUE(from_icon_file.has_value());
    EXPECT_TRUE(close_to(from_icon_file->at(80, 80), green));

    write(at("文本.txt"), "no icons here");
    // Index 9 is past the probe's icons and -999 names no resource; both give nullopt rather than
    // some default icon.
    EXPECT_EQ(shell_.icon_by_index(probe, 9), std::nullopt);
    EXPECT_EQ(shell_.icon_by_index(probe, -999), std::nullopt);
    EXPECT_EQ(shell_.icon_by_index(at("文本.txt"), 0), std::nullopt);
    EXPECT_EQ(shell_.icon_by_index(at("不在.exe"), 0), std::nullopt);
}

// --- thumbnails

image::Pixels two_halves(int width, int height, std::uint32_t left, std::uint32_t right) {
    // Builds a width by height image row by row from the top, where columns left of width / 2 hold
    // left and the rest hold right; for width 800, columns 0 to 399 are left.
    image::Pixels p;
    p.width = width;
    p.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.argb.push_back(x < width / 2 ? left : right);
    return p;
}

TEST_F(Win32ShellTest, ThumbnailsAreStretchedToTheAskedSizeAndTransparencyBecomesBlack) {
    // An 800 by 600 picture asked for at 256 by 256 is stretched rather than fitted, so both sides
    // come out exactly as asked.
    write(at("图片 八百.bmp"), image::encode_bmp24(two_halves(800, 600, red, blue)));
    auto bmp = shell_.thumbnail(at("图片 八百.bmp"), 256, 256);
    ASSERT_TRUE(bmp.has_value());
    EXPECT_EQ(bmp->width, 256);
    EXPECT_EQ(bmp->height, 256);
    EXPECT_TRUE(all_opaque(*bmp));
    // After stretching, the seam lies at column 128; (40, 10) is well inside the red half and
    // (216, 245) inside the blue half.
    EXPECT_TRUE(close_to(bmp->at(40, 10), red));
    EXPECT_TRUE(close_to(bmp->at(216, 245), blue));

    // The left half is white with alpha 0, and it must turn black, unlike the white that icons are
    // drawn on.
    write(at("透明.png"), image::encode_png(two_halves(100, 50, 0x00FFFFFF, green)));
    auto png = shell_.thumbnail(at("透明.png"), 64, 32);
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->width, 64);
    EXPECT_EQ(png->height, 32);
    EXPECT_TRUE(all_opaque(*png));
    EXPECT_EQ(png->at(5, 16), black);
    EXPECT_TRUE(close_to(png->at(60, 16), green));
}

TEST_F(Win32ShellTest, FilesThatAreNoPicturesGiveNoThumbnail) {
    // A .png name over text content, and a file that does not exist, both give nullopt.
    write(at("文本.png"), "not a picture");
    EXPECT_EQ(shell_.thumbnail(at("文本.png"), 256, 256), std::nullopt);
    EXPECT_EQ(shell_.thumbnail(at("不在.png"), 256, 256), std::nullopt);
}

// --- shortcuts

void expect_same(const ShortcutLink& got, const ShortcutLink& expected) {
    // Fields are compared one by one, so a failure names the field that differs.
    EXPECT_EQ(got.target, expected.target);
    EXPECT_EQ(got.arguments, expected.arguments);
    EXPECT_EQ(got.working_directory, expected.working_directory);
    EXPECT_EQ(got.icon_path, expected.icon_path);
    EXPECT_EQ(got.icon_index, expected.icon_index);
}

TEST_F(Win32ShellTest, ShortcutsWithChineseNamesAndArgumentsAreReadBackAsWritten) {
    const std::string folder = at("程序 目录誠");
    ASSERT_TRUE(files_.make_directory(folder));
    const std::string target = folder + "\\程序 乙.exe";
    write(target, "");
    const std::string icons = shell_.system_directory() + "shell32.dll";
    // The icon is given as path, comma and index, and must read back split into icon_path and
    // icon_index 3. The arguments hold quotes, spaces and non-ASCII characters, and the working
    // folder ends with a backslash.
    ShortcutSpec spec{target, folder + "\\", "--名 \"带 空格\" 誠", icons + ",3"};

    const std::string link = at("快捷 甲.lnk");
    ASSERT_TRUE(shell_.write_shortcut(link, spec));
    auto read = shell_.read_shortcut(link);
    ASSERT_TRUE(read.has_value());
    expect_same(*read, {target, spec.arguments, spec.working_directory, icons, 3});

    // A target whose folder is gone is stored as given; no arguments, no icon of its own.
    const std::string gone = at("不在的目录\\程序.exe");
    // No arguments and no icon; the icon index then reads back as 0.
    ASSERT_TRUE(shell_.write_shortcut(at("快捷 乙.lnk"), {gone, at("不在的目录\\"), "", ""}));
    read = shell_.read_shortcut(at("快捷 乙.lnk"));
    ASSERT_TRUE(read.has_value());
    expect_same(*read, {gone, "", at("不在的目录\\"), "", 0});
}

TEST_F(Win32ShellTest, AShortcutIntoAMissingFolderIsNotWritten) {
    const std::string link = at("不在的目录\\快捷.lnk");
    // The folder of the link does not exist: writing must fail and leave no file behind.
    EXPECT_FALSE(shell_.write_shortcut(link, {probe, own_folder() + "\\", "", ""}));
    EXPECT_FALSE(files_.exists(link));
}

TEST_F(Win32ShellTest, FilesThatAreNoShortcutsReadAsNothing) {
    write(at("坏.lnk"), "this is no shortcut file");
    // Text under a .lnk name and a file that does not exist both read as nullopt.
    EXPECT_EQ(shell_.read_shortcut(at("坏.lnk")), std::nullopt);
    EXPECT_EQ(shell_.read_shortcut(at("不在.lnk")), std::nullopt);
}

TEST_F(Win32ShellTest, ShortcutsWorkOnAThreadWhoseComIsMultithreaded) {
    ASSERT_TRUE(shell_.write_shortcut(at("多线程.lnk"), {probe, own_folder() + "\\", "甲", ""}));
    std::optional<ShortcutLink> read;
    std::thread([&] {
        // The worker thread initialises its own COM as multithreaded and uninitialises it before
        // the join, so read_shortcut is called from a different apartment than write_shortcut.
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        read = shell_.read_shortcut(at("多线程.lnk"));
        CoUninitialize();
    }).join();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->target, probe);
    EXPECT_EQ(read->arguments, "甲");
}

// --- opening and starting

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Each way starts the probe with a marker path and two more arguments, one of them quoted with a
// space. The marker must then hold those two joined by |, which only happens if the quoted one
// arrives as a single argument.
TEST_F(Win32ShellTest, ProgramsStartWithTheirArgumentsInEveryWay) {
    // Only the background case with a callback sets missing, and it must stay false.
    bool missing = false;
    const struct {
        const char* way;
        std::function<void(Win32Shell&, const std::string& marker)> start;
    } cases[] = {
        {"open", [](Win32Shell& s, const std::string& m) { s.open(probe, quoted(m) + " 甲 \"乙 丙\""); }},
        {"start in background",
         [&missing](Win32Shell& s, const std::string& m) {
             s.start_in_background(
                 {"open", probe, quoted(m) + " 甲 \"乙 丙\"", "", probe, false},
                 [&missing](const StartResult& r) { missing = r.outcome == StartOutcome::missing; });
         }},
        {"start as administrator", // Wine runs "runas" without a prompt
         [](Win32Shell& s, const std::string& m) {
             s.start_in_background({"runas", probe, quoted(m) + " 甲 \"乙 丙\"", "", probe, true}, nullptr);
         }},
        {"start program",
         [](Win32Shell& s, const std::string& m) {
             EXPECT_TRUE(s.start_program(quoted(probe) + " " + quoted(m) + " 甲 \"乙 丙\"", 1000));
         }},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each way writes its own numbered marker, so a file left by an earlier way cannot satisfy
        // a later one.
        const std::string marker = at("标记 " + std::to_string(++n) + ".txt");
        c.start(shell_, marker);
        // pump_until keeps pumping messages while it waits, which lets callbacks posted to this
        // thread run.
        EXPECT_TRUE(pump_until([&] { return files_.exists(marker); })) << c.way;
        EXPECT_EQ(read(marker), "甲|乙 丙") << c.way;
    }
    EXPECT_FALSE(missing);
}

ShellStart start_of_missing(const std::string& file) {
    // Fields as in the other background starts, with an empty working folder.
    return {"open", file, "", "", file, false};
}

TEST_F(Win32ShellTest, AMissingFileInTheBackgroundIsReportedOnTheUserInterfaceThread) {
    bool reported = false;
    DWORD reported_on = 0;
    shell_.start_in_background(start_of_missing(at("不在.exe")), [&](const StartResult& result) {
        reported = result.outcome == StartOutcome::missing;
        reported_on = GetCurrentThreadId();
    });
    // start_in_background returns before the callback can have run.
    EXPECT_FALSE(reported) << "reported before the worker looked";
    ASSERT_TRUE(pump_until([&] { return reported; }));
    // The callback must run on the thread that made the call, not on the worker.
    EXPECT_EQ(reported_on, GetCurrentThreadId());
}

TEST_F(Win32ShellTest, AMissingFileIsReportedWhileAModalLoopRuns) {
    // The report arrives inside the message box's own loop and closes the box.
    bool reported = false;
    shell_.start_in_background(start_of_missing(at("不在.exe")), [&](const StartResult&) {
        reported = true;
        if (HWND box = FindWindowW(L"#32770", L"等待")) PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    // Should the report never come, the box closes itself after a while.
    UINT_PTR give_up = SetTimer(nullptr, 0, 20000, [](HWND, UINT, UINT_PTR, DWORD) {
        if (HWND box = FindWindowW(L"#32770", L"等待")) PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    // MessageBoxW blocks in its own modal loop; the report must be dispatched from inside that
    // loop.
    MessageBoxW(nullptr, L"等待报告", L"等待", MB_OK | MB_TASKMODAL);
    KillTimer(nullptr, give_up);
    EXPECT_TRUE(reported);
}

TEST_F(Win32ShellTest, AShellGoneBeforeItsWorkerReportsNothing) {
    bool reported = false;
    {
        // The shell is destroyed right after its worker starts; the report that is still pending
        // must then be dropped.
        Win32Shell short_lived;
        short_lived.start_in_background(start_of_missing(at("不在.exe")),
                                        [&](const StartResult&) { reported = true; });
    }
    // A condition that never holds makes pump_until pump until it gives up, which gives a late
    // report every chance to arrive.
    pump_until([] { return false; }, 1);
    EXPECT_FALSE(reported);
}

TEST_F(Win32ShellTest, AProgramStartsInTheFolderGivenAndWithoutOneWhenThatIsGone) {
    const std::string folder = at("工作 目录");
    ASSERT_TRUE(files_.make_directory(folder));
    const struct {
        std::string working_directory;
        bool in_it;
    } cases[] = {{folder, true}, {at("不在的目录"), false}};
    int n = 0;
    for (const auto& c : cases) {
        const std::string marker = at("目录 " + std::to_string(++n) + ".txt");
        std::optional<StartOutcome> outcome;
        shell_.start_in_background(
            {"open", probe, quoted(marker) + " /cwd", c.working_directory, probe, false},
            [&](const StartResult& r) { outcome = r.outcome; });
        // Both the outcome and the marker are awaited, since neither is known to arrive first.
        ASSERT_TRUE(pump_until([&] { return outcome.has_value() && files_.exists(marker); }))
            << c.working_directory;
        EXPECT_EQ(*outcome, StartOutcome::started);
        EXPECT_EQ(read(marker) == folder, c.in_it) << read(marker);
    }
}

TEST_F(Win32ShellTest, AProgramAtAPathOf259CharactersStartsInItsFolderAsAdministratorToo) {
    // The folder's name fills the path up to 259 characters with the program's name.
    const std::string name = "程序 乗.exe";
    // Counted in wide characters: the root, two separators and the program's name. For example, a
    // 40-character root with the 8-character name gives used = 50. The folder then gets "长 " plus
    // 207 d's, and the path is 40 + 1 + 209 + 1 + 8 = 259.
    const size_t used = to_wide(root_).size() + 2 + to_wide(name).size();
    ASSERT_LT(used, 259u);
    const std::string folder = at("长 " + std::string(259 - used - 2, 'd'));
    ASSERT_TRUE(files_.make_directory(folder));
    const std::string program = folder + "\\" + name;
    // 259 characters sit one below MAX_PATH, so the path and its terminating null just fit.
    ASSERT_EQ(to_wide(program).size(), 259u);
    ASSERT_TRUE(CopyFileW(to_wide(probe).c_str(), to_wide(program).c_str(), FALSE));
    int n = 0;
    // Both the plain start and the administrator start must handle the long path and start in its
    // folder.
    for (const char* verb : {"open", "runas"}) {
        const std::string marker = at("长路径 " + std::to_string(++n) + ".txt");
        shell_.start_in_background({verb, program, quoted(marker) + " /cwd", folder, program, true}, nullptr);
        ASSERT_TRUE(pump_until([&] { return files_.exists(marker); })) << verb;
        EXPECT_EQ(read(marker), folder) << verb;
    }
}

TEST_F(Win32ShellTest, AFailedQuietStartComesBackInTheSystemsWords) {
    // No program is associated with this type, and no verb "runas" either.
    const std::string file = at("文档.korvane-unknown");
    write(file, "x");
    std::optional<StartResult> result;
    // A quiet start with a callback must report failed, and carry the system's message text.
    shell_.start_in_background({"runas", file, "", root_, file, true},
                               [&](const StartResult& r) { result = r; });
    ASSERT_TRUE(pump_until([&] { return result.has_value(); }));
    EXPECT_EQ(result->outcome, StartOutcome::failed);
    EXPECT_FALSE(result->message.empty());
    // The message must come back as one line.
    EXPECT_EQ(result->message.find('\n'), std::string::npos) << "the line break at its end is gone";
}

TEST_F(Win32ShellTest, FileTypesTellTheirVerbsAndTheProgramThatOpensThem) {
    // A settings file ("inifile": open and print) has no "runas", and opens in Notepad. (Wine's
    // registry gives ".exe" no class, so its "runas" is not asked here.)
    EXPECT_TRUE(shell_.has_verb(at("设置.ini"), "open"));
    EXPECT_FALSE(shell_.has_verb(at("设置.ini"), "runas"));
    EXPECT_FALSE(shell_.has_verb(at("no extension"), "open"));
    // The upper-case .INI must find the same program as lower case.
    const std::string notepad = shell_.program_for(at("设置.INI"));
    EXPECT_NE(notepad.find("notepad.exe"), std::string::npos) << notepad;
    EXPECT_EQ(shell_.program_for(at("程序.exe")), "") << "a program opens itself";
    EXPECT_EQ(shell_.program_for(at("x.korvane-unknown")), "");
}

TEST_F(Win32ShellTest, ProgramsThatCannotStartAreReported) {
    // A program that does not exist and an empty command line must both report false.
    EXPECT_FALSE(shell_.start_program(quoted(at("不在.exe")), 100));
    EXPECT_FALSE(shell_.start_program("", 100));
}

TEST_F(Win32ShellTest, TheSystemFolderEndsWithABackslash) {
    const std::string folder = shell_.system_directory();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '\\');
    // The folder and a file name join straight into a valid path with no separator added.
    EXPECT_TRUE(files_.exists(folder + "kernel32.dll"));
}

} // namespace
} // namespace korvane::win32
