#pragma once
// Secondary windows shown from their form: real controls made from the form's controls, kept
// in step with it both ways, in a modal loop during which the launcher's window is disabled.
#include <windows.h>

#include <functional>

#include "platform/forms.h"

namespace korvane::win32 {

class Win32FormHost : public FormHost {
  public:
    static constexpr wchar_t class_name[] = L"KorvaneForm";
    static constexpr int first_control_id = 1000; // control i of a form has id 1000 + i

    // `owner` gives the window that is disabled while a form is up (it may give nullptr).
    Win32FormHost(HINSTANCE instance, std::function<HWND()> owner);
    void show_modal(Form& form) override;

  private:
    bool register_class();

    HINSTANCE instance_;
    std::function<HWND()> owner_;
};

} // namespace korvane::win32
