#pragma once
// Secondary windows shown from their form: real controls made from the form's controls, kept
// in step with it both ways. A modal form runs its own message loop during which the
// launcher's window is disabled; the others live beside the launcher's window, owned by it,
// and take their keys through translate() from the thread's message loop.
#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/forms.h"

namespace korvane::win32 {

class FormWindow;

class Win32FormHost : public FormHost {
  public:
    static constexpr wchar_t class_name[] = L"KorvaneForm";
    static constexpr int first_control_id = 1000; // control i of a form has id 1000 + i

    // `owner` gives the window that owns the forms and is disabled while a modal one is up
    // (it may give nullptr).
    Win32FormHost(HINSTANCE instance, std::function<HWND()> owner);
    // Forms still open are closed (their on_close runs).
    ~Win32FormHost() override;
    Win32FormHost(const Win32FormHost&) = delete;
    Win32FormHost& operator=(const Win32FormHost&) = delete;

    void show_modal(Form& form) override;
    // Showing a form that is already open brings it to the front.
    void show(Form& form) override;
    bool bring_to_front(Form& form) override;
    void close(Form& form) override;
    void update(Form& form, const FormHandler& change) override;

    // For every message loop of the thread (message_pump.h), before TranslateMessage: the keys
    // of the open forms, modal ones first (their key handlers, Enter, Tab between controls,
    // Escape). True when the message was handled here and must not be dispatched again.
    bool translate(MSG& msg);

  private:
    friend class FormWindow;
    bool register_class();
    std::shared_ptr<FormWindow> find_open(const Form& form) const;
    // The window of a form shown by show() has gone: forget it and tell the form.
    void closed(FormWindow& window);

    HINSTANCE instance_;
    std::function<HWND()> owner_;
    std::vector<std::shared_ptr<FormWindow>> open_;  // the windows of forms shown by show()
    std::vector<std::shared_ptr<FormWindow>> modal_; // those of show_modal(), the innermost last
};

} // namespace korvane::win32
