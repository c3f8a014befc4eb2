#pragma once
// Workers on Windows: a thread of its own for each piece of work, and its ending handed back
// to the user-interface thread through a mailbox window there. The object must be made on the
// user-interface thread.
#include <memory>

#include "platform/workers.h"

namespace korvane::win32 {

class UiMailbox;

class Win32Workers : public Workers {
  public:
    Win32Workers();
    ~Win32Workers() override;
    Win32Workers(const Win32Workers&) = delete;
    Win32Workers& operator=(const Win32Workers&) = delete;

    void run(std::function<void()> work, std::function<void()> done) override;

  private:
    std::shared_ptr<UiMailbox> mailbox_;
};

} // namespace korvane::win32
