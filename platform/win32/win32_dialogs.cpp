#include "platform/win32/win32_dialogs.h"

#include <windows.h>

#include <commdlg.h>
#include <shlobj.h>

#include <vector>

#include "platform/win32/com.h"
#include "platform/win32/dpi.h"
#include "platform/win32/gbk.h"
#include "platform/win32/handles.h"
#include "platform/win32/win32_drop_reception.h"

namespace korvane::win32 {

namespace {

constexpr wchar_t ok_text[] = L"确定";
constexpr wchar_t cancel_text[] = L"取消";
constexpr int input_edit_id = 100;
constexpr int input_client_width = 360, input_client_height = 112;

// What the input box shows and what it gives back.
struct InputBoxState {
    std::wstring prompt, title, initial;
    std::wstring typed;
    OwnedFont font;
};

// A control of the box at its place given at 96 DPI.
HWND add_control(HWND box, const wchar_t* cls, const wchar_t* text, DWORD style, DWORD ex_style, int id,
                 const Rect& at, const DisplayScale& scale, HFONT font) {
    HWND c = CreateWindowExW(ex_style, cls, text, WS_CHILD | WS_VISIBLE | style, scale.scaled(at.x),
                             scale.scaled(at.y), scale.scaled(at.width), scale.scaled(at.height), box,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                             nullptr);
    if (c) SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return c;
}

void lay_out_input_box(HWND box, InputBoxState& state) {
    SetWindowTextW(box, state.title.c_str());
    const DisplayScale scale = window_scale(box);
    state.font = make_control_font(scale.dpi);
    HFONT font = state.font.get();
    add_control(box, L"STATIC", state.prompt.c_str(), SS_LEFT, 0, -1, {10, 10, 262, 60}, scale, font);
    add_control(box, L"BUTTON", ok_text, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, IDOK, {280, 10, 70, 24}, scale,
                font);
    add_control(box, L"BUTTON", cancel_text, BS_PUSHBUTTON | WS_TABSTOP, 0, IDCANCEL, {280, 40, 70, 24},
                scale, font);
    HWND edit = add_control(box, L"EDIT", state.initial.c_str(), ES_AUTOHSCROLL | WS_TABSTOP,
                            WS_EX_CLIENTEDGE, input_edit_id, {10, 80, 340, 22}, scale, font);
    const RECT frame = frame_for_dpi(static_cast<DWORD>(GetWindowLongW(box, GWL_STYLE)),
                                     static_cast<DWORD>(GetWindowLongW(box, GWL_EXSTYLE)), scale.dpi);
    const int w = scale.scaled(input_client_width) + frame.right - frame.left;
    const int h = scale.scaled(input_client_height) + frame.bottom - frame.top;
    SetWindowPos(box, HWND_TOP, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - h) / 3, w, h, 0);
    // The initial text comes selected, so typing replaces it.
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
}

INT_PTR CALLBACK input_box_proc(HWND box, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    switch (msg) {
    case WM_INITDIALOG: {
        auto* state = reinterpret_cast<InputBoxState*>(lp);
        SetWindowLongPtrW(box, DWLP_USER, lp);
        lay_out_input_box(box, *state);
        SetForegroundWindow(box);
        return FALSE; // the focus was set here
    }
    case WM_COMMAND: {
        int id = LOWORD(wp);
        if (id == IDOK) {
            auto* state = reinterpret_cast<InputBoxState*>(GetWindowLongPtrW(box, DWLP_USER));
            HWND edit = GetDlgItem(box, input_edit_id);
            int length = GetWindowTextLengthW(edit);
            std::wstring text(static_cast<size_t>(length) + 1, L'\0');
            text.resize(static_cast<size_t>(GetWindowTextW(edit, text.data(), length + 1)));
            if (state) state->typed = std::move(text);
            EndDialog(box, IDOK);
            return TRUE;
        }
        if (id == IDCANCEL) { // Escape and the close box
            EndDialog(box, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

// An in-memory dialog template without controls: the box makes its own in pixels.
std::vector<DWORD> empty_dialog_template() {
    std::vector<DWORD> buffer(16, 0); // DWORD-aligned, as the template must be
    auto* t = reinterpret_cast<DLGTEMPLATE*>(buffer.data());
    t->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFOREGROUND;
    t->cdit = 0;
    t->cx = 200;
    t->cy = 60;
    // menu, class and title follow as three empty words, already zero
    return buffer;
}

// Task-modal like the message boxes: every window of this thread waits for the box.
struct ThreadWindowsDisabled {
    std::vector<HWND> windows;
    ThreadWindowsDisabled() {
        EnumThreadWindows(GetCurrentThreadId(), &collect, reinterpret_cast<LPARAM>(this));
        for (HWND w : windows)
            EnableWindow(w, FALSE);
    }
    ~ThreadWindowsDisabled() {
        for (HWND w : windows)
            if (IsWindow(w)) EnableWindow(w, TRUE);
    }
    static BOOL CALLBACK collect(HWND w, LPARAM self) {
        if (IsWindowEnabled(w)) reinterpret_cast<ThreadWindowsDisabled*>(self)->windows.push_back(w);
        return TRUE;
    }
};

// Room for the longest path the system takes.
constexpr std::size_t chosen_path_room = 32768;
constexpr std::size_t chosen_list_room = 1 << 18; // the names of many files chosen at once

// The launcher's "description|pattern|…" filter as the dialog wants it: zero-separated,
// ending in two zeros. Split after the conversion: "|" may be the trail byte of a GBK
// character.
std::wstring zero_separated_filter(const std::string& filter) {
    std::wstring pairs = to_wide(filter);
    if (pairs.empty()) return pairs;
    for (wchar_t& c : pairs)
        if (c == L'|') c = L'\0';
    pairs.push_back(L'\0');
    pairs.push_back(L'\0');
    return pairs;
}

// The process's current folder, put back when the scope ends.
class CurrentDirectoryKept {
  public:
    CurrentDirectoryKept() {
        DWORD room = GetCurrentDirectoryW(0, nullptr);
        if (room == 0) return;
        folder_.assign(room, L'\0');
        DWORD length = GetCurrentDirectoryW(room, folder_.data());
        folder_.resize(length < room ? length : 0);
    }
    ~CurrentDirectoryKept() {
        if (!folder_.empty()) SetCurrentDirectoryW(folder_.c_str());
    }
    CurrentDirectoryKept(const CurrentDirectoryKept&) = delete;
    CurrentDirectoryKept& operator=(const CurrentDirectoryKept&) = delete;

  private:
    std::wstring folder_;
};

} // namespace

Answer Win32Dialogs::message_box(const std::string& text, Buttons buttons, const std::string& title) {
    UINT style = MB_TASKMODAL | (buttons == Buttons::yes_no ? MB_YESNO : MB_OK);
    int result = MessageBoxW(nullptr, to_wide(text).c_str(), to_wide(title).c_str(), style);
    if (result == IDYES) return Answer::yes;
    if (result == IDNO) return Answer::no;
    return Answer::ok;
}

std::optional<std::string> Win32Dialogs::input_box(const std::string& prompt, const std::string& title,
                                                   const std::string& initial_text) {
    InputBoxState state;
    state.prompt = to_wide(prompt);
    state.title = to_wide(title);
    state.initial = to_wide(initial_text);
    std::vector<DWORD> dialog_template = empty_dialog_template();
    INT_PTR result;
    {
        ThreadWindowsDisabled others;
        result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr),
                                         reinterpret_cast<const DLGTEMPLATE*>(dialog_template.data()),
                                         nullptr, &input_box_proc, reinterpret_cast<LPARAM>(&state));
    }
    if (result != IDOK) return std::nullopt;
    return to_gbk(state.typed);
}

namespace {

// The open-file chooser's request, owned by the active window, filling `chosen` (room for
// `room` characters) with what the user picks.
OPENFILENAMEW chooser_request(const std::wstring& pairs, const std::wstring& folder,
                              const std::wstring& caption, std::vector<wchar_t>& chosen, std::size_t room) {
    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = GetActiveWindow();
    request.lpstrFilter = pairs.empty() ? nullptr : pairs.c_str();
    request.nFilterIndex = 1;
    request.lpstrFile = chosen.data();
    request.nMaxFile = static_cast<DWORD>(room);
    request.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    request.lpstrTitle = caption.empty() ? nullptr : caption.c_str();
    return request;
}

} // namespace

std::string Win32Dialogs::open_file(const std::string& initial_folder, const std::string& title,
                                    const std::string& filter) {
    const CurrentDirectoryKept kept; // the dialog may move it
    std::wstring pairs = zero_separated_filter(filter);
    std::wstring folder = to_wide(initial_folder), caption = to_wide(title);
    std::vector<wchar_t> chosen(chosen_path_room, L'\0');

    OPENFILENAMEW request = chooser_request(pairs, folder, caption, chosen, chosen.size());
    request.Flags = OFN_EXPLORER;
    if (!GetOpenFileNameW(&request)) return {}; // cancelled, or the dialog failed
    chosen.back() = L'\0';
    return to_gbk(chosen.data());
}

// The chooser of several files hands back the folder, then each file's name, each ended by a
// zero and the list by one more; one file chosen comes as its whole path alone.
std::vector<DroppedFile> Win32Dialogs::open_files(const std::string& initial_folder, const std::string& title,
                                                  const std::string& filter) {
    const CurrentDirectoryKept kept; // the dialog may move it
    std::wstring pairs = zero_separated_filter(filter);
    std::wstring folder = to_wide(initial_folder), caption = to_wide(title);
    std::vector<wchar_t> chosen(chosen_list_room, L'\0');

    OPENFILENAMEW request = chooser_request(pairs, folder, caption, chosen, chosen.size() - 1);
    request.Flags = OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST;
    if (!GetOpenFileNameW(&request)) return {}; // cancelled, or the dialog failed
    std::vector<std::wstring> parts;
    for (const wchar_t* part = chosen.data(); part < chosen.data() + chosen.size() && *part;) {
        parts.emplace_back(part);
        part += parts.back().size() + 1;
    }
    std::vector<std::wstring> paths;
    if (parts.size() == 1) {
        paths.push_back(parts[0]);
    } else if (parts.size() > 1) {
        std::wstring base = parts[0];
        if (!base.empty() && base.back() != L'\\') base += L'\\';
        for (std::size_t i = 1; i < parts.size(); ++i)
            paths.push_back(base + parts[i]);
    }
    std::vector<DroppedFile> files;
    for (const std::wstring& path : paths)
        if (auto file = name_dropped_file(path)) files.push_back(std::move(*file));
    return files;
}

std::optional<Color> Win32Dialogs::choose_color(Color initial) {
    CHOOSECOLORW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = GetActiveWindow();
    request.rgbResult = initial;
    request.lpCustColors = custom_colors_;
    request.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
    if (!ChooseColorW(&request)) return std::nullopt; // cancelled, or the dialog failed
    return static_cast<Color>(request.rgbResult);
}

std::string Win32Dialogs::choose_folder(const std::string& prompt) {
    ComScope com; // the shell's folder tree needs it on this thread
    std::wstring title = to_wide(prompt);
    wchar_t display_name[MAX_PATH] = {};
    BROWSEINFOW request{};
    request.hwndOwner = GetActiveWindow();
    request.pszDisplayName = display_name;
    request.lpszTitle = title.c_str();
    request.ulFlags = BIF_EDITBOX | BIF_RETURNONLYFSDIRS;
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&request);
    if (!chosen) return {}; // cancelled
    std::vector<wchar_t> path(chosen_path_room, L'\0');
    BOOL found = SHGetPathFromIDListEx(chosen, path.data(), static_cast<DWORD>(path.size()), GPFIDL_DEFAULT);
    CoTaskMemFree(chosen);
    if (!found) return {}; // a place that is no folder of the file system
    path.back() = L'\0';
    return to_gbk(path.data());
}

} // namespace korvane::win32
