/*
 * Shows a folder's entries in a list box that is a child of the main window, and reports
 * double-clicked entries and focus the user moves away. create only records the parent. The list
 * box is made by make_list on the first show_preview_list, so until then notice declines every
 * command and the other queries report nothing. The parent has to pass its WM_COMMAND messages to
 * notice. hiding_ is set only around hide_preview_list's ShowWindow, so a focus loss caused by
 * that call is not reported.
 */
#include "platform/win32/win32_preview_list.h"

#include <utility>

#include "platform/win32/dpi.h"
#include "platform/win32/gbk.h"

namespace korvane::win32 {

namespace {

constexpr int list_id = 1001;

} // namespace

Win32PreviewList::Win32PreviewList(HINSTANCE instance, Events events)
    : instance_(instance), events_(std::move(events)) {}

bool Win32PreviewList::create(HWND parent) {
    parent_ = parent;
    list_ = nullptr;
    return parent_ != nullptr;
}

bool Win32PreviewList::make_list() {
    if (list_) return true;
    // The parent may have been destroyed since create, and a child cannot be made under a dead
    // window.
    if (!parent_ || !IsWindow(parent_)) return false;
    constexpr DWORD style = WS_CHILD | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    // The window has no WS_VISIBLE style, and 120 by 100 is only its first size: show_preview_list
    // sets its real place and shows it. LBS_NOINTEGRALHEIGHT keeps the given height instead of
    // rounding it to whole rows.
    list_ = CreateWindowExW(0, L"LISTBOX", L"", style, 0, 0, 120, 100, parent_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(list_id)), instance_, nullptr);
    if (!list_) return false;
    font_.forget();
    return true;
}

bool Win32PreviewList::notice(WPARAM wp, LPARAM lp) {
    // In WM_COMMAND, lp carries the sending control and HIWORD(wp) the notification code. Any
    // notification from this list returns true, handled or not.
    if (!list_ || reinterpret_cast<HWND>(lp) != list_) return false;
    switch (HIWORD(wp)) {
    case LBN_DBLCLK:
        open_selected_entry();
        break;
    case LBN_KILLFOCUS:
        if (!hiding_ && events_.focus_lost) events_.focus_lost();
        break;
    default:
        break;
    }
    return true;
}

void Win32PreviewList::open_selected_entry() {
    const LRESULT selected = SendMessageW(list_, LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR) return;
    const LRESULT length = SendMessageW(list_, LB_GETTEXTLEN, static_cast<WPARAM>(selected), 0);
    if (length == LB_ERR) return;
    // The extra character is room for the terminating zero that LB_GETTEXT writes. For example,
    // length 5 gives a buffer of 6, copied returns 5, and the text is cut back to its 5
    // characters.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT copied =
        SendMessageW(list_, LB_GETTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(text.data()));
    if (copied == LB_ERR) return;
    text.resize(static_cast<size_t>(copied));
    if (events_.entry_opened) events_.entry_opened(to_gbk(text));
}

void Win32PreviewList::show_preview_list(const std::vector<std::string>& entries, const Rect& r) {
    if (!make_list()) return;
    font_.fit(list_, parent_);
    // Redrawing is off while the entries are added, so the list is not repainted once per string.
    // Turning it back on does not repaint, so the InvalidateRect below is still needed.
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list_, LB_RESETCONTENT, 0, 0);
    for (const std::string& entry : entries)
        SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(to_wide(entry).c_str()));
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    // HWND_TOP raises the list above its sibling, the drawing surface.
    SetWindowPos(list_, HWND_TOP, r.x, r.y, r.width, r.height, SWP_SHOWWINDOW);
    InvalidateRect(list_, nullptr, TRUE);
    // The list needs the focus so that the user moving it away raises LBN_KILLFOCUS.
    SetFocus(list_);
}

void Win32PreviewList::hide_preview_list() {
    if (!list_ || !preview_list_visible()) return;
    // Hiding the focused list moves the focus away; that loss is the launcher's own doing and
    // is not reported back to it.
    hiding_ = true;
    ShowWindow(list_, SW_HIDE);
    hiding_ = false;
}

// The list's own visibility, as the launcher set it, also while its parent is hidden.
bool Win32PreviewList::preview_list_visible() const {
    return list_ && (GetWindowLongPtrW(list_, GWL_STYLE) & WS_VISIBLE) != 0;
}

Rect Win32PreviewList::preview_list_bounds() const {
    if (!list_) return {};
    RECT r{};
    GetWindowRect(list_, &r);
    // GetWindowRect gives screen coordinates. The RECT is mapped as its two corner points into the
    // parent's client area, where show_preview_list placed it. For example, with the parent's
    // client origin at screen point (100, 50), a screen left edge of 130 becomes 30.
    MapWindowPoints(HWND_DESKTOP, GetParent(list_), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

} // namespace korvane::win32
