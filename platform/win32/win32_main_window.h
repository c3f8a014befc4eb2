#pragma once
// The launcher's main window: borderless, rounded, covered entirely by its drawing surface
// "画板2", which shows the last frame copied onto it and takes dropped files. Its other parts
// are objects of their own that the window hands its messages to: the hint label, the folder
// preview list, the inset panel, the tray icon, the drop reception and the call of a second
// start.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/main_window.h"
#include "platform/win32/gdi_canvas.h"
#include "platform/win32/win32_drop_reception.h"
#include "platform/win32/win32_hint_label.h"
#include "platform/win32/win32_inset_panel.h"
#include "platform/win32/win32_instance_signal.h"
#include "platform/win32/win32_preview_list.h"
#include "platform/win32/win32_tip_window.h"
#include "platform/win32/win32_tray.h"

namespace korvane::win32 {

class Win32MainWindow : public MainWindow {
  public:
    static constexpr int designed_left = 50, designed_top = 50;
    static constexpr int designed_width = 318, designed_height = 294;
    static constexpr wchar_t class_name[] = L"KorvaneMainWindow";
    static constexpr wchar_t surface_class_name[] = L"KorvaneDrawingSurface";

    Win32MainWindow(HINSTANCE instance, ImageLoader& images);
    ~Win32MainWindow() override;
    Win32MainWindow(const Win32MainWindow&) = delete;
    Win32MainWindow& operator=(const Win32MainWindow&) = delete;

    // Creates the window; its created event reaches `events` before this returns.
    bool create(MainWindowEvents& events);
    void show();
    HWND hwnd() const { return hwnd_; }
    HWND surface_hwnd() const { return surface_; }
    HWND hint_hwnd() const { return hint_.hwnd(); }
    HWND tip_hwnd() const { return tip_.hwnd(); }
    HWND preview_list_hwnd() const { return preview_.hwnd(); }

    void set_caption(const std::string& text) override;
    std::string caption() const override;
    Rect bounds() const override;
    void set_bounds(const Rect& r) override;
    bool is_visible() const override;
    void set_visible(bool visible) override;
    void set_topmost(bool on) override;
    void restore_normal() override;
    void round_corners(int corner_width, int corner_height) override;
    void add_drop_shadow() override;
    int register_hotkey(int modifier_value, int key_code) override;
    bool hotkey_free(int modifier_value, int key_code) override;
    int dpi() const override;
    void bring_to_front() override;
    Canvas& drawing_surface() override { return surface_canvas_; }
    Rect surface_bounds() const override;
    void set_surface_bounds(const Rect& r) override;
    void focus_surface() override;
    void capture_pointer(bool on) override;
    std::unique_ptr<Canvas> make_canvas() override;
    ImageLoader& images() override { return images_; }
    void set_cursor(CursorShape shape) override;
    void start_system_drag(DragZone zone) override;
    int popup_menu(const Menu& menu) override;
    int popup_tray_menu(const Menu& menu) override;
    int popup_menu_at(const Menu& menu, Point screen) override;
    bool add_tray_icon(const std::string& icon_file, const std::string& tip) override;
    int tray_icon_side() const override { return tray_icon_side_for(dpi()); }
    std::string program_icon_file(int side) override;
    bool remove_tray_icon() override;
    bool show_balloon(const std::string& title, const std::string& text) override;
    void answer_calls(std::uint32_t key) override { signal_.answer_calls(key); }
    bool call_running_instance(std::uint32_t key) override { return signal_.call_running_instance(key); }
    void show_panel(const InsetPanelLayout& layout, const std::string& caption,
                    const std::string& button_text, const Canvas& picture) override;
    void hide_panel() override;
    bool panel_visible() const override;
    void show_hint(const std::string& text, const Rect& r) override { hint_.show_hint(text, r); }
    void hide_hint() override { hint_.hide_hint(); }
    bool hint_visible() const override { return hint_.hint_visible(); }
    int hint_design_height() const override { return hint_.hint_design_height(); }
    void show_tip(const std::string& text, const Point& at) override { tip_.show_tip(text, at); }
    void hide_tip() override { tip_.hide_tip(); }
    bool tip_visible() const override { return tip_.tip_visible(); }
    void destroy() override;
    bool install_drop_target() override;
    void show_preview_list(const std::vector<std::string>& entries, const Rect& r) override {
        preview_.show_preview_list(entries, r);
    }
    void hide_preview_list() override { preview_.hide_preview_list(); }
    bool preview_list_visible() const override { return preview_.preview_list_visible(); }
    Rect preview_list_bounds() const override { return preview_.preview_list_bounds(); }

  private:
    static LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;
    static LRESULT CALLBACK surface_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT handle_surface(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void on_create();
    void on_size(int width, int height);
    void paint_surface();
    void begin_pointer_move();
    void end_pointer_move();
    bool register_classes();

    HINSTANCE instance_;
    HWND hwnd_ = nullptr;
    HWND surface_ = nullptr;
    bool first_shown_ = false;
    bool focus_when_shown_ = false; // the surface was to take the focus before the window first showed
    ImageLoader& images_;
    MainWindowEvents* events_ = nullptr;
    bool created_ = false; // move and size events count only once start-up is done
    GdiCanvas surface_canvas_;
    std::vector<int> hotkey_ids_;
    bool cursor_set_in_move_ = false;
    // The surface is told when the pointer leaves it.
    bool tracking_leave_ = false;

    Win32HintLabel hint_;      // the swap hint "标签1"
    Win32TipWindow tip_;       // the tip of the item or tab under the pointer
    Win32PreviewList preview_; // the folder preview list "列表框1"
    DropReception drops_;      // the files dropped on the surface
    Win32Tray tray_;
    Win32InstanceSignal signal_; // a second start's call
    Win32InsetPanel panel_;
};

} // namespace korvane::win32
