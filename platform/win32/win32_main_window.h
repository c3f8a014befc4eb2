#pragma once
// The launcher's main window: borderless, rounded, covered entirely by its drawing surface
// "画板2", which shows the last frame copied onto it.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/main_window.h"
#include "platform/win32/gdi_canvas.h"
#include "platform/win32/win32_drop_reception.h"
#include "platform/win32/win32_inset_panel.h"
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
    HWND preview_list_hwnd() const { return preview_; }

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
    void bring_to_front() override;
    Canvas& drawing_surface() override { return surface_canvas_; }
    Rect surface_bounds() const override;
    void set_surface_bounds(const Rect& r) override;
    void focus_surface() override;
    std::unique_ptr<Canvas> make_canvas() override;
    ImageLoader& images() override { return images_; }
    void set_cursor(CursorShape shape) override;
    void start_system_drag(DragZone zone) override;
    int popup_menu(const Menu& menu) override;
    int popup_tray_menu(const Menu& menu) override;
    bool add_tray_icon(const std::string& icon_file, const std::string& tip) override;
    bool remove_tray_icon() override;
    bool show_balloon(const std::string& title, const std::string& text) override;
    void answer_calls(std::uint32_t key) override;
    bool call_running_instance(std::uint32_t key) override;
    void show_panel(const InsetPanelLayout& layout, const std::string& caption,
                    const std::string& button_text, const Canvas& picture) override;
    void hide_panel() override;
    bool panel_visible() const override;
    void show_hint(const std::string& text, const Rect& r) override;
    void hide_hint() override;
    bool hint_visible() const override;
    int hint_design_height() const override { return hint_height; }
    void destroy() override;
    bool install_drop_target() override;
    void show_preview_list(const std::vector<std::string>& entries, const Rect& r) override;
    void hide_preview_list() override;
    bool preview_list_visible() const override;
    Rect preview_list_bounds() const override;

    static constexpr int hint_height = 13;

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
    void create_preview_list();
    void on_preview_list_notice(int code);

    HINSTANCE instance_;
    HWND hwnd_ = nullptr;
    HWND surface_ = nullptr;
    bool first_shown_ = false;
    bool focus_when_shown_ = false; // the surface was to take the focus before the window first showed
    HWND hint_ = nullptr;
    HWND preview_ = nullptr; // the folder preview list "列表框1"
    bool hiding_preview_ = false;
    ImageLoader& images_;
    MainWindowEvents* events_ = nullptr;
    bool created_ = false; // move and size events count only once start-up is done
    GdiCanvas surface_canvas_;
    std::vector<int> hotkey_ids_;
    bool cursor_set_in_move_ = false;
    std::optional<std::string> hint_text_; // the text the hint shows, once it has one
    DropCallback drop_callback_;           // the surface's drops, to the launcher
    Win32Tray tray_;
    UINT come_out_message_ = 0;                 // a second start's call
    std::optional<std::uint32_t> answered_key_; // the calls this window answers
    Win32InsetPanel panel_;
};

} // namespace korvane::win32
