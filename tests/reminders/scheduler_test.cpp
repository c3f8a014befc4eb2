/*
 * Tests the reminder scheduler: loading records from "timedata.s", checking them on a 950 ms
 * timer, announcing due records as balloons with a sound, catching up on minutes missed during
 * sleep, and saving records back. Each test starts the launcher at a fixed local time with a given
 * file. It then moves time with pass(), or sets the clock, the uptime and the timers apart, so
 * that a change of the clock can be told from sleep. In the file, each field of a record is
 * followed by "#$#" and each record ends with "#*#".
 */
#include "reminders/scheduler.h"

#include "core/datetime.h"
#include "reminders/sounds.h"
#include "support/launcher_fixture.h"
#include "support/reminder_clock.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

using Texts = std::vector<std::string>;

// A launcher started at `start` with these records in "timedata.s"; time moves with
// pass(), which advances the clock, the uptime and the timers together.
struct SchedulerTest : LauncherFixture {
    // The clock is set before the file is written and the launcher started, because the minute the
    // launcher starts in counts as already examined.
    void start_at(const LocalTime& start, const std::string& file) {
        fake.clock.time = start;
        write_data("timedata.s", file);
        LauncherFixture::start();
    }
    void pass(int seconds) { pass_seconds(fake, seconds); }
    // Collects the balloon texts in the order shown and checks that every balloon carries the
    // reminder title.
    Texts balloons() const {
        Texts texts;
        for (const auto& [title, text] : fake.window.balloons) {
            EXPECT_EQ(title, "Korvane 计划提醒");
            texts.push_back(text);
        }
        return texts;
    }
};

TEST_F(SchedulerTest, DueRecordsAreAnnouncedInOrderOncePerMinuteAndNotInTheMinuteOfTheStart) {
    // The first record falls in the start minute and is never shown. The fourth differs from the
    // second only in its middle field "1 " and is not announced on this date, which is a Monday.
    const std::string file = "每年每月每日8时30分#$##$#started#$##*#"
                             "每年每月每日8时31分#$#2 #$#first#$##*#"
                             "每年每月每日每时31分#$##$#second#$##*#"
                             "每年每月每日8时31分#$#1 #$#not on Mondays#$##*#";
    // Four records loaded from the four "#*#"-ended entries.
    start_at(at(2024, 5, 20, 8, 30, 10), file);
    ASSERT_EQ(probe().reminders.records.size(), 4u);
    EXPECT_TRUE(probe().reminders.timer.running());
    EXPECT_EQ(probe().reminders.timer.interval(), 950);
    pass(45); // to 8:30:55
    EXPECT_TRUE(balloons().empty()) << "the minute of the start counts as examined";
    pass(10); // to 8:31:05
    // Both records due at 8:31 show in file order.
    EXPECT_EQ(balloons(), (Texts{"first", "second"}));
    EXPECT_EQ(fake.sound.played.size(), 2u);
    // The first sound played is the wave for choice 0, which reminder_sound_for_choice maps to
    // sound 1.
    EXPECT_EQ(fake.sound.played.at(0), std::string(reminder_sound_for_choice(0)));
    // To 8:31:55, still within the minute already announced.
    pass(50);
    EXPECT_EQ(balloons().size(), 2u) << "once per minute";
    EXPECT_EQ(read_data("timedata.s"), file) << "the file is not touched";
}

TEST_F(SchedulerTest, TheStoredSoundChoiceAndOneOutOfRange) {
    // Starting at 8:30:50, 15 seconds later is 8:31:05, the first minute after the start.
    start_at(at(2024, 5, 20, 8, 30, 50), "每年每月每日每时每分#$##$#tick#$##*#");
    probe().reminders.sound = 3;
    pass(15);
    ASSERT_EQ(fake.sound.played.size(), 1u);
    EXPECT_EQ(fake.sound.played[0], std::string(reminder_sound_wave(3)));
    // Choice 9 lies beyond the seven sounds, so its wave is empty and nothing plays.
    probe().reminders.sound = 9;
    pass(60);
    EXPECT_EQ(fake.sound.played.size(), 1u) << "no sound";
    EXPECT_EQ(balloons(), (Texts{"tick", "tick"})) << "the balloon still shows";
}

TEST_F(SchedulerTest, AClockSetForwardOrBackAnnouncesNothingMissed) {
    start_at(at(2024, 5, 20, 8, 0, 30), "每年每月每日8时30分#$##$#half past#$##*#");
    fake.clock.time = at(2024, 5, 20, 9, 0, 31); // set forward by an hour: the uptime did not move
    // Only the timers move; the uptime stays put while the clock jumps an hour. The jump counts as
    // a clock change, so 8:30 is skipped.
    fake.timers.advance(1000);
    EXPECT_TRUE(balloons().empty());
    fake.clock.time = at(2024, 5, 20, 8, 0, 40); // and back
    // The uptime moves one second while the clock goes back, so again nothing is announced.
    fake.clock.uptime += 1000;
    fake.timers.advance(1000);
    EXPECT_TRUE(balloons().empty());
}

TEST_F(SchedulerTest, RemindersMissedWhileTheComputerSleptAreAnnouncedOnceEachInOrder) {
    start_at(at(2024, 5, 20, 8, 0, 30), "每年每月每日8时30分#$##$#half past#$##*#"
                                        "每年每月每日8时10分#$##$#ten past#$##*#"
                                        "每年每月每日每时每分#$##$#every minute#$##*#"
                                        "每年每月每日9时0分#$##$#nine#$##*#"
                                        "每年每月每日7时0分#$##$#before the sleep#$##*#");
    // Asleep from 8:00:30 to 9:00:20: an hour passed by the uptime too.
    fake.clock.time = at(2024, 5, 20, 9, 0, 20);
    // 3590 s is exactly the span from 8:00:30 to 9:00:20, so the uptime and the clock agree and
    // the gap counts as sleep.
    fake.clock.uptime += 3590 * 1000;
    fake.timers.advance(1000);
    // Missed records come in time order, each with its date and minute in brackets. The
    // every-minute record shows once for the whole gap, marked with its last missed minute, 8:59.
    // Records due in the current minute, 9:00, show unmarked in file order. The 7:00 record lies
    // before the start and is not shown.
    EXPECT_EQ(balloons(), (Texts{"ten past（5月20日 8:10）", "half past（5月20日 8:30）",
                                 "every minute（5月20日 8:59）", "every minute", "nine"}));
    pass(30);
    EXPECT_EQ(balloons().size(), 5u) << "nothing twice";
}

TEST_F(SchedulerTest, ADamagedOrHugeFileLoadsWhatCanBeRead) {
    // Bytes before the first "#*#" make no record, and the stray byte after the last one is
    // ignored, leaving only "ok".
    start_at(at(2024, 5, 20, 8, 0),
             std::string("\xFF\xFE garbage #*#每年每月每日每时每分#$##$#ok#$##*#\x81"));
    EXPECT_EQ(probe().reminders.records.size(), 1u);
    // Dropping the launcher lets make() build a fresh one that reads the rewritten file.
    app.reset();
    // One byte over max_reminder_file_bytes: nothing is loaded, yet the timer still runs.
    write_data("timedata.s", std::string(max_reminder_file_bytes + 1, 'x'));
    make().on_created();
    EXPECT_TRUE(probe().reminders.records.empty());
    EXPECT_TRUE(probe().reminders.timer.running());
}

TEST_F(SchedulerTest, SavingReplacesTheFileWholeAndSaysWhenItCouldNot) {
    // Wraps the fake files so that writes can be refused partway through the test.
    RefusingFiles files{fake.files};
    fake.clock.time = at(2024, 5, 20, 8, 0);
    write_data("timedata.s", "a#$##$#b#$##*#");
    LauncherFixture::start("", &files);
    probe().reminders.records.push_back({"每年每月每日9时0分", "1 ", "新"});
    ASSERT_TRUE(save_reminders(probe().reminder_context));
    // The unparseable "a" record is written back as it was read, ahead of the new one.
    EXPECT_EQ(read_data("timedata.s"), "a#$##$#b#$##*#每年每月每日9时0分#$#1 #$#新#$##*#");
    files.refuse_writes = true;
    probe().reminders.records.clear();
    // The failed save reports false and leaves the earlier file as it was.
    EXPECT_FALSE(save_reminders(probe().reminder_context));
    EXPECT_EQ(read_data("timedata.s"), "a#$##$#b#$##*#每年每月每日9时0分#$#1 #$#新#$##*#");
}

} // namespace
