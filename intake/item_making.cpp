#include "intake/item_making.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "appearance/metrics.h"
#include "catalogue/item_order.h"
#include "catalogue/items.h"
#include "core/ini.h"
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

// Files whose icons the shell takes out by their kind (Shell::icon_group): an icon file is
// never made a thumbnail of, though it would load as a picture.
bool is_icon_source(const std::string& file) {
    const std::string e = text::to_lower(extension_of(file_name_of(file)));
    return e == "ico" || e == "exe" || e == "dll" || e == "icl";
}

// A chosen file's icon as the cache file to write: its extension and bytes; no bytes when the
// file gives none.
struct IconFile {
    std::string extension;
    std::string bytes;
};

// The icon a shortcut to a program would give with the file as its icon (index 0), reduced as
// settle_icon does; nothing when it has none, and no stand-by icon in its place.
IconFile first_icon_of(IntakeContext& c, const std::string& file) {
    std::string icon = extract_icon_by_index(c, file, 0);
    if (icon.empty()) return {};
    ReducedIcon reduced = reduce_icon_bytes(icon);
    if (reduced.extension == "png") return {"png", std::move(reduced.bytes)};
    return {"ico", reduced.bytes.empty() ? std::move(icon) : std::move(reduced.bytes)};
}

IconFile chosen_icon_file(IntakeContext& c, const std::string& file) {
    if (!is_icon_source(file)) {
        std::string thumbnail = thumbnail_bytes(c, file);
        if (!thumbnail.empty()) return {"bmp", std::move(thumbnail)};
    }
    return first_icon_of(c, file);
}

// The item's section is in the category file as it stands now (a box was up meanwhile).
bool has_item_section(IntakeContext& c, const std::string& name) {
    auto text = c.files.read_all(c.catalogue.category_path, max_ini_file_bytes);
    return text && !ini::read_value(*text, name, item_keys::icon_hash).empty();
}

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
    return write_item_keys(c.files, c.catalogue.category_path, name, item.keys);
}

ChosenIcon take_chosen_icon(IntakeContext& c, const std::string& name, const std::string& file) {
    if (name.empty() || c.catalogue.category_path.empty()) return ChosenIcon::unsaved;
    IconFile icon = chosen_icon_file(c, file);
    if (icon.bytes.empty()) {
        c.boxes.message_box(std::string(intake_text::icon_failed) + file);
        return ChosenIcon::no_icon;
    }
    // Named like every icon made for the item; within the second it was made in, the name may
    // be its present icon file's, which stays as it is.
    const std::string icon_name = icon_hash(c.clock, name) + "." + icon.extension;
    const std::string path = c.folder.dir() + icon_name;
    if (!has_item_section(c, name) || c.files.exists(path) || !c.files.write_all(path, icon.bytes))
        return ChosenIcon::unsaved;
    // The icon came from the chosen file, not from a location remembered for the target.
    const ItemKeyList keys{{item_keys::icon_source, ""}, {item_keys::icon_hash, icon_name}};
    if (write_item_keys(c.files, c.catalogue.category_path, name, keys)) return ChosenIcon::taken;
    c.files.remove_file(path);
    return ChosenIcon::unsaved;
}

} // namespace korvane
