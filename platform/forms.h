#pragma once
// Secondary windows of the launcher as data. A form is a list of named controls ("列表框1",
// "上移", ...) with their kind, place, size and the state the handlers read and write. The
// handlers are plain functions on the form, so every one of them runs without a window; a
// FormHost shows the form modally, creates the real controls from it and keeps the two in
// step: what the user changes (typed text, list selection, check marks) is in the form
// before a handler runs, and what the handler changed is on screen right after it.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/values.h"

namespace korvane {

enum class ControlKind { label, button, edit, list_box, check_box };

struct FormControl {
    std::string name; // the form's own name for it; a button's or label's name is its text
    ControlKind kind = ControlKind::label;
    Rect rect;        // client coordinates of the form
    std::string text; // GBK; a list box has none
    bool visible = true;
    bool enabled = true;
    bool checked = false;          // check boxes
    std::vector<std::string> rows; // list boxes
    int selection = -1;            // list boxes: 0-based row, -1 none
};

// A key pressed in a control: its virtual-key code and the modifier keys held with it (a
// modifier key pressed alone counts as held itself).
struct KeyPress {
    int key_code = 0;
    bool ctrl = false, shift = false, alt = false;
};

class Form;
using FormHandler = std::function<void(Form&)>;
using KeyHandler = std::function<void(Form&, const KeyPress&)>;

class Form {
  public:
    std::string title;
    int width = 0, height = 0; // outer size of the window
    std::vector<FormControl> controls;

    // Called when a button is clicked, by the button's name.
    std::map<std::string, FormHandler> on_click;
    // Called when the user changed a control: text typed, a row chosen, a box (un)checked.
    std::map<std::string, FormHandler> on_change;
    // Called for every key pressed in the control, system keys (Alt held) included, instead
    // of the control's own handling of the key: a control with a key handler takes no typing.
    std::map<std::string, KeyHandler> on_key;
    // Called once when the window goes away, however it was closed.
    FormHandler on_close;

    FormControl& add(ControlKind kind, std::string name, Rect rect, std::string text = {}) {
        FormControl c;
        c.kind = kind;
        c.name = std::move(name);
        c.rect = rect;
        c.text = std::move(text);
        controls.push_back(std::move(c));
        return controls.back();
    }
    FormControl* find(std::string_view name) {
        for (FormControl& c : controls)
            if (c.name == name) return &c;
        return nullptr;
    }
    const FormControl* find(std::string_view name) const { return const_cast<Form*>(this)->find(name); }

    // What the host does on user input; scripted tests drive forms with these as well.
    // Both return false when the control is missing, hidden or disabled.
    bool click(std::string_view button) { return run(on_click, button); }
    bool change(std::string_view control) { return run(on_change, control); }
    bool press_key(std::string_view control, const KeyPress& key) {
        const FormControl* c = find(control);
        if (!c || !c->visible || !c->enabled) return false;
        auto it = on_key.find(std::string(control));
        if (it != on_key.end() && it->second) it->second(*this, key);
        return true;
    }

    // A handler asks for the window to close; the host closes it after the handler returns.
    void request_close() { close_requested_ = true; }
    bool close_requested() const { return close_requested_; }

  private:
    bool run(std::map<std::string, FormHandler>& handlers, std::string_view name) {
        const FormControl* c = find(name);
        if (!c || !c->visible || !c->enabled) return false;
        auto it = handlers.find(std::string(name));
        if (it != handlers.end() && it->second) it->second(*this);
        return true;
    }

    bool close_requested_ = false;
};

class FormHost {
  public:
    virtual ~FormHost() = default;
    // Shows the form and returns when it has been closed (by a handler, by the close box or
    // by Escape), after on_close ran. The launcher's window takes no input meanwhile.
    virtual void show_modal(Form& form) = 0;
};

} // namespace korvane
