#include "platform/win32/win32_shell.h"

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <mutex>
#include <optional>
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

bool is_directory(const std::wstring& path) {
    if (path.empty()) return false;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A start as wide texts, copied for the worker.
struct WideStart {
    std::wstring verb, file, parameters, working_directory, must_exist;
    bool quiet = false;
};

WideStart wide_start(const ShellStart& start) {
    return {to_wide(start.verb),       to_wide(start.file),
            to_wide(start.parameters), to_wide(start.working_directory),
            to_wide(start.must_exist), start.quiet};
}

// The system's words for an error, without the line break it ends them with.
std::string system_message(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message(text ? text : L"", text ? length : 0);
    if (text) LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.pop_back();
    if (message.empty()) message = L"Error " + std::to_wstring(error);
    return to_gbk(message);
}

// The shell's verb on a file. The call waits until the shell has finished with the file (a
// dynamic data exchange with the associated program included, or the elevation prompt),
// so the thread may end or COM may be released right afterwards, and a file opened this
// way may be deleted then. Unless quiet, what the shell fails at (nothing associated, no
// access) it reports itself.
StartResult shell_execute(const WideStart& start) {
    ComScope com;
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOASYNC | (start.quiet ? SEE_MASK_FLAG_NO_UI : 0);
    info.lpVerb = start.verb.empty() ? L"open" : start.verb.c_str();
    info.lpFile = start.file.c_str();
    info.lpParameters = start.parameters.empty() ? nullptr : start.parameters.c_str();
    // A folder that has gone would fail the start: the file starts where the launcher is.
    info.lpDirectory = is_directory(start.working_directory) ? start.working_directory.c_str() : nullptr;
    info.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExW(&info)) return {StartOutcome::started, {}};
    const DWORD error = GetLastError();
    if (error == ERROR_CANCELLED) return {StartOutcome::cancelled, {}};
    return {StartOutcome::failed, system_message(error)};
}

// A file type's extension with its dot, as the association functions take it; "" when the
// name has none.
std::wstring extension_of(const std::wstring& file) {
    const size_t name = file.find_last_of(L"\\/");
    const size_t dot = file.rfind(L'.');
    if (dot == std::wstring::npos || (name != std::wstring::npos && dot < name)) return {};
    return file.substr(dot);
}

// One text of the file type's association for the verb; nothing when there is none.
std::optional<std::wstring> association(ASSOCSTR what, const std::wstring& file, const wchar_t* verb) {
    const std::wstring extension = extension_of(file);
    if (extension.size() < 2) return std::nullopt;
    DWORD length = 0;
    HRESULT hr = AssocQueryStringW(ASSOCF_NOTRUNCATE, what, extension.c_str(), verb, nullptr, &length);
    if ((hr != S_OK && hr != S_FALSE) || length == 0) return std::nullopt;
    std::wstring text(length, L'\0');
    hr = AssocQueryStringW(ASSOCF_NOTRUNCATE, what, extension.c_str(), verb, text.data(), &length);
    if (FAILED(hr)) return std::nullopt;
    text.resize(wcsnlen(text.c_str(), text.size()));
    return text;
}

} // namespace

Win32Shell::Win32Shell() : mailbox_(std::make_shared<UiMailbox>()) {}

Win32Shell::~Win32Shell() {
    mailbox_->close();
}

void Win32Shell::open(const std::string& file, const std::string& parameters) {
    WideStart start;
    start.verb = L"open";
    start.file = to_wide(file);
    start.parameters = to_wide(parameters);
    shell_execute(start);
}

void Win32Shell::start_in_background(const ShellStart& start, std::function<void(const StartResult&)> done) {
    mailbox_->open();
    // The worker gets copies only: it may outlive everything the caller holds.
    auto work = std::make_shared<std::function<void()>>(
        [wide = wide_start(start), mailbox = mailbox_, done = std::move(done)]() mutable {
            StartResult result{StartOutcome::missing, {}};
            if (wide.must_exist.empty() || file_exists(wide.must_exist)) result = shell_execute(wide);
            if (done) mailbox->post([done = std::move(done), result] { done(result); });
        });
    try {
        std::thread([work] { (*work)(); }).detach();
    } catch (const std::system_error&) {
        (*work)(); // no thread to be had: the same work, here
    }
}

bool Win32Shell::has_verb(const std::string& file, const std::string& verb) {
    const std::wstring wide_verb = to_wide(verb);
    return association(ASSOCSTR_COMMAND, to_wide(file), wide_verb.c_str()).has_value();
}

std::string Win32Shell::program_for(const std::string& file) {
    const auto program = association(ASSOCSTR_EXECUTABLE, to_wide(file), L"open");
    // A type that runs itself (a program) names no other program but "%1".
    if (!program || program->empty() || program->find(L"%1") != std::wstring::npos) return {};
    // The registry may name it through the environment ("%SystemRoot%\...").
    const DWORD length = ExpandEnvironmentStringsW(program->c_str(), nullptr, 0);
    std::wstring expanded(length, L'\0');
    if (length == 0 || ExpandEnvironmentStringsW(program->c_str(), expanded.data(), length) == 0) return {};
    expanded.resize(wcsnlen(expanded.c_str(), expanded.size()));
    return to_gbk(expanded);
}

bool Win32Shell::show_in_folder(const std::string& path) {
    ComScope com;
    if (!com.usable()) return false;
    PIDLIST_ABSOLUTE item = ILCreateFromPathW(to_wide(path).c_str());
    if (!item) return false;
    // No children named: the item itself is selected in its parent folder.
    const HRESULT hr = SHOpenFolderAndSelectItems(item, 0, nullptr, 0);
    ILFree(item);
    return SUCCEEDED(hr);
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
