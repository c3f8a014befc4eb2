// The system's file chooser and the shell's folder chooser under Wine, driven from a timer
// inside their own modal loops.
#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>

#include <filesystem>
#include <functional>

#include "platform/win32/gbk.h"
#include "platform/win32/win32_dialogs.h"
#include "support/scratch_folder.h"

namespace korvane::win32 {
namespace {

// "縷" is BF 7C in GBK: its trail byte is the code of "|", the filter's separator.
const std::string trail_bar_char = "縷";

constexpr int file_name_combo = 0x47C; // cmb13 of the open dialog
constexpr int file_name_edit = 0x480;  // edt1, the older dialog's name field
constexpr int file_type_combo = 0x470; // cmb1

HWND visible_dialog_of_this_thread() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM out) -> BOOL {
            wchar_t cls[16] = {};
            GetClassNameW(w, cls, 16);
            if (std::wstring(cls) != L"#32770" || !IsWindowVisible(w)) return TRUE;
            *reinterpret_cast<HWND*>(out) = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Acts on the chooser once it is shown, from a timer its modal loop runs.
struct ChooserDriver {
    static inline std::function<void(HWND)> act;
    static void CALLBACK tick(HWND, UINT, UINT_PTR id, DWORD) {
        HWND dialog = visible_dialog_of_this_thread();
        if (!dialog) return;
        KillTimer(nullptr, id);
        act(dialog);
    }
    static void when_shown(std::function<void(HWND)> action) {
        act = std::move(action);
        SetTimer(nullptr, 0, 50, &tick);
    }
};

std::string text_of(HWND w) {
    wchar_t buffer[512] = {};
    GetWindowTextW(w, buffer, 512);
    return to_gbk(buffer);
}

std::wstring current_directory() {
    wchar_t buffer[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, buffer);
    return buffer;
}

// Finds a child window (at any depth) of the class whose text is the given one.
HWND child_with_text(HWND parent, const wchar_t* cls, const std::string& text) {
    struct Search {
        const wchar_t* cls;
        std::wstring text;
        HWND found = nullptr;
    } search{cls, to_wide(text)};
    EnumChildWindows(
        parent,
        [](HWND w, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            wchar_t cls[32] = {}, text[512] = {};
            GetClassNameW(w, cls, 32);
            GetWindowTextW(w, text, 512);
            if (_wcsicmp(cls, s->cls) != 0 || s->text != text) return TRUE;
            s->found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

class Win32FileChoosersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.made());
        HANDLE f = CreateFileW((folder_.wide() + L"\\选中 文件.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                               CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(f, INVALID_HANDLE_VALUE);
        CloseHandle(f);
        started_in_ = current_directory();
    }
    void TearDown() override { SetCurrentDirectoryW(started_in_.c_str()); }

    Win32Dialogs dialogs_;
    ScratchFolder folder_{L"选择 测试"};
    const std::string root_ = folder_.gbk();
    std::wstring started_in_;
};

TEST_F(Win32FileChoosersTest, ACancelledFileChoiceIsEmptyAndTheDialogShowsTitleAndFilter) {
    std::string title;
    std::vector<std::string> types;
    ChooserDriver::when_shown([&](HWND dialog) {
        title = text_of(dialog);
        HWND combo = GetDlgItem(dialog, file_type_combo);
        for (LRESULT i = 0, n = SendMessageW(combo, CB_GETCOUNT, 0, 0); i < n; ++i) {
            wchar_t item[256] = {};
            SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
            types.push_back(to_gbk(item));
        }
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    const std::string filter = trail_bar_char + "文本(*.txt)|*.txt|所有文件(*.*)|*.*";
    EXPECT_EQ(dialogs_.open_file(root_, "选择图标文件", filter), "");
    EXPECT_EQ(title, "选择图标文件");
    EXPECT_EQ(types, (std::vector<std::string>{trail_bar_char + "文本(*.txt)", "所有文件(*.*)"}));
}

TEST_F(Win32FileChoosersTest, AChosenFileComesAsItsFullPathAndTheCurrentFolderStaysPut) {
    ASSERT_TRUE(SetCurrentDirectoryW(L"C:\\"));
    ChooserDriver::when_shown([](HWND dialog) {
        HWND name = GetDlgItem(dialog, file_name_combo);
        if (!name) name = GetDlgItem(dialog, file_name_edit);
        SetWindowTextW(name, to_wide("选中 文件.txt").c_str());
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(dialogs_.open_file(root_, "打开文件", "所有文件(*.*)|*.*"), root_ + "\\选中 文件.txt");
    EXPECT_EQ(current_directory(), L"C:\\");
}

// The chooser of several files: two names typed at once come as a drop names them.
TEST_F(Win32FileChoosersTest, SeveralChosenFilesComeAsDroppedFilesInTheirOrderAndTheCurrentFolderStaysPut) {
    HANDLE f = CreateFileW((folder_.wide() + L"\\第二.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    CloseHandle(f);
    ASSERT_TRUE(SetCurrentDirectoryW(L"C:\\"));
    std::string title;
    ChooserDriver::when_shown([&](HWND dialog) {
        title = text_of(dialog);
        HWND name = GetDlgItem(dialog, file_name_combo);
        if (!name) name = GetDlgItem(dialog, file_name_edit);
        SetWindowTextW(name, to_wide("\"选中 文件.txt\" \"第二.txt\"").c_str());
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    const std::vector<DroppedFile> chosen = dialogs_.open_files(root_, "添加项目", "所有文件(*.*)|*.*");
    EXPECT_EQ(title, "添加项目");
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0].path, root_ + "\\选中 文件.txt");
    EXPECT_EQ(chosen[0].file_name, "选中 文件.txt");
    EXPECT_EQ(chosen[1].path, root_ + "\\第二.txt");
    EXPECT_EQ(chosen[1].file_name, "第二.txt");
    EXPECT_EQ(current_directory(), L"C:\\");
}

TEST_F(Win32FileChoosersTest, OneFileChosenAmongSeveralAllowedComesAloneAndACancelGivesNone) {
    ChooserDriver::when_shown([](HWND dialog) {
        HWND name = GetDlgItem(dialog, file_name_combo);
        if (!name) name = GetDlgItem(dialog, file_name_edit);
        SetWindowTextW(name, to_wide("选中 文件.txt").c_str());
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    std::vector<DroppedFile> chosen = dialogs_.open_files(root_, "添加项目", "所有文件(*.*)|*.*");
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].path, root_ + "\\选中 文件.txt");
    EXPECT_EQ(chosen[0].file_name, "选中 文件.txt");

    ChooserDriver::when_shown([](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_TRUE(dialogs_.open_files(root_, "添加项目", "所有文件(*.*)|*.*").empty());
}

TEST_F(Win32FileChoosersTest, ACancelledFolderChoiceIsEmptyAndTheDialogShowsThePrompt) {
    bool prompt_shown = false;
    ChooserDriver::when_shown([&](HWND dialog) {
        prompt_shown = child_with_text(dialog, L"Static", "请选择保存目录：") != nullptr;
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(dialogs_.choose_folder("请选择保存目录："), "");
    EXPECT_TRUE(prompt_shown);
}

// The folder the dialog is to select, and how often it has been asked to so far.
std::wstring folder_to_select;
int selections_asked = 0;

// Selects the folder a few times over half a second before confirming: the dialog may still
// be filling its tree when it first shows, and a selection made then does not hold.
void CALLBACK select_then_confirm(HWND dialog, UINT, UINT_PTR timer, DWORD) {
    SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(folder_to_select.c_str()));
    if (++selections_asked < 4) return;
    KillTimer(dialog, timer);
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

// Wine's folder dialog shows its edit box only in the new dialog style; the folder is
// selected here the way a dialog callback selects one.
TEST_F(Win32FileChoosersTest, TheSelectedFolderComesAsItsPath) {
    const std::string folder = root_;
    folder_to_select = to_wide(folder);
    selections_asked = 0;
    ChooserDriver::when_shown([](HWND dialog) { SetTimer(dialog, 1, 150, &select_then_confirm); });
    EXPECT_EQ(dialogs_.choose_folder("请选择保存目录："), folder);
}

} // namespace
} // namespace korvane::win32
