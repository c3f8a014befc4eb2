/*
 * Gives every window event it declares an empty body, so a test that needs a MainWindowEvents for
 * a real window can derive from this and override only the events it counts or records.
 */
#pragma once
// Window events that do nothing: a test overrides the ones it watches.
#include <string>

#include "platform/main_window.h"

// Derives publicly from korvane::MainWindowEvents, so an instance goes wherever the window takes
// its events; DropEvents, for one, overrides the pointer, drop and preview handlers and keeps the
// empty rest.
struct QuietWindowEvents : korvane::MainWindowEvents {
    void on_created() override {}
    void on_moved() override {}
    void on_sized() override {}
    void on_close_request() override {}
    void on_destroying() override {}
    void on_hotkey(int) override {}
    void on_tray_event(korvane::TrayEvent) override {}
    void on_called_again() override {}
    void on_panel_button() override {}
    void on_surface_pointer_moved(int, int, int) override {}
    void on_surface_pointer_left() override {}
    void on_surface_left_down(int, int, int) override {}
    void on_surface_left_up(int, int, int) override {}
    void on_surface_right_down(int, int, int) override {}
    void on_surface_wheel(int, int) override {}
    void on_surface_double_click(int, int, int) override {}
    void on_surface_focus_lost() override {}
    void on_surface_capture_lost() override {}
    void on_display_changed() override {}
    void on_dpi_changed(int, const korvane::Rect&) override {}
    void on_surface_text(const std::string&) override {}
    void on_surface_key(korvane::SurfaceKey, int, bool) override {}
    void on_window_pointer_moved(int, int) override {}
    void on_window_left_down(int, int) override {}
    void on_window_left_up(int, int) override {}
    void on_file_dropped(int, int, const korvane::DroppedFile&) override {}
    void on_preview_entry_opened(const std::string&) override {}
    void on_preview_focus_lost() override {}
};
