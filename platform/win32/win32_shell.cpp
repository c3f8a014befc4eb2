#include "platform/win32/win32_shell.h"

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <system_error>
#include <thread>
#include <vector>

#include "platform/win32/com.h"
#include "platform/win32/gbk.h"
#include "platform/win32/handles.h"
#include "platform/win32/ui_mailbox.h"

namespace korvane::win32 {

namespace {

bool file_exists(const std::wstring& path) {
    return !path.empty() && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The shell's "open". The call waits until the shell has finished with the file (a
// dynamic data exchange with the associated program included), so the thread may end or
// COM may be released right afterwards, and a file opened this way may be deleted then.
// What the shell fails at (nothing associated, no access) it reports itself, if at all.
void shell_open(const std::wstring& file, const std::wstring& parameters) {
    ComScope com;
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOASYNC;
    info.lpVerb = L"open";
    info.lpFile = file.c_str();
    info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    info.nShow = SW_SHOWNORMAL;
    ShellExecuteExW(&info);
}

} // namespace

Win32Shell::Win32Shell() : mailbox_(std::make_shared<UiMailbox>()) {}

Win32Shell::~Win32Shell() {
    mailbox_->close();
}

void Win32Shell::open(const std::string& file, const std::string& parameters) {
    shell_open(to_wide(file), to_wide(parameters));
}

void Win32Shell::open_in_background(const std::string& file, const std::string& parameters,
                                    std::function<void()> on_missing) {
    mailbox_->open();
    // The worker gets copies only: it may outlive everything the caller holds.
    auto work = std::make_shared<std::function<void()>>(
        [wide_file = to_wide(file), wide_parameters = to_wide(parameters), mailbox = mailbox_,
         missing = std::move(on_missing)]() mutable {
            if (file_exists(wide_file))
                shell_open(wide_file, wide_parameters);
            else if (missing)
                mailbox->post(std::move(missing));
        });
    try {
        std::thread([work] { (*work)(); }).detach();
    } catch (const std::system_error&) {
        (*work)(); // no thread to be had: the same work, here
    }
}

bool Win32Shell::start_program(const std::string& command_line, unsigned wait_ms) {
    std::wstring line = to_wide(command_line);
    std::vector<wchar_t> buffer(line.begin(), line.end()); // the system may write into it
    buffer.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started))
        return false;
    UniqueHandle process(started.hProcess), thread(started.hThread);
    WaitForInputIdle(process.get(), wait_ms); // a program without windows simply runs on
    return true;
}

std::string Win32Shell::desktop_directory() const {
    wchar_t path[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathW(nullptr, path, CSIDL_DESKTOPDIRECTORY, FALSE)) return {};
    std::string folder = to_gbk(path);
    if (folder.empty() || folder.back() != '\\') folder += "\\";
    return folder;
}

std::string Win32Shell::system_directory() const {
    std::wstring path(MAX_PATH, L'\0');
    UINT length = GetSystemDirectoryW(path.data(), static_cast<UINT>(path.size()));
    if (length >= path.size()) {
        path.resize(length);
        length = GetSystemDirectoryW(path.data(), static_cast<UINT>(path.size()));
    }
    if (length == 0 || length >= path.size()) return {};
    path.resize(length);
    return to_gbk(path) + "\\";
}

} // namespace korvane::win32
