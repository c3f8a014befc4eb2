#include "intake/adding.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "appearance/metrics.h"
#include "catalogue/item_order.h"
#include "catalogue/items.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/text.h"
#include "intake/icon_extraction.h"
#include "intake/icon_files.h"
#include "intake/shortcuts.h"
#include "settings/save_failure.h"
#include "settings/settings_file.h"

namespace korvane {

namespace {

using Keys = ItemKeyList;

constexpr const char* registry_quote = "\"";

std::string trim_blanks(std::string_view s) {
    size_t begin = s.find_first_not_of(' ');
    if (begin == std::string_view::npos) return {};
    size_t end = s.find_last_not_of(' ');
    return std::string(s.substr(begin, end - begin + 1));
}

// "path,index" split at its last comma: the path trimmed, the index as atoi reads it.
struct IconLocation {
    std::string file;
    int index = 0;
};
IconLocation split_icon_location(const std::string& location) {
    size_t comma = location.rfind(',');
    if (comma == std::string::npos) return {trim_blanks(location), 0};
    return {trim_blanks(std::string_view(location).substr(0, comma)), to_int(location.substr(comma + 1))};
}

// The registry often quotes the icon file of a type ("C:\Program Files\x.exe",1): the quotes
// are not part of the file's name.
std::string without_enclosing_quotes(std::string s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    return s;
}

// The three cache files an item may get, named by the item's icon hash.
struct CacheFiles {
    std::string hash;
    std::string stem; // data folder + hash
    std::string ico() const { return stem + ".ico"; }
    std::string png() const { return stem + ".png"; }
    std::string bmp() const { return stem + ".bmp"; }
};

// Everything one item being added needs to know.
struct Adding {
    IntakeContext& c;
    std::string path;        // as dropped
    std::string stored_path; // in the run-directory form when it lies under the run directory
    std::string file_name;   // brackets replaced
    std::string item_name;   // file_name without its extension
    std::string ext;         // lower case
    CacheFiles cache;
    ItemKeys result;
    // The icon as it is being made, before it is written (once, when it is settled); empty
    // while there is none.
    std::string icon;
    bool icon_failed = false;      // no icon of its own was to be had: told once the file is written
    bool icon_written = false;     // the icon file the keys name is in the data folder (or on its way)
    IconWriter* writer = nullptr;  // a drop's: the icon file is handed to it
    IconWriter::Ticket ticket = 0; // the write handed to it

    void key(const char* name, const std::string& value) { result.keys.emplace_back(name, value); }
};

void tell_icon_failed(Adding& a) {
    // Shown plainly: the window stays where it is while files are being added.
    a.c.dialogs.message_box(std::string(intake_text::icon_failed) + a.path);
}

bool has_icon(const Adding& a) {
    return !a.icon.empty();
}

// The generic icon when there is no icon yet, to be told; the launcher's own when not even
// that is to be had.
void fall_back_to_generic_icon(Adding& a) {
    if (has_icon(a)) return;
    a.icon = extract_standby_icon(a.c, standby_icon::generic);
    if (!has_icon(a)) a.icon = builtin_icon_bytes();
    a.icon_failed = true;
}

// The icon file written, or handed to the drop's writer, whose batch waits for it. An icon that
// went missing is told only once its file is there, so that one is written at once.
void write_icon_file(Adding& a, const std::string& path, const std::string& bytes) {
    if (a.writer && !a.icon_failed) {
        a.ticket = a.writer->write(path, bytes);
        a.icon_written = true;
        return;
    }
    a.icon_written = a.c.files.write_all(path, bytes);
    if (a.icon_written && a.icon_failed) tell_icon_failed(a);
}

// The icon file ends as one image: a PNG taken out of the icon, or its largest image. The
// last resort, when even the shell's generic icon is not to be had, is the launcher's own.
// The result is written here, in one write; when the data folder takes no files there is no
// missing icon to tell of (the drop tells the refusal once for all its files).
void settle_icon(Adding& a, bool with_fallback_check) {
    ReducedIcon reduced = reduce_icon_bytes(a.icon);
    if (reduced.extension == "png") {
        write_icon_file(a, a.cache.png(), reduced.bytes);
        a.key(item_keys::icon_hash, a.cache.hash + ".png");
        return;
    }
    if (!reduced.bytes.empty()) a.icon = std::move(reduced.bytes);
    if (with_fallback_check) fall_back_to_generic_icon(a);
    if (!has_icon(a)) a.icon = builtin_icon_bytes();
    write_icon_file(a, a.cache.ico(), a.icon);
    a.key(item_keys::icon_hash, a.cache.hash + ".ico");
}

std::string class_text(IntakeContext& c, const std::string& key) {
    return c.registry.read_text(RegistryRoot::classes_root, key, "").value_or("");
}

// The icon the system shows for files of type e.
void take_type_icon(Adding& a, const std::string& e) {
    IntakeContext& c = a.c;
    std::string type_class = e.empty() ? std::string() : class_text(c, "." + e);
    std::string icon_spec = type_class.empty() ? std::string() : class_text(c, type_class + "\\DefaultIcon");
    IconLocation location;
    if (icon_spec.find(',') != std::string::npos) location = split_icon_location(icon_spec);
    location.file = without_enclosing_quotes(location.file);
    if (!location.file.empty()) {
        if (location.index < 0)
            a.icon = extract_icon_by_index(c, location.file, location.index);
        else
            a.icon = extract_icon_group(c, location.file, location.index);
    } else if (!icon_spec.empty() && c.files.exists(without_enclosing_quotes(icon_spec))) {
        a.icon = extract_icon_group(c, without_enclosing_quotes(icon_spec), 1);
    } else if (!type_class.empty()) {
        std::string command = class_text(c, type_class + "\\shell\\open\\command");
        a.icon = extract_icon_group(c, text_between(command, registry_quote, registry_quote), 1);
    }
    fall_back_to_generic_icon(a);
}

void add_folder(Adding& a, const std::string& stored_target) {
    a.key(item_keys::target, stored_target);
    a.icon = extract_standby_icon(a.c, standby_icon::folder);
    settle_icon(a, false);
}

void add_picture(Adding& a, const std::string& stored_target) {
    a.key(item_keys::target, stored_target);
    a.key(item_keys::icon_hash, a.cache.hash + ".bmp");
    a.icon_written = true;
}

void add_program(Adding& a) {
    a.icon = extract_icon_group(a.c, a.path, 1);
    if (!has_icon(a)) a.icon = extract_standby_icon(a.c, standby_icon::application);
    a.key(item_keys::target, a.stored_path);
    a.key(item_keys::arguments, stored_none);
    settle_icon(a, true);
}

void add_other_file(Adding& a) {
    take_type_icon(a, a.ext);
    a.key(item_keys::target, a.stored_path);
    settle_icon(a, false);
}

// A shortcut is added as what it points to: folders and documents by the target's own name,
// programs by the shortcut's name with its arguments and its icon.
void add_shortcut(Adding& a, const ShortcutLink& link) {
    IntakeContext& c = a.c;
    const std::string& target = link.target;
    if (c.files.is_directory(target)) {
        a.result.section = a.item_name;
        bool under_run_directory = a.stored_path != a.path;
        add_folder(a, under_run_directory ? a.stored_path : target);
        return;
    }
    std::string target_name = replace_brackets(file_name_of(target));
    std::string target_ext = text::to_lower(extension_of(target_name));
    if (target_ext != "exe") {
        std::string target_item = strip_extension(target_name);
        if (!target_item.empty()) a.result.section = target_item;
        if (save_thumbnail(c, target, a.cache.bmp())) {
            add_picture(a, c.folder.to_stored(target));
            return;
        }
        take_type_icon(a, target_ext);
        a.key(item_keys::target, c.folder.to_stored(target));
        settle_icon(a, true);
        return;
    }
    a.result.section = a.item_name;
    std::string location = link.icon_path + "," + std::to_string(link.icon_index);
    bool own_icon = !(link.icon_path.empty() && link.icon_index == 0);
    if (own_icon) {
        IconLocation icon = split_icon_location(location);
        a.icon = extract_icon_by_index(c, icon.file, icon.index);
    } else {
        a.icon = extract_icon_group(c, target, 1);
        fall_back_to_generic_icon(a);
    }
    a.key(item_keys::target, c.folder.to_stored(target));
    a.key(item_keys::arguments, link.arguments.empty() ? stored_none : link.arguments);
    if (own_icon) a.key(item_keys::icon_source, c.folder.to_stored(location));
    settle_icon(a, true);
}

// --- drops ------------------------------------------------------------------------------------

// The icon file an item's keys name, in the data folder; "" when they name none of its files.
std::string icon_file_named(const IntakeContext& c, const Keys& keys) {
    for (const auto& [key, value] : keys)
        if (key == item_keys::icon_hash && is_plain_file_name(value)) return c.folder.dir() + value;
    return {};
}

void tell_name_conflict(IntakeContext& c, const std::string& file_name) {
    c.boxes.message_box(file_name + intake_text::name_conflict_suffix);
}

// Writes the batch; what happened meanwhile is told or cleared up. After a batch of a drop
// still running (not `last`), the items reload when the new ones land in sight in the open
// category, and the top bar's count is painted in any case.
// The icon files of the batch's items are waited for. An item whose file the data folder refused
// is taken out and counted with the drop's refusals; one whose write threw is taken out, and the
// failure is kept to be thrown once the batch is written.
void settle_icon_writes(IntakeContext& c, DropBatch& batch) {
    Intake& s = c.intake;
    if (!s.icon_writer) return;
    int refused = 0;
    batch.settle_pending([&](std::uint64_t ticket) {
        IconWriter::Result result = s.icon_writer->wait(ticket);
        if (result.failure) {
            if (!s.icon_write_failure) s.icon_write_failure = result.failure;
            return false;
        }
        if (!result.written) ++refused;
        return result.written;
    });
    s.unsaved_in_drop += refused;
}

void write_batch(IntakeContext& c, DropBatch& batch, bool last) {
    settle_icon_writes(c, batch);
    const int first_new = batch.section_count() - static_cast<int>(batch.pending());
    BatchWrite result = batch.write();
    if (result.category_gone) {
        // The category was deleted or renamed meanwhile: the items of the drop go with it.
        batch.abandoned = true;
        for (const BatchItem& item : result.dropped)
            if (std::string icon = icon_file_named(c, item.keys); !icon.empty()) c.files.remove_file(icon);
    }
    // A name taken meanwhile (an item renamed to it) is told as a name taken before the drop.
    for (const BatchItem& item : result.conflicts)
        tell_name_conflict(c, item.file_name);
    if (last) return;
    Intake& s = c.intake;
    // A reload reads the whole file and looks at every item's files: not at every batch.
    const std::uint32_t now = c.clock.uptime_ms();
    if (result.written && now - s.reloaded_ms >= drop_reload_ms &&
        batch.path() == c.catalogue.category_path && c.catalogue_ops.grid_place_in_sight(first_new)) {
        s.reloaded_ms = now;
        c.catalogue_ops.reload_items_quietly(); // it paints
    } else {
        c.repaint.repaint(-1);
    }
}

void begin_drop(IntakeContext& c, int count) {
    Intake& s = c.intake;
    RunningDrop drop;
    drop.count = count;
    const std::string& path = c.catalogue.category_path;
    if (path.empty()) {
        // With no category open there is no file to add to: said once per drop.
        c.boxes.message_box(intake_text::no_category);
    } else {
        for (const RunningDrop& running : s.drops)
            if (running.batch && !running.batch->abandoned && running.batch->path() == path)
                drop.batch = running.batch;
        if (!drop.batch) drop.batch = std::make_shared<DropBatch>(c.files, path);
    }
    if (s.drops.empty()) {
        if (!s.icon_writer) s.icon_writer = std::make_unique<IconWriter>(c.files, drop_icon_writers);
        s.dispatched_ms = c.clock.uptime_ms();
        s.reloaded_ms = s.dispatched_ms - drop_reload_ms; // the first batch in sight shows at once
    }
    s.drops.push_back(std::move(drop));
    if (count > 1 && s.drops.back().batch) c.repaint.repaint(-1); // the count, at once
}

// Between two files: a batch full or old enough is written, and the window answers when it has
// not for a while.
void between_files(IntakeContext& c) {
    Intake& s = c.intake;
    if (s.icon_writer) s.icon_writer->keep_up(drop_icon_writes_ahead, drop_icon_writes_ahead / 4);
    const std::shared_ptr<DropBatch> batch = s.drops.back().batch;
    const std::uint32_t now = c.clock.uptime_ms();
    if (batch && !batch->abandoned && batch->added_since_write() > 0 &&
        (batch->added_since_write() >= drop_batch_items || now - batch->batch_since_ms >= drop_batch_ms))
        write_batch(c, *batch, false);
    if (c.clock.uptime_ms() - s.dispatched_ms >= drop_dispatch_ms) {
        // Nested pump: the files of one drop arrive inside one message (WM_DROPFILES), and a
        // drop of thousands takes seconds. Without it the window would not paint, move or
        // answer the hotkey and the tray until the last file; the top bar's count would not
        // show. Another drop may land here: the drops nest (Intake::drops).
        c.system.dispatch_pending_messages();
        s.dispatched_ms = c.clock.uptime_ms();
    }
}

// The last file of the innermost drop is handled: its batch is written (when no drop around it
// shares the batch, what the data folder refused is counted), the items reload, and the
// refusals are told.
void end_drop(IntakeContext& c) {
    Intake& s = c.intake;
    const std::shared_ptr<DropBatch> batch = std::move(s.drops.back().batch);
    s.drops.pop_back();
    if (!batch) {
        if (s.drops.empty()) s.icon_writer.reset();
        return;
    }
    if (!batch->abandoned) {
        write_batch(c, *batch, true);
        const bool shared = std::any_of(s.drops.begin(), s.drops.end(),
                                        [&batch](const RunningDrop& d) { return d.batch == batch; });
        if (!shared) s.unsaved_in_drop += static_cast<int>(batch->drop_pending().size());
    }
    // The last drop under way: every icon file of it has been waited for with its batch.
    if (s.drops.empty()) s.icon_writer.reset();
    c.catalogue_ops.reload_items();
    // Counted until told: a drop that arrives while a box of another is up is told with it.
    if (const int unsaved = std::exchange(s.unsaved_in_drop, 0))
        c.boxes.message_box(save_failure_message(intake_text::unsaved_prefix + std::to_string(unsaved) +
                                                     intake_text::unsaved_suffix,
                                                 intake_text::unsaved_then));
}

// make_item_from_path, the icon file handed to writer when there is one (ticket: its write).
ItemKeys make_item(IntakeContext& c, const std::string& path, const std::string& file_name,
                   IconWriter* writer, IconWriter::Ticket& ticket);

void rethrow_icon_write_failure(Intake& s) {
    if (std::exception_ptr failure = std::exchange(s.icon_write_failure, nullptr))
        std::rethrow_exception(failure);
}

// The file being handled, counted while it is (a drop inside a box of another nests in it).
struct FileInHand {
    Intake& s;
    explicit FileInHand(Intake& intake) : s(intake) { ++s.calls_running; }
    ~FileInHand() { --s.calls_running; }
    FileInHand(const FileInHand&) = delete;
    FileInHand& operator=(const FileInHand&) = delete;
};

} // namespace

std::string extension_of(std::string_view name) {
    size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(dot + 1));
}

std::string strip_extension(std::string_view name) {
    size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

std::string replace_brackets(std::string_view name) {
    return text::replace_all(text::replace_all(name, "[", "【"), "]", "】");
}

void repair_drop_target(IntakeContext& c) {
    c.drop_target.install_drop_target();
}

void on_dropped_file(IntakeContext& c, int count, int index, const DroppedFile& file) {
    Intake& s = c.intake;
    // Drops left open by a last file that failed before it could end them are ended first.
    const bool left_open = index == 1 && s.calls_running == 0 && !s.drops.empty();
    FileInHand in_hand(s);
    if (left_open)
        while (!s.drops.empty())
            end_drop(c);
    if (index == 1 || s.drops.empty()) begin_drop(c, count);
    const bool last = index >= count;
    try {
        // Drops that arrive meanwhile (in a box this file brings up) come and go within the call.
        const std::shared_ptr<DropBatch> batch = s.drops.back().batch;
        if (batch && !batch->abandoned && !add_dropped_item(c, *batch, file)) ++s.unsaved_in_drop;
        ++s.drops.back().done;
        if (!last) {
            between_files(c);
            rethrow_icon_write_failure(s);
            return;
        }
    } catch (...) {
        if (last) end_drop(c); // the drop ends all the same: its batch is written
        throw;
    }
    end_drop(c);
    rethrow_icon_write_failure(s);
}

bool add_dropped_item(IntakeContext& c, DropBatch& batch, const DroppedFile& file) {
    if (file.path.empty()) {
        c.boxes.message_box(file.file_name + intake_text::unnamable_suffix);
        return true;
    }
    std::string file_name = file.file_name.empty() ? file_name_of(file.path) : file.file_name;
    std::string base = strip_extension(file_name);
    // Section names match without regard to ASCII case or blanks around them, and brackets
    // become 【】: a name that differs from a section's (an item's, or one this drop added) only
    // so is that section's, and writing it would change that item. Each section it matches is
    // told, as each item it would change.
    std::vector<std::string> candidates;
    for (const std::string& name : {base, file_name, replace_brackets(base), replace_brackets(file_name)}) {
        std::string key = section_match_key(name);
        if (std::find(candidates.begin(), candidates.end(), key) == candidates.end())
            candidates.push_back(std::move(key));
    }
    int taken = 0;
    for (const std::string& name : candidates)
        taken += batch.sections_named(name);
    for (int i = 0; i < taken; ++i)
        tell_name_conflict(c, file_name);
    if (taken > 0) return true;
    IconWriter::Ticket ticket = 0;
    ItemKeys item = make_item(c, file.path, file.file_name, c.intake.icon_writer.get(), ticket);
    if (item.icon_unwritable) return false;
    if (item.section.empty()) return true;
    // A shortcut is named after its target, which may be an item's name as well; and a drop that
    // came while the icon message was up may have taken the name.
    if (batch.sections_named(item.section) > 0) {
        tell_name_conflict(c, file_name);
        return true;
    }
    if (batch.added_since_write() == 0) batch.batch_since_ms = c.clock.uptime_ms();
    batch.add({file_name, item.section, std::move(item.keys)}, ticket);
    return true;
}

void save_dropped_items(IntakeContext& c) {
    for (const RunningDrop& drop : c.intake.drops) {
        if (!drop.batch || drop.batch->abandoned) continue;
        settle_icon_writes(c, *drop.batch);
        drop.batch->write();
    }
}

std::string drop_progress_text(const Intake& intake) {
    int done = 0, count = 0;
    for (const RunningDrop& drop : intake.drops) {
        if (!drop.batch) continue;
        done += drop.done;
        count += drop.count;
    }
    if (count < 2) return {};
    return intake_text::adding_progress + std::to_string(done) + "/" + std::to_string(count);
}

namespace {

ItemKeys make_item(IntakeContext& c, const std::string& path, const std::string& file_name,
                   IconWriter* writer, IconWriter::Ticket& ticket) {
    Adding a{c, path, c.folder.to_stored(path), {}, {}, {}, {}, {}, {}};
    a.writer = writer;
    a.file_name = replace_brackets(file_name.empty() ? file_name_of(path) : file_name);
    a.ext = text::to_lower(extension_of(a.file_name));
    a.item_name = strip_extension(a.file_name);
    // A name that is all extension (".gitignore") would leave the section without a name.
    if (a.item_name.empty()) a.item_name = a.file_name;
    a.cache.hash = icon_hash(c.clock, a.item_name);
    a.cache.stem = c.folder.dir() + a.cache.hash;
    a.result.section = a.item_name;

    Files& files = c.files;
    std::optional<ShortcutLink> link;
    if (files.is_directory(path)) {
        a.result.section = a.file_name; // a folder keeps its whole name: my.games stays my.games
        add_folder(a, a.stored_path);
    } else if (save_thumbnail(c, path, a.cache.bmp())) {
        add_picture(a, a.stored_path);
    } else if (a.ext == "lnk" && (link = c.shell.read_shortcut(path)) && !link->target.empty()) {
        add_shortcut(a, *link);
    } else if (a.ext == "exe") {
        add_program(a);
    } else {
        // Other files, and shortcuts that cannot be read or point nowhere: the file itself.
        add_other_file(a);
    }
    if (a.result.section.empty()) {
        a.result.keys.clear();
    } else if (!a.icon_written) {
        // Keys naming an icon file that is not there would hide the item and send every
        // reload after a new icon: nothing is written instead.
        a.result = {};
        a.result.icon_unwritable = true;
    }
    ticket = a.ticket;
    return a.result;
}

} // namespace

ItemKeys make_item_from_path(IntakeContext& c, const std::string& path, const std::string& file_name) {
    IconWriter::Ticket ticket = 0;
    return make_item(c, path, file_name, nullptr, ticket);
}

std::string add_item_from_path(IntakeContext& c, const std::string& path, const std::string& file_name) {
    ItemKeys item = make_item_from_path(c, path, file_name);
    return write_item_keys(c.files, c.catalogue.category_path, item.section, item.keys) ? item.section
                                                                                        : std::string();
}

bool remake_item_icon(IntakeContext& c, const std::string& name, const IconRemake& how) {
    if (name.empty() || c.catalogue.category_path.empty()) return false;
    // The shortcut is named after the item, so that the item keeps its name and hash text;
    // a name that is no plain file name never becomes part of a path.
    std::string link_name = is_plain_file_name(name + ".lnk") ? name + ".lnk" : "ZUBTB.lnk";
    std::string link = c.system.temp_directory() + link_name;
    if (!write_shortcut(c.files, c.shell, link, how.target, how.arguments, how.icon_location)) return false;
    ItemKeys item = make_item_from_path(c, link, name + ".lnk");
    c.files.remove_file(link);
    // A folder is stored as itself, never as the temporary shortcut, and under the program's
    // folder in the "##APP##" form, as adding it did.
    if (c.files.is_directory(how.target))
        for (auto& [key, value] : item.keys)
            if (key == item_keys::target) value = c.folder.to_stored(how.target);
    if (how.forget_icon_location) {
        Keys keys;
        for (auto& key : item.keys) {
            if (key.first == item_keys::icon_source) continue;
            if (key.first == item_keys::icon_hash) keys.emplace_back(item_keys::icon_source, "");
            keys.push_back(std::move(key));
        }
        item.keys = std::move(keys);
    }
    return write_item_keys(c.files, c.catalogue.category_path, name, item.keys);
}

} // namespace korvane
