#include "platform/win32/win32_shell.h"

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/win32/com.h"
#include "platform/win32/gbk.h"
#include "platform/win32/handles.h"

namespace korvane::win32 {

namespace {

constexpr wchar_t mailbox_class[] = L"KorvaneShellMailbox";
constexpr UINT posted_work = WM_APP + 1; // lParam: a std::function<void()> the window now owns

LRESULT CALLBACK mailbox_proc(HWND window, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    if (msg != posted_work) return DefWindowProcW(window, msg, wp, lp);
    std::unique_ptr<std::function<void()>> work(reinterpret_cast<std::function<void()>*>(lp));
    if (work && *work) (*work)();
    return 0;
}

bool register_mailbox_class() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &mailbox_proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = mailbox_class;
    return RegisterClassExW(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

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

class Win32Shell::UiMailbox {
  public:
    // On the user-interface thread, before the first work is handed to a worker: the window
    // belongs to the thread that makes it. Made when first needed, not at start-up.
    void open() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (window_ || closed_ || !register_mailbox_class()) return;
        window_ = CreateWindowExW(0, mailbox_class, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    }

    // From any thread. False when the mailbox is closed or the post failed; the work is
    // dropped then.
    bool post(std::function<void()> work) {
        auto parcel = std::make_unique<std::function<void()>>(std::move(work));
        std::lock_guard<std::mutex> lock(mutex_);
        if (!window_ || !PostMessageW(window_, posted_work, 0, reinterpret_cast<LPARAM>(parcel.get())))
            return false;
        parcel.release(); // the window owns it now
        return true;
    }

    // On the user-interface thread, when the shell goes: nothing is posted any more, and
    // work still waiting in the queue is dropped (the launcher is ending).
    void close() {
        HWND window;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            closed_ = true;
            window = std::exchange(window_, nullptr);
        }
        if (!window) return;
        MSG msg;
        while (PeekMessageW(&msg, window, posted_work, posted_work, PM_REMOVE))
            delete reinterpret_cast<std::function<void()>*>(msg.lParam);
        DestroyWindow(window);
    }

  private:
    std::mutex mutex_;
    HWND window_ = nullptr;
    bool closed_ = false;
};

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
