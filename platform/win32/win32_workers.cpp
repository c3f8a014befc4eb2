#include "platform/win32/win32_workers.h"

#include <system_error>
#include <thread>

#include "platform/win32/ui_mailbox.h"

namespace korvane::win32 {

Win32Workers::Win32Workers() : mailbox_(std::make_shared<UiMailbox>()) {}

Win32Workers::~Win32Workers() {
    mailbox_->close();
}

void Win32Workers::run(std::function<void()> work, std::function<void()> done) {
    mailbox_->open();
    auto job = std::make_shared<std::function<void()>>(
        [work = std::move(work), done = std::move(done), mailbox = mailbox_]() mutable {
            if (work) work();
            // A closed mailbox drops the ending: the launcher it was for is gone.
            if (done) mailbox->post(std::move(done));
        });
    try {
        std::thread([job] { (*job)(); }).detach();
    } catch (const std::system_error&) {
        (*job)(); // no thread to be had: the work here, its ending through the mailbox as usual
    }
}

} // namespace korvane::win32
