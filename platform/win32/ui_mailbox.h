#pragma once
// Where workers hand work back to the user-interface thread: a message-only window of that
// thread, whose procedure runs each piece of work posted to it. Shared with the workers, so
// that one outliving its owner finds the mailbox closed instead of a destroyed window.
#include <functional>
#include <mutex>

#include <windows.h>

namespace korvane::win32 {

class UiMailbox {
  public:
    // On the user-interface thread, before the first work is handed to a worker: the window
    // belongs to the thread that makes it. Made when first needed, not at start-up.
    void open();
    // From any thread. False when the mailbox is closed or the post failed; the work is
    // dropped then.
    bool post(std::function<void()> work);
    // On the user-interface thread, when the owner goes: nothing is posted any more, and work
    // still waiting in the queue is dropped (the launcher is ending).
    void close();

  private:
    std::mutex mutex_;
    HWND window_ = nullptr;
    bool closed_ = false;
};

} // namespace korvane::win32
