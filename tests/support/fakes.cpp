/*
 * Implements the scripted fakes declared in support/fakes.h. Most calls record their arguments for
 * the test to check, then answer from a queue the test filled; the front is used first, and an
 * empty queue means cancelled or none. FakeTimers runs a virtual clock that only moves in
 * advance(). FakeShell keeps shortcuts as small text files in the real file system and reads them
 * back the same way. FakeHost connects the dialogs to the window, so each recorded message box
 * knows whether the window was visible.
 */
#include "support/fakes.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <utility>

#include "core/image/bmp.h"

namespace korvane::testing {

// Draws random names until one is unused, so tests running at the same time never share a folder.
TempFolder::TempFolder() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    do {
        path_ = base / ("korvane-test-" + std::to_string(rd()));
    } while (std::filesystem::exists(path_));
    std::filesystem::create_directories(path_);
}

// The error_code overload keeps the destructor from throwing when the folder cannot be removed.
TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TempFolder::write(const std::string& relative, const std::string& bytes) const {
    auto p = path_ / relative;
    // Missing parent folders are created, so a relative path like "a/b/c" can be written in one
    // call.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

std::string TempFolder::read(const std::string& relative) const {
    std::ifstream in(path_ / relative, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool TempFolder::exists(const std::string& relative) const {
    return std::filesystem::exists(path_ / relative);
}

// set_calls counts every call, refused ones included. A refused call returns 0. An id of 0, or one
// not already set, gets a new id counting up from 100, so the first two new timers are 100 and
// 101. A known id keeps its number, takes the new interval and callback, and next fires one
// interval from now.
unsigned FakeTimers::set_timer(unsigned id, unsigned interval_ms, TimerCallback callback) {
    ++set_calls;
    if (refuse) return 0;
    if (id == 0 || !periodic.count(id)) id = next_id_++;
    periodic[id] = {interval_ms, std::move(callback)};
    next_tick_[id] = now_ + interval_ms;
    return id;
}

bool FakeTimers::kill_timer(unsigned id) {
    next_tick_.erase(id);
    // Returns whether the timer existed; killing an unknown id does nothing else.
    return periodic.erase(id) > 0;
}

void FakeTimers::run_after(unsigned delay_ms, std::function<void()> work) {
    // The work only runs inside advance(), at or after now plus the delay.
    pending_.push_back({now_ + delay_ms, std::move(work)});
}

// Fires everything due up to now + ms, earliest first, one at a time. Work fired here may schedule
// more work, which also runs if it falls due inside the window. For example, a 100 ms timer set at
// 0, then advance(250), fires at 100 and 200 and leaves now at 250.
void FakeTimers::advance(unsigned ms) {
    unsigned long long end = now_ + ms;
    for (;;) {
        // the earliest due one-shot or tick within the window
        unsigned long long best = end + 1;
        int kind = 0;
        size_t index = 0;
        unsigned tick_id = 0;
        for (size_t i = 0; i < pending_.size(); ++i)
            if (pending_[i].due < best) best = pending_[i].due, kind = 1, index = i;
        for (auto& [id, due] : next_tick_)
            if (due < best) best = due, kind = 2, tick_id = id;
        if (kind == 0) break;
        // The clock moves before the work runs, so work that schedules more sees the time it was
        // due.
        now_ = best;
        if (kind == 1) {
            // The work is taken out and erased before it runs, because it may queue more work and
            // move pending_.
            auto work = std::move(pending_[index].work);
            pending_.erase(pending_.begin() + static_cast<long>(index));
            work();
        } else {
            // The interval and callback are copied, so the callback may kill or reset its own
            // timer.
            auto [interval, callback] = periodic[tick_id];
            // The next tick is set before the callback runs, so kill_timer inside it removes that
            // tick. An interval of 0 is treated as 1 ms, so advance cannot spin forever at one
            // instant.
            next_tick_[tick_id] = now_ + std::max(1u, interval);
            if (callback) callback();
        }
    }
    // now_ always ends at the end of the window, even when nothing was due.
    now_ = end;
}

Answer FakeDialogs::message_box(const std::string& text, Buttons buttons, const std::string& title) {
    // Whether the window was visible is captured at the moment the box opens.
    shown.push_back({text, title, buttons, window_visible()});
    // std::exchange clears the hook before calling it, so it runs only once. A box the hook itself
    // opens does not run it again.
    if (auto meanwhile = std::exchange(while_next_box_is_up, nullptr)) meanwhile();
    return answer;
}

std::optional<std::string> FakeDialogs::input_box(const std::string& prompt, const std::string& title,
                                                  const std::string& initial_text) {
    asked.push_back({prompt, title, initial_text});
    if (auto meanwhile = std::exchange(while_next_box_is_up, nullptr)) meanwhile();
    // When no answers are queued, the box counts as cancelled. A queued nullopt also cancels.
    if (inputs.empty()) return std::nullopt;
    auto answer = inputs.front();
    inputs.erase(inputs.begin());
    return answer;
}

std::vector<DroppedFile> FakeDialogs::open_files(const std::string& initial_folder, const std::string& title,
                                                 const std::string& filter) {
    // Marked as the chooser of several files, unlike open_file's record.
    files_asked.push_back({initial_folder, title, filter, true});
    if (file_lists_chosen.empty()) return {};
    std::vector<DroppedFile> chosen = std::move(file_lists_chosen.front());
    file_lists_chosen.erase(file_lists_chosen.begin());
    return chosen;
}

std::string FakeDialogs::open_file(const std::string& initial_folder, const std::string& title,
                                   const std::string& filter) {
    files_asked.push_back({initial_folder, title, filter});
    if (files_chosen.empty()) return "";
    std::string chosen = files_chosen.front();
    files_chosen.erase(files_chosen.begin());
    return chosen;
}

std::optional<Color> FakeDialogs::choose_color(Color initial) {
    colors_offered.push_back(initial);
    if (colors_chosen.empty()) return std::nullopt;
    std::optional<Color> chosen = colors_chosen.front();
    colors_chosen.erase(colors_chosen.begin());
    return chosen;
}

std::string FakeDialogs::choose_folder(const std::string& prompt) {
    folder_prompts.push_back(prompt);
    if (folders_chosen.empty()) return "";
    std::string chosen = folders_chosen.front();
    folders_chosen.erase(folders_chosen.begin());
    return chosen;
}

std::string FakeShell::icon_group(const std::string& file, int position) {
    icon_requests.emplace_back(file, position);
    // The request is recorded as asked, but positions below 1 are looked up as 1, so 0 and -3 both
    // find position 1. A missing entry gives an empty string.
    auto it = groups.find({file, position < 1 ? 1 : position});
    return it == groups.end() ? std::string() : it->second;
}

std::optional<image::Pixels> FakeShell::icon_by_index(const std::string& file, int index) {
    icon_requests.emplace_back(file, index);
    // Unlike icon_group, the index is matched exactly with no lower limit.
    auto it = indexed_icons.find({file, index});
    if (it == indexed_icons.end()) return std::nullopt;
    return it->second;
}

std::optional<image::Pixels> FakeShell::thumbnail(const std::string& file, int width, int height) {
    auto it = pictures.find(file);
    if (it == pictures.end()) return std::nullopt;
    image::Pixels p;
    p.width = width;
    p.height = height;
    // The picture is not scaled. The result has the requested size and is filled with the stored
    // picture's first pixel, or with 0xFF000000 when the stored picture has no pixels.
    p.argb.assign(static_cast<size_t>(width) * height,
                  it->second.argb.empty() ? 0xFF000000u : it->second.argb[0]);
    return p;
}

namespace {
// The fake's shortcut files: one "key=value" line per field.
const char* const link_fields[] = {"target", "arguments", "working", "icon"};
} // namespace

std::optional<ShortcutLink> FakeShell::read_shortcut(const std::string& file) {
    // Entries in `links` take precedence over any file at that path.
    if (auto it = links.find(file); it != links.end()) return it->second;
    auto text = files_.read_all(file);
    // rfind at position 0 tests that the text starts with "FAKELNK\n"; the field lines begin after
    // those 8 bytes.
    if (!text || text->rfind("FAKELNK\n", 0) != 0) return std::nullopt;
    std::map<std::string, std::string> fields;
    size_t pos = 8;
    while (pos < text->size()) {
        size_t end = text->find('\n', pos);
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(pos, end - pos);
        size_t eq = line.find('=');
        // Lines without '=' are skipped. A value may contain '=' because only the first one
        // splits, and a later line with the same key replaces the earlier one.
        if (eq != std::string::npos) fields[line.substr(0, eq)] = line.substr(eq + 1);
        pos = end + 1;
    }
    ShortcutLink link;
    link.target = fields["target"];
    link.arguments = fields["arguments"];
    link.working_directory = fields["working"];
    const std::string& icon = fields["icon"];
    // The icon splits at its last comma, so "a.dll,3" gives the path "a.dll" and index 3. A
    // non-numeric index reads as 0 through atoi, and with no comma the index keeps its default.
    if (size_t comma = icon.rfind(','); comma != std::string::npos) {
        link.icon_path = icon.substr(0, comma);
        link.icon_index = std::atoi(icon.c_str() + comma + 1);
    } else {
        link.icon_path = icon;
    }
    return link;
}

bool FakeShell::write_shortcut(const std::string& file, const ShortcutSpec& spec) {
    // Every attempt is recorded, including refused ones.
    written.emplace_back(file, spec);
    if (refuse_shortcuts) return false;
    std::string text = "FAKELNK\n";
    // These values are written in the order of link_fields, which read_shortcut relies on to find
    // them by name.
    const std::string values[] = {spec.target, spec.arguments, spec.working_directory, spec.icon_location};
    for (int i = 0; i < 4; ++i)
        text += std::string(link_fields[i]) + "=" + values[i] + "\n";
    return files_.write_all(file, text);
}

void FakeShell::open(const std::string& file, const std::string& parameters) {
    opened.emplace_back(file, parameters);
}

void FakeShell::start_in_background(const ShellStart& start, std::function<void(const StartResult&)> done) {
    ShellStart asked = start;
    // Only the recorded copy loses a working directory that is not a folder; the lookups below use
    // the start as given.
    if (!files_.is_directory(asked.working_directory)) asked.working_directory.clear();
    StartResult result{StartOutcome::missing, {}};
    // When must_exist is set and missing, nothing is recorded and the outcome is missing.
    if (start.must_exist.empty() || files_.exists(start.must_exist)) {
        starts.push_back(asked);
        auto failure = failures.find(start.file);
        result = failure == failures.end() ? StartResult{} : failure->second;
        // Only a start whose outcome is started also appears in `opened`.
        if (result.outcome == StartOutcome::started) opened.emplace_back(start.file, start.parameters);
    }
    // The result is captured by value, so a held finish reports the outcome decided now, even if
    // `failures` changes later.
    auto finish = [done = std::move(done), result] {
        if (done) done(result);
    };
    if (hold_starts)
        held.push_back(std::move(finish));
    else
        finish();
}

void FakeShell::finish_held_starts() {
    // The queue is moved out before running, so a finish that starts again while hold_starts is
    // set queues into a fresh `held` rather than the vector being looped over.
    auto waiting = std::move(held);
    held.clear();
    for (auto& finish : waiting)
        finish();
}

namespace {
// The extension of a file name with its dot, lower case; "" when it has none.
std::string extension_of(const std::string& file) {
    // Only a backslash counts as a folder separator, so "C:\\a.b\\file" has no extension. "X.EXE"
    // gives ".exe".
    const size_t name = file.find_last_of('\\');
    const size_t dot = file.rfind('.');
    if (dot == std::string::npos || (name != std::string::npos && dot < name)) return {};
    std::string extension = file.substr(dot);
    for (char& ch : extension)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return extension;
}
} // namespace

bool FakeShell::has_verb(const std::string& file, const std::string& verb) {
    auto type = verbs.find(extension_of(file));
    // The extension is found without case, but the verb must match exactly.
    return type != verbs.end() && type->second.count(verb) > 0;
}

std::string FakeShell::program_for(const std::string& file) {
    auto type = programs.find(extension_of(file));
    return type == programs.end() ? std::string() : type->second;
}

bool FakeShell::show_in_folder(const std::string& path) {
    // A refusal records nothing.
    if (refuse_show_in_folder) return false;
    shown_in_folder.push_back(path);
    return true;
}

bool FakeShell::start_program(const std::string& command_line, unsigned) {
    started.push_back(command_line);
    return true;
}

std::optional<std::string> FakeRegistry::read_text(RegistryRoot, const std::string& key,
                                                   const std::string& name) const {
    // The root is ignored, so the same key and name under two roots share one value.
    auto it = values.find(key + "\\" + name);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

bool FakeRegistry::write_text(RegistryRoot, const std::string& key, const std::string& name,
                              const std::string& value) {
    if (refuse_changes) return false;
    values[key + "\\" + name] = value;
    return true;
}

bool FakeRegistry::remove_value(RegistryRoot, const std::string& key, const std::string& name) {
    if (refuse_changes) return false;
    // Removing a value that is not there returns false.
    return values.erase(key + "\\" + name) > 0;
}

void RecordingCanvas::copy_to(Canvas& target) const {
    // Only another RecordingCanvas receives anything; copying to any other canvas does nothing.
    if (auto* recording = dynamic_cast<RecordingCanvas*>(&target)) {
        recording->w = w;
        recording->h = h;
        recording->received = calls;
        recording->received_since_last_copy.assign(
            calls.begin() + static_cast<long>(std::min(calls_copied, calls.size())), calls.end());
        calls_copied = calls.size();
        ++recording->copies_received;
    }
}

void RecordingCanvas::snapshot(image::Pixels& into) const {
    ++snapshots;
    into.width = w;
    into.height = h;
    // A negative width or height counts as 0, which gives an empty pixel buffer.
    into.argb.assign(static_cast<std::size_t>(std::max(w, 0)) * static_cast<std::size_t>(std::max(h, 0)),
                     snapshot_pixel);
}

void RecordingCanvas::put_pixels(const image::Pixels& pixels) {
    // Pixels of any other size are ignored entirely and leave no record.
    if (pixels.width != w || pixels.height != h) return;
    last_put = pixels;
    Call call = state;
    call.op = "pixels";
    call.c = w, call.d = h;
    calls.push_back(call);
}

std::shared_ptr<Image> FakeImageLoader::load_image(std::string_view bytes, int fit_side) {
    ++loads;
    // A BMP keeps its decoded size and does not store fit_side; a BMP that fails to decode gives
    // nullptr.
    if (bytes.substr(0, 2) == "BM") { // a real BMP file, at its own size
        const auto pixels = image::decode_bmp(bytes);
        return pixels ? std::make_shared<FakeImage>(pixels->width, pixels->height, std::string(bytes))
                      : nullptr;
    }
    if (bytes.substr(0, 3) != "IMG") return nullptr;
    auto picture = std::make_shared<FakeImage>(32, 32, std::string(bytes));
    picture->fit_side = fit_side;
    return picture;
}

void FakeWindow::set_bounds(const Rect& r) {
    // Both changes are compared with the old rect before it is replaced. The events then fire
    // after the new bounds are set, moved before sized, and each only when it changed.
    bool moved = r.x != rect.x || r.y != rect.y;
    bool sized = r.width != rect.width || r.height != rect.height;
    rect = r;
    if (events && moved) events->on_moved();
    if (events && sized) events->on_sized();
}

int FakeWindow::popup_menu(const Menu& menu) {
    const MenuModel designed;
    // Menus are known by comparing titles with a freshly built MenuModel, and every name with a
    // matching title is recorded.
    for (MenuName name :
         {MenuName::settings, MenuName::display, MenuName::category, MenuName::item, MenuName::tray})
        if (designed.menu(name).title == menu.title) popups.push_back(name);
    // With no answers queued, the menu counts as dismissed and returns 0.
    if (popup_answers.empty()) return 0;
    Command c = popup_answers.front();
    popup_answers.erase(popup_answers.begin());
    return static_cast<int>(c);
}

void FakeWindow::show_hint(const std::string& text, const Rect& r) {
    hint_text = text;
    hint_rect = r;
    hint_shown = true;
}

bool FakeWindow::hotkey_free(int modifier_value, int key_code) {
    return !taken_hotkeys.count({modifier_value, key_code});
}

bool FakeWindow::add_tray_icon(const std::string& icon_file, const std::string& tip) {
    // A second add while the icon is shown fails, and tray_adds counts only adds that succeeded.
    if (refuse_tray || tray_icon_shown) return false;
    ++tray_adds;
    tray_icon_shown = true;
    tray_icon = icon_file;
    tray_tip = tip;
    return true;
}

bool FakeWindow::remove_tray_icon() {
    // Returns whether an icon was there; removing twice returns false the second time.
    const bool was_shown = tray_icon_shown;
    tray_icon_shown = false;
    return was_shown;
}

bool FakeWindow::show_balloon(const std::string& title, const std::string& text) {
    // Balloons need the tray icon, as they do on the real system.
    if (!tray_icon_shown) return false;
    balloons.emplace_back(title, text);
    return true;
}

void FakeWindow::show_panel(const InsetPanelLayout& layout, const std::string& caption,
                            const std::string& button_text, const Canvas& picture) {
    panel_shown = true;
    panel_layout = layout;
    panel_caption = caption;
    panel_button = button_text;
    // Only the picture's size is kept, not what was drawn on it.
    panel_picture_width = picture.width();
    panel_picture_height = picture.height();
}

int FakeWindow::register_hotkey(int modifier_value, int key_code) {
    // A refused or taken key gives 0. Otherwise the ids are 33000 plus the number registered so
    // far, so the first is 33001 and the next 33002.
    if (refuse_hotkeys || taken_hotkeys.count({modifier_value, key_code})) return 0;
    hotkeys.emplace_back(modifier_value, key_code);
    return 33000 + static_cast<int>(hotkeys.size());
}

void FakeWindow::destroy() {
    // on_destroying fires only on the first destroy.
    if (destroyed) return;
    destroyed = true;
    if (events) events->on_destroying();
}

FakeHost::FakeHost() {
    system.run_dir = folder.native();
    // The lambda reads the window when each box opens, so FakeDialogs::shown records how
    // FakeWindow::visible stood at that moment.
    dialogs.window_visible = [this] { return window.visible; };
}

} // namespace korvane::testing
