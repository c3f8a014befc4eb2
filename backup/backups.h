#pragma once
// The backups room: the zips of the launcher's text files in the data folder's backup folder,
// written once per start, and the text files a power cut or a failing disk damaged, brought
// back from them at start. It owns the backup folder; no other room reads or deletes in it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/values.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/workers.h"
#include "settings/data_folder.h"
#include "system/tray.h"

namespace korvane {

namespace backup_text {
inline constexpr const char* file_prefix = "备份-";
inline constexpr const char* file_suffix = ".zip";
// Put after a damaged file's name, with the time it was found, for the copy kept beside it.
inline constexpr const char* damaged_infix = ".损坏-";
inline constexpr const char* failed_title = "Korvane 数据备份";
inline constexpr const char* failed = "数据备份没有写成（磁盘已满，或备份文件夹只读）。数据本身没有变化。";
inline constexpr const char* restored_intro = "下列文件已损坏，已从备份恢复：";
inline constexpr const char* restored_from = "（来自 ";
inline constexpr const char* restored_from_end = " 的备份）";
inline constexpr const char* damaged_kept = "损坏的文件留在原处，名称后加了“.损坏-”和发现的时间。";
} // namespace backup_text

// Backups kept: the newest ones, and besides them the newest of each of the last days.
inline constexpr std::size_t kept_newest_backups = 10;
inline constexpr int kept_backup_days = 30;
// Text files are read up to this size; a larger one is left out of a backup and never
// taken for damaged.
inline constexpr std::uint64_t max_backed_up_file_bytes = 64u << 20;

// A text file with its name in the data folder.
struct NamedText {
    std::string name;
    std::string bytes;
};

// "备份-YYYYMMDD-HHMMSS.zip"
std::string backup_file_name(const LocalTime& t);
// The time in a backup's file name; nothing for any other name.
std::optional<LocalTime> backup_time_of(std::string_view file_name);

// Of the backups named, those to delete now: all but the kept_newest_backups newest and the
// newest of each of the kept_backup_days days up to `today`. Names that are not backups are
// never among them.
std::vector<std::string> backups_to_remove(const std::vector<std::string>& names, const LocalTime& today);

// The launcher's text files as the data folder holds them now: "data.s", every category
// file, "timedata.s". A file that cannot be read is left out.
std::vector<NamedText> read_text_files(const Files& files, const DataFolder& folder);

enum class BackupResult { written, unchanged, failed };

// Writes a backup of the text files, unless the newest backup holds them all byte for byte,
// then deletes the backups no longer kept. Safe to run on a worker: it touches only files.
BackupResult back_up_text_files(Files& files, const DataFolder& folder, const LocalTime& now);

// A text file is damaged when it holds a NUL byte (text of the launcher never does; a power
// cut leaves zeros), and the settings file also when it is empty while its newest backup's
// copy is not. A category file or the reminder file may be empty on purpose (a new category,
// the last item moved away, the last reminder deleted): one emptied since the last backup is
// not brought back.
bool is_damaged(std::string_view name, std::string_view bytes,
                const std::optional<std::string>& newest_backup_copy);

struct RestoredFile {
    std::string name;
    LocalTime backup_time;
};

// Brings back every damaged text file from the newest backup holding a sound copy of it; the
// damaged file is kept beside it under a name no room reads. A file that cannot be read is
// left alone, and so is a damaged one without a sound copy.
std::vector<RestoredFile> restore_damaged_files(Files& files, const DataFolder& folder, const LocalTime& now);

// The one message that tells which files came back, and from when.
std::string restored_files_message(const std::vector<RestoredFile>& restored);

struct Backups {
    std::vector<RestoredFile> restored; // at this start, until told
    bool running = false;
    bool failure_told = false;
};

struct BackupContext {
    Backups& backups;
    const DataFolder& folder;
    Files& files;        // the launcher's, on the user-interface thread
    Files& worker_files; // the system's own, which a worker may use
    Clock& clock;
    Workers& workers;
    TrayIcon& tray;      // a failed backup is told in a balloon
    AsideDialogs& boxes; // the files restored are told in a box
};

// At start, before anything is read: damaged files restored, to be told later.
void restore_damaged_at_start(BackupContext& c);
// After the first frame: a backup begun on a worker, and the files restored told.
void back_up_after_first_frame(BackupContext& c);
// A backup on a worker, unless one is running; a failure is told in a balloon, once.
void start_backup(BackupContext& c);

} // namespace korvane
