#pragma once
// Secondary windows of the launcher as data. A form is a list of named controls ("列表框1",
// "上移", ...) with their kind, place, size and the state the handlers read and write. The
// handlers are plain functions on the form, so every one of them runs without a window; a
// FormHost shows the form, modally or beside the launcher's window, creates the real
// controls from it and keeps the two in step: what the user changes (typed text, list
// selection, check marks) is in the form before a handler runs, and what the handler changed
// is on screen right after it.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/display_scale.h"
#include "core/values.h"

namespace korvane {

// A list view is a table with column headings; a group box is a captioned frame drawn around
// the controls that lie inside it (they are controls of the form like any other); radio
// buttons that follow each other in the form are one group, of which one at most is ticked.
enum class ControlKind { label, button, edit, list_box, check_box, list_view, radio_button, group_box };

struct FormColumn {
    std::string title;
    int width = 0; // at 96 DPI
    // On screen the column widens to its widest text, the heading's included, when `width`
    // cuts it, up to half the list's width; the last column then takes the width the others
    // leave.
    bool fit = false;
    friend bool operator==(const FormColumn& a, const FormColumn& b) {
        return a.title == b.title && a.width == b.width && a.fit == b.fit;
    }
};

// A form's measures (its size, its controls' places and sizes, its columns' widths) are given
// at 96 DPI, and the host shows them multiplied by its window's DPI / 96. A control's edges
// are scaled rather than its width, so that controls that touch at 96 DPI touch at every
// scale, and one inside the form stays inside it.
Rect form_rect_on_screen(const DisplayScale& scale, const Rect& r);

struct FormControl {
    std::string name; // the form's own name for it ("按钮1"; the earlier forms use the text)
    ControlKind kind = ControlKind::label;
    Rect rect;        // client coordinates of the form, at 96 DPI
    std::string text; // GBK; list boxes and list views have none
    bool visible = true;
    bool enabled = true;
    bool multiline = false;                      // edit boxes: several lines, Enter starts a new one
    bool checked = false;                        // check boxes and radio buttons
    std::vector<std::string> rows;               // list boxes
    std::vector<FormColumn> columns;             // list views
    std::vector<std::vector<std::string>> cells; // list views: one row of texts per line
    std::vector<bool> dimmed;                    // list views: rows shown greyed; the rest are not
    int selection = -1;                          // list boxes and list views: 0-based row, -1 none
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
    int width = 0, height = 0; // outer size of the window at 96 DPI
    std::vector<FormControl> controls;

    // Called when a button is clicked, by the button's name.
    std::map<std::string, FormHandler> on_click;
    // Called when the user changed a control: text typed, a row chosen, a box (un)checked.
    std::map<std::string, FormHandler> on_change;
    // Called for every key pressed in the control, system keys (Alt held) included, instead
    // of the control's own handling of the key: a control with a key handler takes no typing.
    std::map<std::string, KeyHandler> on_key;
    // Called when Enter is pressed in the edit box; it keeps every other key.
    std::map<std::string, FormHandler> on_enter;
    // Called when a row of a list view is activated (a double click, or Enter on the row),
    // with that row selected.
    std::map<std::string, FormHandler> on_activate;
    // Called once when the window goes away, however it was closed.
    FormHandler on_close;
    // The control that has the keyboard focus when the window opens; empty: the first one
    // that takes it.
    std::string focus;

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
    bool press_enter(std::string_view edit) { return run(on_enter, edit); }
    bool activate(std::string_view list_view, int row) {
        FormControl* c = find(list_view);
        if (!c || row < 0 || static_cast<size_t>(row) >= c->cells.size()) return false;
        c->selection = row;
        return run(on_activate, list_view);
    }
    // Ticks the radio button, unticks the others of its group and tells on_change, as a click
    // on it does.
    bool choose(std::string_view radio) {
        FormControl* c = find(radio);
        if (!c || c->kind != ControlKind::radio_button || !c->visible || !c->enabled) return false;
        tick_radio(*c);
        return run(on_change, radio);
    }
    // Ticks the radio button and unticks the others of its group; nothing is told.
    void tick_radio(FormControl& radio) {
        const size_t at = static_cast<size_t>(&radio - controls.data());
        size_t first = at, last = at;
        while (first > 0 && controls[first - 1].kind == ControlKind::radio_button)
            --first;
        while (last + 1 < controls.size() && controls[last + 1].kind == ControlKind::radio_button)
            ++last;
        for (size_t i = first; i <= last; ++i)
            controls[i].checked = i == at;
    }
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
    // Shows the form beside the launcher's window and returns at once; the launcher goes on
    // working. The form must live until its on_close ran, which happens when the window goes
    // away (the close box, Escape, a handler's request, close(), or the launcher's window
    // going away).
    virtual void show(Form& form) = 0;
    // Brings the window of a form shown by show() to the front. False when it is not open.
    virtual bool bring_to_front(Form& form) = 0;
    // Closes the window of a form shown by show(); on_close has run when this returns. Does
    // nothing for a form that is not open.
    virtual void close(Form& form) = 0;
    // Runs `change` on a form shown by show() from outside its handlers (a timer's tick) as
    // its handlers run: the user's input is in the form before, what it changed is on screen
    // right after. Asked for while a handler of the form runs (a box it shows runs the
    // timers), it waits for the handler's end. Nothing happens when the form is not open.
    virtual void update(Form& form, const FormHandler& change) = 0;
};

} // namespace korvane
