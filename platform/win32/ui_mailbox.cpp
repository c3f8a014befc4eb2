/*
 * Carries work from worker threads to the UI thread. Each piece is a heap-allocated std::function
 * whose pointer is posted to a message-only window; the window procedure takes ownership and runs
 * it. A mutex guards the handle and the closed flag, so post can race close. Once closed, open
 * does nothing and post fails. close deletes queued parcels unrun before destroying the window.
 */
#include "platform/win32/ui_mailbox.h"

#include <memory>
#include <utility>

namespace korvane::win32 {

namespace {

constexpr wchar_t mailbox_class[] = L"KorvaneUiMailbox";
constexpr UINT posted_work = WM_APP + 1; // lParam: a std::function<void()> the window now owns

LRESULT CALLBACK mailbox_proc(HWND window, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    if (msg != posted_work) return DefWindowProcW(window, msg, wp, lp);
    // Ownership passes from the message to this pointer, which frees the function when the
    // procedure returns.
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
    // A class that is already registered counts as success, so a later open still works.
    return RegisterClassExW(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

} // namespace

void UiMailbox::open() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (window_ || closed_ || !register_mailbox_class()) return;
    // HWND_MESSAGE makes the window message-only: it is never shown and gets no broadcasts.
    window_ = CreateWindowExW(0, mailbox_class, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
}

bool UiMailbox::post(std::function<void()> work) {
    auto parcel = std::make_unique<std::function<void()>>(std::move(work));
    std::lock_guard<std::mutex> lock(mutex_);
    // Posting under the lock keeps close from destroying the window between the check and the
    // post.
    if (!window_ || !PostMessageW(window_, posted_work, 0, reinterpret_cast<LPARAM>(parcel.get())))
        return false;
    // Released only on success; on failure the unique_ptr deletes the work.
    parcel.release(); // the window owns it now
    return true;
}

void UiMailbox::close() {
    HWND window;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        // Cleared under the lock so later posts fail; draining happens outside it.
        window = std::exchange(window_, nullptr);
    }
    if (!window) return;
    MSG msg;
    // Filtered to this window and this message, so only parcels are removed and deleted.
    while (PeekMessageW(&msg, window, posted_work, posted_work, PM_REMOVE))
        delete reinterpret_cast<std::function<void()>*>(msg.lParam);
    DestroyWindow(window);
}

} // namespace korvane::win32
