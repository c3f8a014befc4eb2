#pragma once
// The thread's one way of handling a message. The main loop, the loop of a modal form and
// every loop nested inside a handler (SystemHost::dispatch_pending_messages) handle each
// message here, so the forms open beside the window get their keys (Tab between controls,
// Enter, Esc and their own key handlers) whichever loop is running.
#include <windows.h>

namespace korvane::win32 {

class Win32FormHost;

// Hands the keys of the forms to `forms` from now on (nullptr: no forms).
void take_form_keys_through(Win32FormHost* forms);

// One message: the keys of `forms` first, then translated and dispatched. Without `forms`,
// those named by take_form_keys_through.
void handle_message(MSG& msg, Win32FormHost* forms = nullptr);

// The main loop, until WM_QUIT; returns its exit code.
int run_message_loop();

// Handles every message queued now and returns. A WM_QUIT met here is posted again for the
// main loop to end on.
void handle_pending_messages();

} // namespace korvane::win32
