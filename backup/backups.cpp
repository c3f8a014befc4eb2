/*
 * Keeps zipped backups of the settings file, the category files and the reminder file in the
 * backup folder, prunes old ones, and restores damaged files from them. A backup's time is read
 * only from its name, prefix + YYYYMMDD-HHMMSS + suffix. start_backup runs back_up_text_files on a
 * worker and reports the first failure as a tray balloon. restore_damaged_at_start saves what it
 * restored in c.backups.restored, and back_up_after_first_frame starts a backup and then shows
 * that list once in a message box.
 */
#include "backup/backups.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "backup/zip.h"
#include "catalogue/categories.h"
#include "core/datetime.h"
#include "core/paths.h"
#include "core/text.h"
#include "platform/temporary_files.h"

namespace korvane {

namespace {

namespace say = backup_text;

// Pads with leading zeros to `width`; a longer number is left as it is.
std::string digits(int n, int width) {
    std::string s = std::to_string(n);
    return s.size() < static_cast<std::size_t>(width) ? std::string(width - s.size(), '0') + s : s;
}

std::string compact_time(const LocalTime& t) {
    return digits(t.year, 4) + digits(t.month, 2) + digits(t.day, 2) + "-" + digits(t.hour, 2) +
           digits(t.minute, 2) + digits(t.second, 2);
}

// No bounds check: backup_time_of checks the name's length before calling this.
std::optional<int> number_at(std::string_view s, std::size_t at, std::size_t width) {
    int n = 0;
    for (std::size_t i = at; i < at + width; ++i) {
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
        n = n * 10 + (s[i] - '0');
    }
    return n;
}

// Whole days from `from`'s day to `to`'s.
long long days_between(LocalTime from, LocalTime to) {
    // Times of day are cleared, so 23:59 and 00:01 of the next day are one day apart, not zero.
    from.hour = from.minute = from.second = 0;
    to.hour = to.minute = to.second = 0;
    return minutes_between(from, to) / (24 * 60);
}

// Compares whole minutes first and seconds only within the same minute; true when a comes before
// b.
bool earlier(const LocalTime& a, const LocalTime& b) {
    return minutes_between(a, b) > 0 || (minutes_between(a, b) == 0 && a.second < b.second);
}

struct Backup {
    std::string name;
    LocalTime time;
};

// The backups of the backup folder, newest first.
std::vector<Backup> backups_newest_first(const std::vector<std::string>& names) {
    std::vector<Backup> found;
    for (const std::string& name : names)
        if (const std::optional<LocalTime> t = backup_time_of(name)) found.push_back({name, *t});
    // Stable, so backups with the same time keep their listing order.
    std::stable_sort(found.begin(), found.end(),
                     [](const Backup& a, const Backup& b) { return earlier(b.time, a.time); });
    return found;
}

std::vector<std::string> file_names_in(const Files& files, const std::string& dir) {
    std::vector<std::string> names;
    for (const DirEntry& entry : files.list_directory(dir))
        if (!entry.is_directory) names.push_back(entry.name);
    return names;
}

std::string backup_path(const DataFolder& folder, const std::string& name) {
    return folder.backup_dir() + name;
}

// The text files one backup holds, by lower-cased name; none when it cannot be read whole.
std::optional<std::map<std::string, std::string>>
backup_contents(const Files& files, const DataFolder& folder, const std::string& name) {
    const std::optional<std::string> archive = files.read_all(backup_path(folder, name));
    if (!archive) return std::nullopt;
    ZipContents zip = read_zip(*archive);
    if (zip.fault != ZipFault::none) return std::nullopt;
    std::map<std::string, std::string> held;
    for (ZipEntry& entry : zip.entries)
        held.emplace(text::to_lower(entry.name), std::move(entry.bytes));
    return held;
}

// Equal only when there are as many files as entries and each file is found, by lower-cased name,
// with identical bytes.
bool same_as(const std::vector<NamedText>& now, const std::map<std::string, std::string>& held) {
    if (now.size() != held.size()) return false;
    for (const NamedText& file : now) {
        const auto it = held.find(text::to_lower(file.name));
        if (it == held.end() || it->second != file.bytes) return false;
    }
    return true;
}

// What a backup writer killed in the middle of a write left in the backup folder.
void remove_leftovers(Files& files, const DataFolder& folder, const std::vector<std::string>& names) {
    // Only names that is_temporary_file_name accepts are removed.
    for (const std::string& name : names)
        if (is_temporary_file_name(name)) files.remove_file(backup_path(folder, name));
}

bool has_nul(std::string_view bytes) {
    return bytes.find('\0') != std::string_view::npos;
}

// A copy a restore can use: non-empty and free of NUL bytes.
bool sound_copy(const std::string& bytes) {
    return !bytes.empty() && !has_nul(bytes);
}

std::string shown_time(const LocalTime& t) {
    return digits(t.year, 4) + "-" + digits(t.month, 2) + "-" + digits(t.day, 2) + " " + digits(t.hour, 2) +
           ":" + digits(t.minute, 2);
}

} // namespace

std::string backup_file_name(const LocalTime& t) {
    return say::file_prefix + compact_time(t) + say::file_suffix;
}

std::optional<LocalTime> backup_time_of(std::string_view name) {
    const std::string_view prefix = say::file_prefix, suffix = say::file_suffix;
    constexpr std::size_t stamp = 15; // YYYYMMDD-HHMMSS
    // Length, prefix, suffix (case-insensitive) and the dash must all match before any digit is
    // read.
    if (name.size() != prefix.size() + stamp + suffix.size() || name.substr(0, prefix.size()) != prefix ||
        !text::equals_nocase(name.substr(prefix.size() + stamp), suffix) || name[prefix.size() + 8] != '-')
        return std::nullopt;
    const std::size_t at = prefix.size();
    const auto year = number_at(name, at, 4), month = number_at(name, at + 4, 2),
               day = number_at(name, at + 6, 2);
    const auto hour = number_at(name, at + 9, 2), minute = number_at(name, at + 11, 2),
               second = number_at(name, at + 13, 2);
    if (!year || !month || !day || !hour || !minute || !second || !is_valid_date(*year, *month, *day) ||
        *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    // The weekday is not in the name, so it is computed from the date.
    return LocalTime{*year, *month, *day, *hour, *minute, *second, weekday_of(*year, *month, *day)};
}

// The first kept_newest_backups by age are kept whatever their day. Of the others, only the newest
// of each of the last kept_backup_days days is kept, because an older backup of a day already in
// days_kept fails the insert. Future-dated backups (days_back < 0) are kept only by count, and
// names that are not backups are never returned.
std::vector<std::string> backups_to_remove(const std::vector<std::string>& names, const LocalTime& today) {
    const std::vector<Backup> backups = backups_newest_first(names);
    std::set<long long> days_kept;
    std::vector<std::string> removed;
    for (std::size_t i = 0; i < backups.size(); ++i) {
        const long long days_back = days_between(backups[i].time, today);
        const bool newest_of_its_day =
            days_back >= 0 && days_back < kept_backup_days && days_kept.insert(days_back).second;
        if (i >= kept_newest_backups && !newest_of_its_day) removed.push_back(backups[i].name);
    }
    return removed;
}

std::vector<NamedText> read_text_files(const Files& files, const DataFolder& folder) {
    // Settings first, then the category files, then the reminder file; a file that cannot be read
    // is left out.
    std::vector<std::string> names{settings_file_name};
    for (std::string& name : category_file_names(files, folder.dir()))
        names.push_back(std::move(name));
    names.push_back(file_name_of(folder.reminder_path()));
    std::vector<NamedText> read;
    for (std::string& name : names)
        if (std::optional<std::string> bytes = files.read_all(folder.file(name), max_backed_up_file_bytes))
            read.push_back({std::move(name), std::move(*bytes)});
    return read;
}

BackupResult back_up_text_files(Files& files, const DataFolder& folder, const LocalTime& now) {
    std::vector<NamedText> texts = read_text_files(files, folder);
    // A file with NUL bytes is damaged: it has nothing to give a later restore.
    texts.erase(
        std::remove_if(texts.begin(), texts.end(), [](const NamedText& t) { return has_nul(t.bytes); }),
        texts.end());
    // The backup folder is made on first use; failing to make it fails the backup.
    if (!files.is_directory(folder.backup_path()) && !files.make_directory(folder.backup_path()))
        return BackupResult::failed;
    std::vector<std::string> names = file_names_in(files, folder.backup_dir());
    remove_leftovers(files, folder, names);
    const std::vector<Backup> existing = backups_newest_first(names);
    if (!existing.empty()) {
        const auto held = backup_contents(files, folder, existing.front().name);
        // No new backup when the newest one holds exactly these files; an unreadable newest backup
        // never matches, so a new one is written.
        if (held && same_as(texts, *held)) return BackupResult::unchanged;
    }
    ZipWriter zip;
    for (const NamedText& file : texts)
        zip.add(file.name, file.bytes, now);
    bool fits = true;
    const std::string archive = zip.finish(&fits);
    const std::string name = backup_file_name(now);
    // An archive the zip writer says does not fit is never written.
    if (!fits || !files.write_all(backup_path(folder, name), archive)) return BackupResult::failed;
    // The new backup joins the list, so pruning counts it among the newest.
    names.push_back(name);
    for (const std::string& old : backups_to_remove(names, now))
        files.remove_file(backup_path(folder, old));
    return BackupResult::written;
}

// Any NUL byte marks a file as damaged. An empty file counts only when it is the settings file and
// the newest backup has a non-empty copy of it, so other empty files stay as they are.
bool is_damaged(std::string_view name, std::string_view bytes,
                const std::optional<std::string>& newest_backup_copy) {
    if (has_nul(bytes)) return true;
    return bytes.empty() && text::equals_nocase(name, settings_file_name) && newest_backup_copy &&
           !newest_backup_copy->empty();
}

std::vector<RestoredFile> restore_damaged_files(Files& files, const DataFolder& folder,
                                                const LocalTime& now) {
    std::vector<RestoredFile> restored;
    std::vector<NamedText> suspects;
    for (NamedText& file : read_text_files(files, folder))
        if (file.bytes.empty() || has_nul(file.bytes)) suspects.push_back(std::move(file));
    // Nothing to do without suspects or without a backup folder.
    if (suspects.empty() || !files.is_directory(folder.backup_path())) return restored;

    // Each backup is read once, newest first, and only as far back as a file needs.
    const std::vector<Backup> backups = backups_newest_first(file_names_in(files, folder.backup_dir()));
    // Lazy cache: a backup is read on first use only, and an unreadable one becomes an empty map,
    // so it is not read again and offers no copies.
    std::vector<std::optional<std::map<std::string, std::string>>> read(backups.size());
    const auto contents = [&](std::size_t i) -> const std::optional<std::map<std::string, std::string>>& {
        if (!read[i])
            read[i] = backup_contents(files, folder, backups[i].name)
                          .value_or(std::map<std::string, std::string>{});
        return read[i];
    };
    for (const NamedText& file : suspects) {
        const std::string key = text::to_lower(file.name);
        std::optional<std::string> newest_copy;
        if (!backups.empty()) {
            // Only the newest backup decides whether an empty settings file is damaged.
            const auto& held = *contents(0);
            if (const auto it = held.find(key); it != held.end()) newest_copy = it->second;
        }
        if (!is_damaged(file.name, file.bytes, newest_copy)) continue;
        // Backups are tried newest first; the first sound copy ends the search, even when writing
        // it fails.
        for (std::size_t i = 0; i < backups.size(); ++i) {
            const auto& held = *contents(i);
            const auto it = held.find(key);
            if (it == held.end() || !sound_copy(it->second)) continue;
            // The damaged copy is kept beside the file, named with damaged_infix and the current
            // time stamp.
            const std::string kept = folder.file(file.name + say::damaged_infix + compact_time(now));
            // The damaged bytes are kept first: without them nothing is replaced.
            if (files.write_all(kept, file.bytes) && files.write_all(folder.file(file.name), it->second))
                restored.push_back({file.name, backups[i].time});
            break;
        }
    }
    return restored;
}

std::string restored_files_message(const std::vector<RestoredFile>& restored) {
    std::string message = say::restored_intro;
    for (const RestoredFile& file : restored)
        message +=
            "\r\n" + file.name + say::restored_from + shown_time(file.backup_time) + say::restored_from_end;
    // Lines are joined with CRLF, with the note about the kept damaged copies last.
    return message + "\r\n" + say::damaged_kept;
}

void restore_damaged_at_start(BackupContext& c) {
    c.backups.restored = restore_damaged_files(c.files, c.folder, c.clock.now());
}

void back_up_after_first_frame(BackupContext& c) {
    start_backup(c);
    // The backup starts before the message box, so it runs while the box is open.
    if (c.backups.restored.empty()) return;
    const std::string message = restored_files_message(c.backups.restored);
    c.backups.restored.clear();
    c.boxes.message_box(message);
}

void start_backup(BackupContext& c) {
    // At most one backup runs at a time; the completion clears the flag.
    if (c.backups.running) return;
    c.backups.running = true;
    // Shared between the work and its completion: the worker writes the result and the completion
    // reads it.
    auto result = std::make_shared<BackupResult>(BackupResult::unchanged);
    // The folder and time are copied; the files are the worker's own Files, and c must still exist
    // when the completion runs.
    c.workers.run([result, &files = c.worker_files, folder = c.folder,
                   now = c.clock.now()] { *result = back_up_text_files(files, folder, now); },
                  [result, &c] {
                      c.backups.running = false;
                      // Only a failure is reported, and failure_told limits it to one balloon,
                      // since nothing here sets it back.
                      if (*result != BackupResult::failed || c.backups.failure_told) return;
                      c.backups.failure_told = true;
                      show_tray_balloon(c.tray, backup_text::failed_title, backup_text::failed);
                  });
}

} // namespace korvane
