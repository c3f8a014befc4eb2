/*
 * Drives the reminder window through LauncherFixture's fakes. start_at sets the fake clock, writes
 * timedata.s and starts the launcher with its settings. open runs the open-reminders command and
 * returns the form the probe exposes. The helpers read and set controls by name, and pass advances
 * the fake clock so the scheduler runs. The tests cover layout, adding, modifying and deleting
 * records, how the file follows, the list's order by next due time with past rows dimmed, the
 * sound setting and failed reads and writes.
 */
#include "reminders/reminder_window.h"

#include <algorithm>
#include <optional>

#include "core/datetime.h"
#include "launcher/menus.h"
#include "reminders/sounds.h"
#include "support/launcher_fixture.h"
#include "support/reminder_clock.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

namespace ui = reminder_window;
using Texts = std::vector<std::string>;
using Rows = std::vector<std::vector<std::string>>;

struct ReminderWindowTest : LauncherFixture {
    // timedata.s is written only for a non-empty text, so "" starts with no file at all. files,
    // when given, is passed on to the launcher's start, as the refusing-files tests do.
    void start_at(const LocalTime& now, const std::string& file, const std::string& settings = "",
                  Files* files = nullptr) {
        fake.clock.time = now;
        if (!file.empty()) write_data("timedata.s", file);
        LauncherFixture::start(settings, files);
    }
    Form& open() {
        app->run_command(Command::open_reminders);
        return probe().reminders.window;
    }
    Form& window() { return probe().reminders.window; }
    // A name the window lacks is reported with that name.
    FormControl& control(const char* name) {
        FormControl* c = window().find(name);
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
    // Only the text is set; unlike tick, no change is sent to the window.
    void type(const char* box, const std::string& text) { control(box).text = text; }
    // After setting the check it calls change, so the window reacts as to a click; for instance, a
    // ticked every-unit box disables its number box.
    void tick(const char* box, bool on = true) {
        control(box).checked = on;
        window().change(box);
    }
    // The five number boxes in time_fields order, year first and minute last.
    Texts boxes() {
        Texts texts;
        for (const ui::TimeField& f : ui::time_fields)
            texts.push_back(control(f.box).text);
        return texts;
    }
    Rows rows() { return control(ui::list).cells; }
    // The messages of the rows, top to bottom.
    Texts listed() {
        Texts texts;
        // Column 2 of a row holds the message.
        for (const std::vector<std::string>& row : rows())
            texts.push_back(row.at(2));
        return texts;
    }
    std::vector<bool> dimmed() { return control(ui::list).dimmed; }
    // The message of the selected row; "" for none.
    std::string selected() {
        const FormControl& list = control(ui::list);
        // A selection of -1, or one past the last row, reads as none.
        if (list.selection < 0 || list.selection >= static_cast<int>(list.cells.size())) return "";
        return list.cells[static_cast<size_t>(list.selection)].at(2);
    }
    // Selects the row showing this message.
    void select(const std::string& message) {
        const Texts texts = listed();
        const auto it = std::find(texts.begin(), texts.end(), message);
        ASSERT_NE(it, texts.end()) << message;
        // The selection is set directly. Its index is the message's place in the current list
        // order, which differs from its place in the file.
        control(ui::list).selection = static_cast<int>(it - texts.begin());
    }
    // Activating a row loads its record into the boxes. Returns what the window's activate
    // returns, false when it refuses.
    bool activate(const std::string& message) {
        const Texts texts = listed();
        const auto it = std::find(texts.begin(), texts.end(), message);
        EXPECT_NE(it, texts.end()) << message;
        return window().activate(ui::list, static_cast<int>(it - texts.begin()));
    }
    // Seconds go by on the fake clock through pass_seconds, so any timer due in that span runs.
    void pass(int seconds) { pass_seconds(fake, seconds); }
};

// A one-off at 9:00 on 20 May 2024 and a weekend breakfast at 8:30, used by tests that start on
// that Monday morning.
const std::string two_records = "2024年5月20日9时0分#$##$#开会#$##*#"
                                "每年每月每日8时30分#$#7 1 #$#早饭#$##*#";

TEST_F(ReminderWindowTest, OpensBesideTheLauncherWithTheControlsAtTheirPlacesAndTheRecordsListed) {
    start_at(at(2024, 5, 20, 8, 30, 10), two_records, "提醒音=4\r\n");
    Form& form = open();

    ASSERT_TRUE(fake.forms.is_open(form));
    EXPECT_EQ(form.title, "计划任务-添加提醒");
    EXPECT_EQ(form.width, 527);
    EXPECT_EQ(form.height, 481);
    struct Place {
        const char* name;
        Rect rect;
        const char* text;
    } places[] = {
        {"超级列表框1", {8, 8, 392, 192}, ""},        {"按钮2", {408, 8, 96, 24}, "删除提醒"},
        {"按钮3", {408, 40, 96, 24}, "删除过期提醒"}, {"单选框1", {416, 80, 96, 16}, "提醒铃声1"},
        {"单选框7", {416, 176, 96, 16}, "提醒铃声7"}, {"分组框1", {8, 208, 392, 64}, "时间"},
        {"编辑框1", {16, 224, 48, 20}, "2024"},       {"编辑框2", {112, 224, 24, 20}, "5"},
        {"编辑框5", {320, 224, 24, 20}, "30"},        {"选择框1", {16, 248, 44, 16}, "每年"},
        {"选择框5", {320, 248, 44, 16}, "每分"},      {"按钮1", {408, 216, 104, 26}, "添加提醒"},
        {"按钮8", {408, 246, 104, 26}, "修改提醒"},   {"选择框6", {8, 280, 56, 16}, "星期一"},
        {"选择框12", {344, 280, 56, 16}, "星期日"},   {"选择框13", {400, 280, 56, 16}, "工作日"},
        {"选择框14", {456, 280, 56, 16}, "休息日"},   {"编辑框6", {8, 320, 504, 96}, ""},
        {"按钮4", {8, 422, 96, 24}, "5分钟后提醒"},   {"按钮6", {216, 422, 96, 24}, "30分钟后提醒"},
        {"编辑框7", {368, 423, 72, 24}, "20"},        {"按钮7", {444, 422, 72, 24}, "延迟提醒"},
    };
    for (const Place& p : places) {
        EXPECT_EQ(control(p.name).rect, p.rect) << p.name;
        EXPECT_EQ(control(p.name).text, p.text) << p.name;
    }
    EXPECT_EQ(control(ui::list).columns,
              (std::vector<FormColumn>{{"计划时间", 160, true}, {"计划特征", 75}, {"计划提醒内容", 150}}));
    EXPECT_EQ(rows(), (Rows{{"2024年5月20日9时0分", "", "开会"}, {"每年每月每日8时30分", "7 1 ", "早饭"}}));
    // Neither row is dimmed, since both are due again: 9:00 later today and Saturday's 8:30.
    EXPECT_EQ(dimmed(), (std::vector<bool>{false, false}));
    EXPECT_FALSE(control(ui::modify).enabled) << "nothing loaded yet";
    EXPECT_EQ(control(ui::list).selection, -1);
    // The number boxes start at the current moment, 8:30 on 20 May 2024.
    EXPECT_EQ(boxes(), (Texts{"2024", "5", "20", "8", "30"}));
    EXPECT_TRUE(control("单选框4").checked);
    EXPECT_FALSE(control("单选框1").checked);
    EXPECT_EQ(form.focus, ui::countdown);

    app->run_command(Command::open_reminders);
    EXPECT_EQ(fake.forms.shown.size(), 1u) << "a second command brings the open window to the front";
    EXPECT_EQ(fake.forms.brought_to_front, 1);
    EXPECT_TRUE(probe().reminders.timer.running()) << "the launcher goes on while it is open";
}

// A missing or non-positive stored sound falls back to button 1; a value above
// reminder_sound_count ticks none.
TEST_F(ReminderWindowTest, TheStoredSoundTicksItsButton) {
    struct Case {
        const char* stored;
        int ticked; // 0: none
    } cases[] = {
        {"", 1}, {"提醒音=-3\r\n", 1}, {"提醒音=1\r\n", 1}, {"提醒音=7\r\n", 7}, {"提醒音=8\r\n", 0}};
    for (const Case& c : cases) {
        start_at(at(2024, 5, 20, 8, 30), "", c.stored);
        open();
        for (int n = 1; n <= reminder_sound_count; ++n)
            EXPECT_EQ(control(ui::sound_buttons[n - 1]).checked, n == c.ticked)
                << c.stored << " button " << n;
        // Each case closes the window, so the next start_at opens it fresh.
        fake.forms.close(window());
    }
}

// At 7:00 the year, month and day every-boxes are ticked, so the pattern keeps those repeat words
// while hour and minute come from the typed 8 and 30.
TEST_F(ReminderWindowTest, AddingStoresThePatternTheWeekdaysAndTheMessage) {
    start_at(at(2024, 5, 20, 7, 0), "");
    open();
    for (const char* every : {"选择框1", "选择框2", "选择框3"})
        tick(every);
    EXPECT_FALSE(control("编辑框1").enabled) << "a ticked every-unit box disables its number";
    tick("选择框3", false);
    EXPECT_TRUE(control("编辑框3").enabled);
    tick("选择框3");
    type("编辑框4", "8");
    type("编辑框5", "30");
    // The workdays box is set without change being called, yet add stores weekdays 2 to 6 and
    // leaves the first five weekday boxes ticked, the Saturday box not.
    control(ui::workdays).checked = true;
    type(ui::message, "站会");
    window().click(ui::add);

    EXPECT_EQ(read_data("timedata.s"), "每年每月每日8时30分#$#2 3 4 5 6 #$#站会#$##*#");
    EXPECT_EQ(rows(), (Rows{{"每年每月每日8时30分", "2 3 4 5 6 ", "站会"}}));
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(control(ui::weekday_boxes[i].box).checked) << "the workdays stay ticked";
    EXPECT_FALSE(control("选择框11").checked);

    // With all single weekday boxes cleared and only the rest-days box set, the second record
    // stores "7 1 ".
    control(ui::rest_days).checked = true;
    control(ui::workdays).checked = false;
    for (int i = 0; i < 5; ++i)
        control(ui::weekday_boxes[i].box).checked = false;
    type(ui::message, "周末");
    window().click(ui::add);
    EXPECT_EQ(rows().back(), (Texts{"每年每月每日8时30分", "7 1 ", "周末"}));

    // 90 minutes take 7:00 to 8:30 on this Monday; only the workday record fires, not the weekend
    // one.
    pass(60 * 90); // to 8:30 of this Monday
    EXPECT_EQ(fake.window.balloons.size(), 1u);
    EXPECT_EQ(fake.window.balloons.at(0).second, "站会");
}

TEST_F(ReminderWindowTest, RecordsThatCannotBeStoredAreRefusedWithAMessage) {
    start_at(at(2024, 5, 20, 7, 0), "");
    open();
    struct Case {
        const char* message;
        const char* says;
    } cases[] = {
        {"", "提醒内容为空！"},
        {"a#*#b", ui::unstorable},
        {"a#$#b", ui::unstorable},
        {"ends in #$", ui::unstorable},
    };
    // Each refusal shows one dialog, adds no row and writes no file.
    for (const Case& c : cases) {
        fake.dialogs.shown.clear();
        type(ui::message, c.message);
        window().click(ui::add);
        EXPECT_EQ(messages(), Texts{c.says}) << c.message;
        EXPECT_TRUE(rows().empty()) << c.message;
        EXPECT_FALSE(data_exists("timedata.s")) << c.message;
    }
    // A # that forms no separator is accepted.
    type(ui::message, "#井号# 可以");
    window().click(ui::add);
    EXPECT_EQ(rows().size(), 1u) << "a lone # is fine";
}

// At 23:45:20 on New Year's Eve, 30 minutes ahead crosses into 2025. The typed message is not
// used; the record takes the fixed temporary text.
TEST_F(ReminderWindowTest, MinutesFromNowMakeTemporaryReminders) {
    start_at(at(2024, 12, 31, 23, 45, 20), "");
    open();
    type(ui::message, "not used");
    window().click(ui::in_30_minutes);
    EXPECT_EQ(rows(), (Rows{{"2025年1月1日0时15分", "", "临时提醒！"}}));
    EXPECT_EQ(boxes(), (Texts{"2025", "1", "1", "0", "15"}));

    auto newest = [this] { return probe().reminders.records.back().pattern; };
    auto selected_time = [this] {
        const FormControl& list = control(ui::list);
        return list.selection < 0 ? std::string() : list.cells.at(static_cast<size_t>(list.selection)).at(0);
    };
    // A countdown of 7 gives 23:52. The list is sorted by next due time, so its row goes above
    // 0:15 and is selected.
    type(ui::countdown, "7");
    window().press_enter(ui::countdown);
    EXPECT_EQ(newest(), "2024年12月31日23时52分") << "Enter in the countdown box";
    EXPECT_EQ(selected_time(), newest()) << "the new record's row is selected";
    EXPECT_EQ(rows().at(0).at(0), newest()) << "the soonest first";
    // A countdown that is no number counts as 0, giving the running minute 23:45. That minute is
    // already examined and never due, so its row is dimmed and placed after the two to come.
    type(ui::countdown, "abc");
    window().click(ui::delayed);
    EXPECT_EQ(newest(), "2024年12月31日23时45分") << "no number: the running minute";
    EXPECT_EQ(selected_time(), newest());
    EXPECT_EQ(rows().at(2).at(0), newest()) << "never due: after the two to come";
    EXPECT_EQ(dimmed(), (std::vector<bool>{false, false, true}));
    // A negative countdown goes back: -90 minutes from 23:45 gives 22:15, listed after 23:45
    // because past rows go latest first.
    type(ui::countdown, "-90");
    window().click(ui::delayed);
    EXPECT_EQ(newest(), "2024年12月31日22时15分");
    EXPECT_EQ(rows().back().at(0), newest()) << "the past ones latest first";
    window().click(ui::in_5_minutes);
    // After four adds the file holds exactly the records in memory, in the order they were added;
    // the last one is 23:50.
    EXPECT_EQ(read_data("timedata.s"), reminder_file_text(probe().reminders.records));

    // Five minutes reach 23:50:20, firing only the 23:50 record. 25 more minutes pass 23:52 and
    // 0:15.
    pass(60 * 5);
    EXPECT_EQ(fake.window.balloons.size(), 1u) << "the 23:50 one; the running minute's never fires";
    pass(60 * 25);
    EXPECT_EQ(fake.window.balloons.size(), 3u) << "23:52 and 0:15";
}

// Now is 8:30:40. remove_expired takes the 8:29 one-off and the record with no time. It keeps the
// 8:30 one-off of the running minute and the pattern bound to 2023, although both are dimmed.
TEST_F(ReminderWindowTest, DeletingTheSelectedRowAndTheExpiredOnes) {
    start_at(at(2024, 5, 20, 8, 30, 40), "2024年5月20日8时30分#$##$#just now#$##*#"
                                         "#$##$#no time#$##*#"
                                         "2024年5月20日8时29分#$##$#a minute ago#$##*#"
                                         "2023年每月1日8时0分#$##$#monthly#$##*#"
                                         "2025年1月1日0时0分#$##$#to come#$##*#");
    open();
    EXPECT_EQ(listed(), (Texts{"to come", "just now", "a minute ago", "monthly", "no time"}));
    EXPECT_EQ(dimmed(), (std::vector<bool>{false, true, true, true, true}))
        << "a repeating pattern bound to a year gone by is never due again either";
    window().click(ui::remove);
    EXPECT_EQ(rows().size(), 5u) << "nothing selected, nothing deleted";

    window().click(ui::remove_expired);
    EXPECT_EQ(probe().reminders.records.size(), 3u);
    EXPECT_EQ(read_data("timedata.s"), "2024年5月20日8时30分#$##$#just now#$##*#"
                                       "2023年每月1日8时0分#$##$#monthly#$##*#"
                                       "2025年1月1日0时0分#$##$#to come#$##*#")
        << "less than a whole minute ago is kept; the file keeps its order";
    EXPECT_EQ(listed(), (Texts{"to come", "just now", "monthly"}));
    // At 8:31:00 the 8:30 one-off's minute has wholly passed, so this time it is removed.
    pass(20); // 8:31:00
    window().click(ui::remove_expired);
    EXPECT_EQ(listed(), (Texts{"to come", "monthly"}));

    select("monthly"); // the second row, the first record
    window().click(ui::remove);
    EXPECT_EQ(read_data("timedata.s"), "2025年1月1日0时0分#$##$#to come#$##*#");
    EXPECT_EQ(rows().size(), 1u);
    // Deleting clears the selection, and the timer goes on at its 950 ms interval.
    EXPECT_EQ(control(ui::list).selection, -1);
    EXPECT_TRUE(probe().reminders.timer.running());
    EXPECT_EQ(probe().reminders.timer.interval(), 950);
}

TEST_F(ReminderWindowTest, ActivatingARowLoadsItIntoTheBoxes) {
    start_at(at(2024, 5, 20, 10, 5), two_records);
    open();
    // The minute every-box and the Monday box are set beforehand to show what activation
    // overwrites. The every-boxes follow the record, the Saturday and Sunday boxes are set for "7
    // 1 ", and Monday keeps its state.
    tick("选择框5");
    control("选择框6").checked = true;
    EXPECT_EQ(listed(), (Texts{"早饭", "开会"})) << "9:00 has gone by today; breakfast comes on Saturday";
    ASSERT_TRUE(window().activate(ui::list, 0));

    EXPECT_EQ(boxes(), (Texts{"2024", "5", "20", "8", "30"}));
    const bool every[5] = {true, true, true, false, false};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(control(ui::time_fields[i].every).checked, every[i]) << i;
        EXPECT_EQ(control(ui::time_fields[i].box).enabled, !every[i]) << i;
    }
    EXPECT_TRUE(control("选择框11").checked);
    EXPECT_TRUE(control("选择框12").checked);
    EXPECT_TRUE(control("选择框6").checked) << "weekdays not named keep their state";
    EXPECT_EQ(control(ui::message).text, "早饭");
    EXPECT_EQ(probe().reminders.records.size(), 2u) << "nothing is stored";

    fake.forms.close(window());
    // A record whose pattern has no readable time loads the boxes' fallback, year 100, 1 January,
    // 0:00.
    probe().reminders.records = {{"no time at all", "", "x"}};
    open();
    window().activate(ui::list, 0);
    EXPECT_EQ(boxes(), (Texts{"100", "1", "1", "0", "0"}));
}

TEST_F(ReminderWindowTest, TheSoundChosenPlaysAndIsStoredWhenTheWindowCloses) {
    start_at(at(2024, 5, 20, 8, 0), "");
    open();
    // Choosing a button plays its wave and sets the sound in memory only.
    window().choose("单选框4");
    EXPECT_FALSE(control("单选框1").checked);
    ASSERT_EQ(fake.sound.played.size(), 1u);
    EXPECT_EQ(fake.sound.played[0], std::string(reminder_sound_wave(4)));
    EXPECT_EQ(probe().reminders.sound, 4);
    EXPECT_EQ(setting(settings_keys::reminder_sound), "") << "stored only when the window closes";

    app->on_destroying(); // the launcher's window goes, and the reminder window with it
    EXPECT_FALSE(fake.forms.is_open(window()));
    EXPECT_EQ(setting(settings_keys::reminder_sound), "4");
    // Starting again reads the stored 4 back.
    start_at(at(2024, 5, 20, 8, 0), "");
    EXPECT_EQ(probe().reminders.sound, 4);

    // A stored 9 ticks no button, and closing then leaves the setting as it was.
    start_at(at(2024, 5, 20, 8, 0), "", "提醒音=9\r\n");
    open();
    fake.forms.close(window());
    EXPECT_EQ(setting(settings_keys::reminder_sound), "9") << "none ticked: nothing written";
}

TEST_F(ReminderWindowTest, AFailedSaveIsToldAndTheRecordsStayInMemory) {
    // RefusingFiles wraps the fake files, so writes can be made to fail partway through the test.
    RefusingFiles files{fake.files};
    start_at(at(2024, 5, 20, 8, 0), two_records, "", &files);
    open();
    files.refuse_writes = true;
    type(ui::message, "新的");
    window().click(ui::add);
    EXPECT_EQ(messages(), Texts{ui::save_failed});
    // The new record stays in memory and in the list although the save failed.
    EXPECT_EQ(rows().size(), 3u);
    EXPECT_EQ(read_data("timedata.s"), two_records) << "the file is left whole";

    control(ui::list).selection = 0;
    // The delete's save fails too and is told again. The delete works on the records in memory, so
    // the unsaved new record remains.
    window().click(ui::remove);
    EXPECT_EQ(messages().size(), 2u);
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(rows().back().at(2), "新的") << "not read back from the old file";
    EXPECT_TRUE(probe().reminders.timer.running());

    files.refuse_writes = false;
    // The next save that succeeds writes all three records.
    window().click(ui::in_5_minutes);
    EXPECT_EQ(parse_reminder_file(read_data("timedata.s")).size(), 3u) << "everything is written at last";
    app.reset(); // while its files are there
}

// Records in an order of the file quite unlike the order they are due in, on a Monday at 8:30:40.
const std::string mixed_records = "2024年5月20日8时0分#$##$#早上过了#$##*#"     // 0: past
                                  "每年每月每日每时45分#$##$#每小时#$##*#"      // 1: 8:45
                                  "每年每月每日8时30分#$#7 1 #$#周末早饭#$##*#" // 2: Saturday
                                  "2024年5月20日8时31分#$##$#下一分钟#$##*#"    // 3: 8:31
                                  "#$##$#没有时间#$##*#"                        // 4: none
                                  "每年每月1日9时0分#$##$#每月一号#$##*#"       // 5: 1 June
                                  "2023年5月20日9时0分#$##$#去年#$##*#";        // 6: past

// Rows run 8:31, 8:45, Saturday 8:30 and 1 June 9:00. Then come the past ones latest first, 8:00
// today and then 2023, and last the record with no time. The file itself is never reordered.
TEST_F(ReminderWindowTest, TheListIsInTheOrderOfTheNextDueTimeThePastOnesGreyedAfter) {
    start_at(at(2024, 5, 20, 8, 30, 40), mixed_records);
    open();
    EXPECT_EQ(listed(),
              (Texts{"下一分钟", "每小时", "周末早饭", "每月一号", "早上过了", "去年", "没有时间"}));
    EXPECT_EQ(dimmed(), (std::vector<bool>{false, false, false, false, true, true, true}));
    EXPECT_EQ(rows().at(3), (Texts{"每年每月1日9时0分", "", "每月一号"}))
        << "the rows show the records whole";
    EXPECT_EQ(read_data("timedata.s"), mixed_records) << "the file keeps its order";
}

TEST_F(ReminderWindowTest, RecordsAlikeKeepTheirOrderInTheFile) {
    const std::vector<ReminderRecord> records = {{"2024年5月20日9时0分", "", "b"},
                                                 {"2024年5月20日9时0分", "", "a"},
                                                 {"x", "", "d"},
                                                 {"2020年1月1日0时0分", "", "c"},
                                                 {"y", "", "e"},
                                                 {"每年每月每日9时0分", "", "f"}};
    const std::vector<reminder_window::ListRow> rows =
        reminder_window::list_rows(records, at(2024, 5, 20, 8, 0));
    std::vector<std::size_t> order;
    std::vector<bool> due;
    for (const reminder_window::ListRow& row : rows) {
        order.push_back(row.record);
        due.push_back(row.due_again);
    }
    // All three records due at 9:00 today keep file order 0, 1, 5. The past 2020 record follows,
    // and then the two with no time, again in file order.
    EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 5, 3, 2, 4}));
    EXPECT_EQ(due, (std::vector<bool>{true, true, true, false, false, false}));
    EXPECT_TRUE(reminder_window::list_rows({}, at(2024, 5, 20, 8, 0)).empty());
}

TEST_F(ReminderWindowTest, EachRowDeletesTheRecordItShows) {
    // Every row in turn, each time from the same file: the record the row shows goes, and
    // only it, the others staying in the file in their order.
    const std::vector<ReminderRecord> records = parse_reminder_file(mixed_records);
    // The messages in mixed_records are distinct, so filtering them by message drops exactly the
    // deleted record.
    for (int row = 0; row < static_cast<int>(records.size()); ++row) {
        start_at(at(2024, 5, 20, 8, 30, 40), mixed_records);
        open();
        // The row index differs from the record's file index, which is what makes each case a test
        // of the mapping.
        const std::string message = listed().at(static_cast<size_t>(row));
        control(ui::list).selection = row;
        window().click(ui::remove);
        std::vector<ReminderRecord> expected;
        for (const ReminderRecord& r : records)
            if (r.message != message) expected.push_back(r);
        EXPECT_EQ(read_data("timedata.s"), reminder_file_text(expected)) << "row " << row << ": " << message;
        EXPECT_EQ(rows().size(), records.size() - 1);
        Texts left = listed();
        EXPECT_EQ(std::find(left.begin(), left.end(), message), left.end()) << message;
        fake.forms.close(window());
    }
}

TEST_F(ReminderWindowTest, EachRowLoadsTheRecordItShows) {
    start_at(at(2024, 5, 20, 8, 30, 40), mixed_records);
    open();
    const std::vector<ReminderRecord> records = parse_reminder_file(mixed_records);
    for (std::size_t i = 0; i < records.size(); ++i) {
        ASSERT_TRUE(activate(records[i].message));
        EXPECT_EQ(control(ui::message).text, records[i].message);
        // loaded holds the record's index in the file, not its row in the list.
        EXPECT_EQ(probe().reminders.loaded, std::optional<std::size_t>(i)) << records[i].message;
    }
}

TEST_F(ReminderWindowTest, ModifyReplacesTheLoadedRecordInItsPlaceAndAddMakesASecondOne) {
    start_at(at(2024, 5, 20, 8, 30, 40), mixed_records);
    open();
    // click returns false on a disabled button, and the file stays untouched.
    EXPECT_FALSE(window().click(ui::modify)) << "disabled while nothing is loaded";
    EXPECT_EQ(read_data("timedata.s"), mixed_records);

    ASSERT_TRUE(activate("周末早饭")); // record 2, row 3
    EXPECT_TRUE(control(ui::modify).enabled);
    EXPECT_EQ(boxes(), (Texts{"2024", "5", "20", "8", "30"}));
    // Weekdays are written in box order from Monday to Sunday, so Monday plus the loaded "7 1 "
    // gives "2 7 1 ".
    tick("选择框5"); // every minute
    type("编辑框4", "7");
    control("选择框6").checked = true; // and Mondays
    type(ui::message, "每分钟");
    ASSERT_TRUE(window().click(ui::modify));

    std::vector<ReminderRecord> expected = parse_reminder_file(mixed_records);
    expected[2] = {"每年每月每日7时每分", "2 7 1 ", "每分钟"};
    EXPECT_EQ(read_data("timedata.s"), reminder_file_text(expected)) << "in its place, nothing else touched";
    EXPECT_EQ(probe().reminders.records, expected);
    EXPECT_EQ(messages(), Texts{});
    EXPECT_EQ(listed(), (Texts{"下一分钟", "每小时", "每分钟", "每月一号", "早上过了", "去年", "没有时间"}))
        << "7:00 on Saturday";
    EXPECT_EQ(selected(), "每分钟") << "its row stays selected where it went";
    EXPECT_TRUE(control(ui::modify).enabled) << "it stays loaded for another change";

    type(ui::message, "又一条");
    // Add after a modify appends a new record built from the same boxes and selects it, while
    // record 2 stays the loaded one.
    window().click(ui::add);
    expected.push_back({"每年每月每日7时每分", "2 7 1 ", "又一条"});
    EXPECT_EQ(read_data("timedata.s"), reminder_file_text(expected)) << "\"添加提醒\" adds a second one";
    EXPECT_EQ(selected(), "又一条");

    type(ui::message, "再改");
    window().click(ui::modify);
    expected[2].message = "再改";
    EXPECT_EQ(read_data("timedata.s"), reminder_file_text(expected)) << "the loaded one is changed again";

    // The scheduler still fires the 8:31 one-off; the changed record names the 7 o'clock hour, so
    // it does not fire.
    pass(20); // 8:31:00, announced by the scheduler as ever
    EXPECT_EQ(fake.window.balloons.size(), 1u);
    EXPECT_EQ(fake.window.balloons.at(0).second, "下一分钟");
}

TEST_F(ReminderWindowTest, ModifyTellsWhatAddTellsAndThenChangesNothing) {
    start_at(at(2024, 5, 20, 8, 30, 40), mixed_records);
    open();
    activate("每小时");
    struct Case {
        const char* message;
        const char* says;
    } cases[] = {
        {"", "提醒内容为空！"},
        {"a#*#b", ui::unstorable},
        {"ends in #$", ui::unstorable},
    };
    for (const Case& c : cases) {
        // Both buttons give the same refusal, and neither memory nor the file changes.
        for (const char* button : {ui::add, ui::modify}) {
            fake.dialogs.shown.clear();
            type(ui::message, c.message);
            window().click(button);
            EXPECT_EQ(messages(), Texts{c.says}) << c.message << " " << button;
            EXPECT_EQ(read_data("timedata.s"), mixed_records) << c.message << " " << button;
            EXPECT_EQ(probe().reminders.records, parse_reminder_file(mixed_records));
        }
    }
}

// loaded is a file index, so it shifts down as records before it are deleted: 5 becomes 4 when
// record 0 goes, then 3 after remove_expired.
TEST_F(ReminderWindowTest, ModifyIsDisabledOnceTheLoadedRecordIsDeletedAndFollowsItWhenOthersAre) {
    start_at(at(2024, 5, 20, 8, 30, 40), mixed_records);
    open();
    activate("每月一号"); // record 5
    select("早上过了");   // record 0, before it in the file
    window().click(ui::remove);
    EXPECT_TRUE(control(ui::modify).enabled);
    EXPECT_EQ(probe().reminders.loaded, std::optional<std::size_t>(4));
    window().click(ui::remove_expired); // 没有时间 and 去年, one before it and one after
    EXPECT_EQ(probe().reminders.loaded, std::optional<std::size_t>(3));
    type(ui::message, "改过的一号");
    window().click(ui::modify);
    EXPECT_EQ(read_data("timedata.s"), "每年每月每日每时45分#$##$#每小时#$##*#"
                                       "每年每月每日8时30分#$#7 1 #$#周末早饭#$##*#"
                                       "2024年5月20日8时31分#$##$#下一分钟#$##*#"
                                       "每年每月1日9时0分#$##$#改过的一号#$##*#");

    select("改过的一号");
    window().click(ui::remove);
    EXPECT_FALSE(control(ui::modify).enabled) << "the loaded record is gone";
    EXPECT_EQ(probe().reminders.loaded, std::nullopt);
    const std::string file = read_data("timedata.s");
    EXPECT_FALSE(window().click(ui::modify));
    EXPECT_EQ(read_data("timedata.s"), file);

    activate("每小时");
    EXPECT_TRUE(control(ui::modify).enabled);
    fake.forms.close(window());
    // Reopening the window starts with nothing loaded.
    open();
    EXPECT_FALSE(control(ui::modify).enabled) << "a window opened again has nothing loaded";
}

TEST_F(ReminderWindowTest, AFailedSaveOfAChangeIsToldAndTheChangeKeptInMemory) {
    RefusingFiles files{fake.files};
    start_at(at(2024, 5, 20, 8, 0), two_records, "", &files);
    open();
    activate("开会");
    files.refuse_writes = true;
    type(ui::message, "改期");
    window().click(ui::modify);
    EXPECT_EQ(messages(), Texts{ui::save_failed});
    EXPECT_EQ(read_data("timedata.s"), two_records);
    // The change is kept in memory after the failed write, so the next modify, with writes allowed
    // again, stores it.
    EXPECT_EQ(probe().reminders.records.at(0).message, "改期");
    files.refuse_writes = false;
    window().click(ui::modify);
    EXPECT_EQ(parse_reminder_file(read_data("timedata.s")).at(0).message, "改期");
    app.reset(); // while its files are there
}

TEST_F(ReminderWindowTest, TheListFollowsTheTimeWhileTheWindowIsOpen) {
    start_at(at(2024, 5, 20, 8, 30, 40), mixed_records);
    open();
    select("下一分钟");
    // The open window refreshes as minutes pass. The fired 8:31 one-off moves among the dimmed
    // rows, and the selection follows its record rather than its row index.
    pass(20); // 8:31: announced, and never due again
    EXPECT_GE(fake.forms.updates, 1);
    EXPECT_EQ(listed(),
              (Texts{"每小时", "周末早饭", "每月一号", "下一分钟", "早上过了", "去年", "没有时间"}));
    EXPECT_EQ(dimmed(), (std::vector<bool>{false, false, false, true, true, true, true}));
    EXPECT_EQ(selected(), "下一分钟") << "the selection stays with its record";
    EXPECT_EQ(read_data("timedata.s"), mixed_records);

    fake.forms.close(window());
    // Once the window is closed, further minutes cause no form updates.
    const int updates = fake.forms.updates;
    pass(60);
    EXPECT_EQ(fake.forms.updates, updates) << "a closed window is left alone";
}

TEST_F(ReminderWindowTest, AFileThatCouldNotBeReadIsNeverWrittenOverUntilItIsRead) {
    RefusingFiles files{fake.files};
    files.unreadable = data_path("timedata.s");
    // When timedata.s cannot be read, the launcher starts with no records. Adds and save_reminders
    // are then refused, so the unread file is never overwritten.
    start_at(at(2024, 5, 20, 8, 0), two_records, "", &files);
    ASSERT_TRUE(probe().reminders.records.empty());
    open();
    ASSERT_EQ(fake.dialogs.shown.size(), 1u) << "the window says why its list is empty";
    EXPECT_EQ(fake.dialogs.shown[0].text, ui::file_unread);

    window().click(ui::in_5_minutes);
    type(ui::message, "新");
    window().click(ui::add);
    // Three dialogs: the unread notice and one each for the refused five-minute reminder and the
    // refused add.
    EXPECT_EQ(fake.dialogs.shown.size(), 3u);
    EXPECT_TRUE(listed().empty()) << "nothing is added while the file's records are unknown";
    EXPECT_FALSE(save_reminders(probe().reminder_context));
    EXPECT_EQ(read_data("timedata.s"), two_records);

    files.unreadable.clear(); // the other program let it go
    // Once the file is readable, the add reads its two records first and appends the new one after
    // them.
    window().click(ui::add);
    EXPECT_EQ(listed().size(), 3u) << "the file's records, then the new one";
    // rfind at position 0 checks that the file still starts with the old records.
    EXPECT_EQ(read_data("timedata.s").rfind(two_records, 0), 0u);
    app.reset(); // the window stores its sound as it closes, through these files
}

} // namespace
