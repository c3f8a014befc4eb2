/*
 * Checks the backup feature: names that carry a backup's time, the rule for which backups are
 * kept, the test for damaged data files, and a launcher whose start backs up the text data files
 * on a worker and restores damaged ones from the newest sound backup. Times come from a fake
 * clock. The worker's jobs run only when finish_all is called, and RefusingFiles makes writes or
 * reads fail where a test asks it to.
 */
#include "backup/backups.h"

#include <algorithm>

#include "backup/zip.h"
#include "core/datetime.h"
#include "support/launcher_fixture.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

using Names = std::vector<std::string>;

// Builds a LocalTime at noon unless told otherwise; the last field is always 0.
LocalTime at(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
    return LocalTime{year, month, day, hour, minute, second, 0};
}

TEST(BackupNames, AreTheirTimeAndNothingElseIsOne) {
    const LocalTime t = at(2026, 3, 9, 7, 5, 4);
    // The name is the fixed prefix, the date as YYYYMMDD and the time as HHMMSS, and reading it
    // back gives the same fields.
    EXPECT_EQ(backup_file_name(t), "备份-20260309-070504.zip");
    const std::optional<LocalTime> back = backup_time_of(backup_file_name(t));
    ASSERT_TRUE(back);
    EXPECT_EQ(std::tie(back->year, back->month, back->day, back->hour, back->minute, back->second),
              std::tie(t.year, t.month, t.day, t.hour, t.minute, t.second));
    // These are refused: a 30 February, hour 24, a temporary-file suffix, a misplaced dash, a
    // letter among the digits, a leading extra character, and a name of another kind.
    for (const char* other :
         {"备份-20260230-070504.zip", "备份-20260309-240504.zip", "备份-20260309-070504.zip.~1-2.tmp",
          "备份-2026030-9070504.zip", "备份-20260309-07050a.zip", "x备份-20260309-070504.zip", "常用.ini"})
        EXPECT_FALSE(backup_time_of(other)) << other;
}

TEST(BackupRetention, KeepsTheTenNewestAndTheNewestOfEachOfTheLastThirtyDays) {
    const LocalTime today = at(2026, 12, 14, 20);
    const auto names_at = [](const std::vector<LocalTime>& times) {
        Names names;
        for (const LocalTime& t : times)
            names.push_back(backup_file_name(t));
        return names;
    };
    // One a day at nine, today back to 39 days ago.
    std::vector<LocalTime> daily;
    // add_minutes steps back whole days from 9:00 on the 14th, crossing month ends.
    for (int back = 0; back < 40; ++back)
        daily.push_back(add_minutes(at(2026, 12, 14, 9), -24 * 60 * back));
    // Fifteen this morning, a minute apart.
    std::vector<LocalTime> morning;
    for (int i = 0; i < 15; ++i)
        morning.push_back(at(2026, 12, 14, 8, i));
    // Eleven today, two on the first of the month, one on the first of the month before.
    std::vector<LocalTime> mixed(morning.begin(), morning.begin() + 11);
    // mixed[0] to mixed[10] are 8:00 to 8:10 today, and the ten newest are 8:01 to 8:10. Beyond
    // them, 8:00 loses to 8:10 as today's newest, December 1 at 9:00 loses to 10:00, and November
    // 1 is more than thirty days back. Those three go, while December 1 at 10:00 stays.
    mixed.push_back(at(2026, 12, 1, 9));
    mixed.push_back(at(2026, 12, 1, 10));
    mixed.push_back(at(2026, 11, 1, 10));

    struct Case {
        const char* what;
        Names names;
        Names removed;
    } cases[] = {
        {"ten or fewer: none", names_at({at(2025, 1, 1), at(2024, 6, 1)}), {}},
        {"one a day for forty days: the days 30 to 39 back go", names_at(daily),
         names_at(std::vector<LocalTime>(daily.begin() + 30, daily.end()))},
        {"fifteen today: the five oldest go", names_at(morning),
         names_at(std::vector<LocalTime>(morning.begin(), morning.begin() + 5))},
        {"beyond the ten newest: the newest of a day in the thirty stays", names_at(mixed),
         names_at({mixed[0], mixed[11], mixed[13]})},
        {"not backups: never", Names{"笔记.txt", "备份-x.zip", "备份-20200101-000000.zip.~3-4.tmp"}, {}},
    };
    // Removed names come in no set order, so both lists are sorted before comparing; k is not
    // const so its expected list can be sorted in place.
    for (Case& k : cases) {
        Names removed = backups_to_remove(k.names, today);
        std::sort(removed.begin(), removed.end());
        std::sort(k.removed.begin(), k.removed.end());
        EXPECT_EQ(removed, k.removed) << k.what;
    }
}

TEST(DamagedFiles, NulBytesAlwaysAndAnEmptySettingsFileWhenItsBackupIsNot) {
    // none means there is no backup of the file, empty a backup copy with no bytes, and copy one
    // with bytes.
    const std::optional<std::string> none, empty = std::string(), copy = std::string("[类别数据]");
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<std::string> newest;
        bool damaged;
    } cases[] = {
        {"常用.ini", std::string(4096, '\0'), copy, true},
        {"常用.ini", "[项目]\r\n" + std::string(3, '\0') + "x", none, true},
        {"data.s", "", copy, true},
        {"DATA.S", "", copy, true},
        {"data.s", "", empty, false},
        {"data.s", "", none, false},
        {"常用.ini", "", copy, false},   // the last item moved away is not undone
        {"timedata.s", "", copy, false}, // nor the last reminder deleted
        {"常用.ini", "[项目]", copy, false},
    };
    // NUL bytes make a file damaged even with no backup, while an empty settings file is damaged
    // only when its newest backup has bytes, with the name matched regardless of case.
    for (const Case& k : cases)
        EXPECT_EQ(is_damaged(k.name, k.bytes, k.newest), k.damaged) << k.name << " " << k.bytes.size();
}

// A launcher started on a data folder with categories and reminders, and its backups.
struct BackupTest : LauncherFixture {
    void SetUp() override {
        fake.clock.time = at(2026, 12, 14, 21, 30, 0);
        write_data("data.s", "[类别数据]\r\n类别=常用#@#@#工具#@#@#\r\n上次打开=常用\r\n");
        write_data("zub.s", std::string(1, '\0')); // a launcher ran here before
        // The backup folder sits inside the data folder, beside the category files it must not be
        // taken for.
        fake.files.make_directory(backup_dir());
        write_data("1.png", "IMG1");
        write_data("2.png", "IMG2");
        write_data("常用.ini", item("记事本", make_target("a.exe"), "1.png"));
        write_data("工具.ini", item("画图", make_target("b.exe"), "2.png"));
        write_data("timedata.s", "每年每月每日9时0分#$#1 #$#早#$##*#");
    }
    std::string backup_dir() const { return data_path("备份"); }
    static Names sorted(Names names) {
        std::sort(names.begin(), names.end());
        return names;
    }
    Names backups() const {
        Names names;
        for (const DirEntry& e : fake.files.list_directory(backup_dir()))
            names.push_back(e.name);
        std::sort(names.begin(), names.end());
        return names;
    }
    ZipContents backup(const std::string& name) const {
        return read_zip(fake.files.read_all(backup_dir() + "\\" + name).value_or(""));
    }
    // A start up to the first frame and a turn of the loop; then the worker's backup.
    void start_and_back_up(Files* files = nullptr) {
        start("", files);
        fake.workers.finish_all();
    }
};

TEST_F(BackupTest, AStartBacksUpTheTextFilesOnAWorkerOnlyWhenOneChanged) {
    start();
    EXPECT_TRUE(backups().empty()) << "nothing before the worker runs";
    // Exactly one job is queued by the start, and no zip exists until it runs.
    ASSERT_EQ(fake.workers.queued.size(), 1u);
    fake.workers.finish_all();
    ASSERT_EQ(backups(), Names{"备份-20261214-213000.zip"});
    const ZipContents zip = backup(backups()[0]);
    ASSERT_EQ(zip.fault, ZipFault::none);
    Names held;
    // Each entry holds the data file's current bytes; the images and the marker file are not among
    // the names.
    for (const ZipEntry& e : zip.entries) {
        held.push_back(e.name);
        EXPECT_EQ(e.bytes, read_data(e.name)) << e.name;
    }
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, sorted({"data.s", "timedata.s", "工具.ini", "常用.ini"}));
    EXPECT_EQ(tab_names(), (Names{"常用", "工具"})) << "the backup folder is no category";

    // Half an hour later, with no file changed, a second start makes no new backup.
    fake.clock.time = at(2026, 12, 14, 22, 0, 0);
    start_and_back_up();
    EXPECT_EQ(backups().size(), 1u) << "nothing changed";

    // Adding an item to a category is a change, so the next day's start writes a second backup.
    write_data("工具.ini", read_data("工具.ini") + item("计算器", make_target("c.exe"), "2.png"));
    fake.clock.time = at(2026, 12, 15, 8, 0, 0);
    start_and_back_up();
    EXPECT_EQ(backups(), (Names{"备份-20261214-213000.zip", "备份-20261215-080000.zip"}));
}

TEST_F(BackupTest, OldBackupsBeyondTheKeptOnesAndLeftoversOfTheBackupFolderGo) {
    // Eleven backups, one on the first of each month of 2025, plus the one this start writes make
    // twelve; none is within thirty days but today's, so the ten newest stay and January and
    // February 2025 go.
    for (int month = 1; month <= 11; ++month)
        write_data("备份\\" + backup_file_name(at(2025, month, 1)), "old");
    // A temporary file left by a write cut short, a note and a stray file share the backup folder.
    write_data("备份\\备份-20261214-210000.zip.~77-1.tmp", "cut short");
    write_data("备份\\笔记.txt", "mine");
    write_data("备份\\a.ico", "not an icon of the catalogue");
    start();
    const Names& icons = probe().icons.names();
    EXPECT_EQ(std::find(icons.begin(), icons.end(), "a.ico"), icons.end())
        << "the icon cache does not look in there";
    EXPECT_TRUE(data_exists("备份\\备份-20261214-210000.zip.~77-1.tmp")) << "the start's sweep leaves it";
    fake.workers.finish_all();
    const Names kept = backups();
    EXPECT_EQ(kept.size(), 12u) << "ten backups, the note and the file that is no icon";
    EXPECT_FALSE(data_exists("备份\\" + backup_file_name(at(2025, 1, 1))));
    EXPECT_FALSE(data_exists("备份\\" + backup_file_name(at(2025, 2, 1))));
    EXPECT_TRUE(data_exists("备份\\笔记.txt"));
    // Leftover temporary files are gone once the worker has run.
    EXPECT_FALSE(data_exists("备份\\备份-20261214-210000.zip.~77-1.tmp"));
}

TEST_F(BackupTest, ABackupThatCannotBeWrittenIsToldOnceInABalloonAndChangesNothing) {
    RefusingFiles files{fake.files};
    // Every write fails, so the backup cannot be written.
    files.refuse_writes = true;
    start_and_back_up(&files);
    ASSERT_EQ(fake.window.balloons.size(), 1u);
    EXPECT_EQ(fake.window.balloons[0].first, backup_text::failed_title);
    EXPECT_TRUE(messages().empty()) << "no box at start";
    EXPECT_TRUE(backups().empty());
    EXPECT_EQ(tab_names(), (Names{"常用", "工具"}));
    // This queues another try, which finish_all runs; the balloon count staying at one shows that
    // a failure is told only once in a run.
    start_backup(probe().backup_context); // a later try in the same run
    fake.workers.finish_all();
    EXPECT_EQ(fake.window.balloons.size(), 1u);
}

TEST_F(BackupTest, AZeroFilledFileComesBackFromTheNewestSoundBackupWithOneMessage) {
    const std::string common = read_data("常用.ini");
    start_and_back_up();
    const std::string settings = read_data("data.s"); // as the start left it
    // A later backup already holds the damage of the settings file: the one before it is sound.
    write_data("data.s", "");
    fake.clock.time = at(2026, 12, 15, 9, 0, 0);
    start_and_back_up();
    write_data("data.s", "");
    write_data("常用.ini", std::string(common.size(), '\0'));
    // Messages from earlier starts are cleared, so only the third start's messages are counted.
    fake.dialogs.shown.clear();
    fake.clock.time = at(2026, 12, 16, 10, 0, 0);
    start();

    // Both files come back as the first backup held them; the zero-filled one is kept beside it
    // under its name, a suffix and the start's time.
    EXPECT_EQ(read_data("常用.ini"), common);
    EXPECT_EQ(read_data("data.s"), settings);
    EXPECT_EQ(item_names(), Names{"记事本"}) << "the category opened on the restored file";
    EXPECT_EQ(tab_names(), (Names{"常用", "工具"})) << "the damaged copy is no category";
    EXPECT_EQ(read_data("常用.ini.损坏-20261216-100000"), std::string(common.size(), '\0'));
    // A single message names both restored files, each with the time of the backup it came from.
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find("常用.ini（来自 2026-12-14 21:30 的备份）"), std::string::npos)
        << messages()[0];
    EXPECT_NE(messages()[0].find("data.s（来自 2026-12-14 21:30 的备份）"), std::string::npos)
        << messages()[0];
}

TEST_F(BackupTest, ADamagedFileWithoutASoundCopyOrThatCannotBeReadIsLeftAlone) {
    // No backup exists yet, so the zero-filled file has no sound copy and stays as it is.
    write_data("常用.ini", std::string(100, '\0'));
    RefusingFiles files{fake.files};
    // This category file cannot be read, so it is left out of the backup.
    files.unreadable = data_path("工具.ini");
    start_and_back_up(&files);
    EXPECT_EQ(read_data("常用.ini"), std::string(100, '\0'));
    EXPECT_TRUE(messages().empty());
    ASSERT_EQ(backups().size(), 1u);
    Names held;
    for (const ZipEntry& e : backup(backups()[0]).entries)
        held.push_back(e.name);
    EXPECT_EQ(sorted(held), (Names{"data.s", "timedata.s"})) << "neither the damaged nor the unread file";
}

} // namespace
