/*
 * Routes every message of the UI thread through handle_message, so the forms get the first look at
 * keys. The form host named by take_form_keys_through lives in a file-level pointer and is used
 * when a caller passes none.
 */
#include "platform/win32/message_pump.h"

#include "platform/win32/win32_forms.h"

namespace korvane::win32 {

namespace {
Win32FormHost* form_keys = nullptr; // the UI thread's only
} // namespace

void take_form_keys_through(Win32FormHost* forms) {
    form_keys = forms;
}

void handle_message(MSG& msg, Win32FormHost* forms) {
    if (!forms) forms = form_keys;
    // True from translate means the form used the message; it is not dispatched.
    if (forms && forms->translate(msg)) return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

int run_message_loop() {
    MSG msg;
    BOOL got;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0)
        handle_message(msg);
    // GetMessageW returns -1 on error, which gives exit code 0.
    return got == 0 ? static_cast<int>(msg.wParam) : 0;
}

void handle_pending_messages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Sets the thread's quit flag, so the main loop's GetMessageW still ends on WM_QUIT.
            PostQuitMessage(static_cast<int>(msg.wParam)); // leave it for the main loop
            break;
        }
        handle_message(msg);
    }
}

} // namespace korvane::win32
