// Events that arrive while a box is up: its own message loop delivers drops, the hotkey, the
// reminder timer's ticks and the tray's clicks inside the handler that showed the box. The
// fake boxes run such events from while_next_box_is_up; the forms from their scripts.
#include <algorithm>
#include <functional>
#include <sstream>

#include "catalogue/items.h"
#include "core/ini.h"
#include "intake/icon_extraction.h"
#include "intake/icon_files.h"
#include "reminders/sounds.h"
#include "support/launcher_fixture.h"
#include "support/reminder_clock.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

using Names = std::vector<std::string>;

constexpr const char* conflict_told = "three.exe 项目名称冲突！请重试。";
constexpr const char* vanished_question = "two 项目文件不存在！是否删除项目？";

// Category "c" (open) and "d"; the window docked at the left edge, on the screen.
struct ReentranceTest : LauncherFixture {
    void TearDown() override { app.reset(); } // icon files of a drop may still be on their way

    std::string shell32() const { return fake.shell.system_dir + "shell32.dll"; }
    std::string good_item(const std::string& name) {
        write_data(name + ".png", "IMG" + name);
        return item(name, make_target(name + ".exe"), name + ".png");
    }
    void start_categories(const std::string& sections) {
        write_data("c.ini", sections);
        write_data("d.ini", "");
        fake.files.make_directory(run_dir() + "\\temp");
        image::Pixels p;
        p.width = p.height = 32;
        p.argb.assign(32 * 32, image::make_argb(10, 20, 30));
        fake.shell.groups[{shell32(), standby_icon::application}] = encode_icon_from_pixels(p, 0xFFFFFF);
        write_data("zub.s", std::string(1, '\0')); // not a first start: no thank-you panel
        fake.window.rect = {0, 100, 318, 294};
        start("类别=c#@#@#d#@#@#\r\n上次打开=c\r\n");
        fake.dialogs.shown.clear();
    }
    // A program outside the run directory, without an icon of its own.
    std::string outside(const std::string& name) {
        fake.files.make_directory(run_dir() + "\\outside");
        fake.files.write_all(run_dir() + "\\outside\\" + name, "x");
        return run_dir() + "\\outside\\" + name;
    }
    void drop(const Names& names) {
        Names paths;
        for (const std::string& name : names)
            paths.push_back(outside(name));
        for (size_t i = 0; i < paths.size(); ++i)
            app->on_file_dropped(static_cast<int>(paths.size()), static_cast<int>(i + 1), {paths[i], ""});
    }
    void while_box_is_up(std::function<void()> meanwhile) {
        fake.dialogs.while_next_box_is_up = std::move(meanwhile);
    }
    Names sections() const { return ini::section_names(read_data("c.ini")); }
    int times_shown(const std::string& text) const {
        int n = 0;
        for (const std::string& shown : messages())
            n += shown == text ? 1 : 0;
        return n;
    }
    Names balloon_texts() const {
        Names texts;
        for (const auto& balloon : fake.window.balloons)
            texts.push_back(balloon.second);
        return texts;
    }
    // The window as the user would find it: shown or hidden, on top or not, held out of the way
    // (dialog_active), brought out by the hotkey (it hides again 10 s after the pointer left),
    // and where.
    std::string window_state() const {
        const Rect& r = fake.window.rect;
        std::ostringstream state;
        state << (fake.window.visible ? "shown" : "hidden") << (fake.window.topmost ? " on top" : "")
              << (probe().docking.dialog_active ? " held" : "")
              << (probe().docking.hotkey_shown ? " by hotkey" : "") << " at " << r.x << "," << r.y << " "
              << r.width << "x" << r.height;
        return state.str();
    }
    // Where a box needs the window: hidden at its edge, held there.
    static constexpr const char* out_of_the_way = "hidden held at -316,100 318x294";
    // Where it is once the last box has closed.
    static constexpr const char* back = "shown on top at 0,100 318x294";
};

// --- drops ------------------------------------------------------------------------------------------

// A drop that arrives while a command's box is up goes into the category open when it came; its
// own name conflict is told in a box inside that box. The command then finishes on the file as
// the drop left it, and the grid shows what the file holds.
TEST_F(ReentranceTest, ADropInsideACommandsBoxAddsEachItemOnceAndTheCommandFinishes) {
    struct Case {
        const char* what;
        bool with_vanished; // "c" also holds "two", whose icon file and target are gone
        Answer answer;
        std::function<void(ReentranceTest&)> command;
        Names file_after; // {} : "c" is gone
        Names grid_after;
        int questions; // the vanished item's question
    } cases[] = {
        {"the delete-category question, answered no",
         false,
         Answer::no,
         [](ReentranceTest& t) { t.app->run_command(Command::delete_category); },
         {"one", "three", "four"},
         {"one", "three", "four"},
         0},
        {"the delete-category question, answered yes",
         false,
         Answer::yes,
         [](ReentranceTest& t) { t.app->run_command(Command::delete_category); },
         {},
         {},
         0},
        {"the rename-item box",
         false,
         Answer::ok,
         [](ReentranceTest& t) {
             ASSERT_TRUE(t.select("one"));
             t.fake.dialogs.inputs = {std::string("uno")};
             t.app->run_command(Command::rename_item);
         },
         {"uno", "three", "four"},
         {"uno", "three", "four"},
         0},
        {"the vanished item's delete question, answered no",
         true,
         Answer::no,
         [](ReentranceTest& t) { t.app->run_command(Command::refresh_items); },
         {"one", "two", "three", "four"},
         {"one", "three", "four"},
         1},
        {"the vanished item's delete question, answered yes",
         true,
         Answer::yes,
         [](ReentranceTest& t) { t.app->run_command(Command::refresh_items); },
         {"one", "three", "four"},
         {"one", "three", "four"},
         1},
        {"the name-conflict box of another drop",
         false,
         Answer::ok,
         [](ReentranceTest& t) { t.drop({"one.exe"}); },
         {"one", "three", "four"},
         {"one", "three", "four"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.reset();
        fake.dialogs = FakeDialogs();
        start_categories(good_item("one") +
                         (c.with_vanished ? item("two", missing_target(), "two.png") : "") +
                         good_item("three"));
        fake.dialogs.shown.clear();
        fake.dialogs.answer = c.answer;
        while_box_is_up([&] {
            drop({"three.exe", "four.exe"});
            EXPECT_EQ(window_state(), out_of_the_way) << "its own box closed, the first still up";
        });
        c.command(*this);
        EXPECT_EQ(times_shown(conflict_told), 1);
        EXPECT_EQ(times_shown(vanished_question), c.questions);
        if (c.file_after.empty()) {
            EXPECT_FALSE(data_exists("c.ini"));
            EXPECT_FALSE(data_exists(icon_hash(fake.clock.time, "four") + ".ico"))
                << "gone with the category";
        } else {
            EXPECT_EQ(sections(), c.file_after);
            EXPECT_TRUE(data_exists(icon_hash(fake.clock.time, "four") + ".ico"));
            EXPECT_EQ(item_names(), c.grid_after);
        }
        EXPECT_EQ(window_state(), back) << "after the command";
    }
}

// A relayout that runs while a load's question is up (the size timer, say) lays the items out
// inside that load: a reload later in the same box still knows it is inside one and asks
// nothing again.
TEST_F(ReentranceTest, ARelayoutInsideALoadsQuestionLeavesTheLoadMarked) {
    start_categories(good_item("one") + item("two", missing_target(), "two.png") + good_item("three"));
    fake.dialogs.answer = Answer::no;
    while_box_is_up([&] {
        layout_items(probe().catalogue_context);
        drop({"four.exe"}); // its end reloads the items
    });
    app->run_command(Command::refresh_items);
    EXPECT_EQ(times_shown(vanished_question), 1);
    EXPECT_EQ(sections(), (Names{"one", "two", "three", "four"}));
    EXPECT_EQ(item_names(), (Names{"one", "three", "four"}));
}

// --- bringing the window out --------------------------------------------------------------------

// The hotkey, a second start and the tray icon's "显示窗口" (its double click or its menu) each bring
// the window out; while a box is up they leave it where the box needs it, and it comes back as the
// box closes.
TEST_F(ReentranceTest, EventsThatBringTheWindowOutLeaveItOutOfTheWayWhileABoxIsUp) {
    const struct Event {
        const char* what;
        std::function<void(ReentranceTest&)> raise;
    } events[] = {
        {"the hotkey", [](ReentranceTest& t) { t.app->on_hotkey(t.probe().hotkey.registered); }},
        {"a second start", [](ReentranceTest& t) { t.app->on_called_again(); }},
        {"a double click on the tray icon",
         [](ReentranceTest& t) { t.app->on_tray_event(TrayEvent::left_double_click); }},
        {"显示窗口 chosen in the tray menu",
         [](ReentranceTest& t) {
             t.fake.window.popup_answers = {Command::show_window};
             t.app->on_tray_event(TrayEvent::right_button_up);
         }},
    };
    // Each shows a box and runs `inside` while it is up.
    const struct Box {
        const char* what;
        std::function<void(ReentranceTest&, std::function<void()>)> show;
    } boxes[] = {
        {"a message box",
         [](ReentranceTest& t, std::function<void()> inside) {
             t.fake.dialogs.answer = Answer::no;
             t.while_box_is_up(std::move(inside));
             t.app->run_command(Command::delete_category);
         }},
        {"an input box",
         [](ReentranceTest& t, std::function<void()> inside) {
             t.while_box_is_up(std::move(inside));
             t.app->run_command(Command::new_category);
         }},
        {"a modal form",
         [](ReentranceTest& t, std::function<void()> inside) {
             t.fake.forms.scripts.push_back([inside](Form&) { inside(); });
             t.app->run_command(Command::order_categories);
         }},
        {"a message box after a box inside it closed",
         [](ReentranceTest& t, std::function<void()> inside) {
             t.fake.dialogs.answer = Answer::no;
             t.while_box_is_up([&t, inside] {
                 t.drop({"one.exe"}); // its name-conflict box comes and goes
                 inside();
             });
             t.app->run_command(Command::delete_category);
         }},
    };
    for (const Event& event : events) {
        for (const Box& box : boxes) {
            SCOPED_TRACE(std::string(event.what) + " inside " + box.what);
            app.reset();
            fake.dialogs = FakeDialogs();
            fake.forms.scripts.clear();
            start_categories(good_item("one"));
            ASSERT_NE(probe().hotkey.registered, 0);
            bool ran = false;
            box.show(*this, [&] {
                event.raise(*this);
                EXPECT_EQ(window_state(), out_of_the_way) << "while the box is up";
                ran = true;
            });
            EXPECT_TRUE(ran);
            EXPECT_EQ(window_state(), back) << "after the box";
        }
    }
}

// --- reminders --------------------------------------------------------------------------------------

// The reminder timer ticks inside a box's loop: each due record is announced once, in its
// minute, nothing is taken for missed, and the ticks after the box do not announce it again.
TEST_F(ReentranceTest, RemindersDueWhileABoxIsUpAreAnnouncedOnceEach) {
    struct Case {
        const char* what;
        int seconds_inside; // from 8:30:30
        int seconds_after;  // once the box has closed
        Names balloons;
    } cases[] = {
        {"the minute turns while the box is up", 40, 20, {"at 8:31", "every minute"}},
        {"a box up for three minutes", 180, 25, {"at 8:31", "every minute", "every minute", "every minute"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.reset();
        fake.dialogs = FakeDialogs();
        fake.window.balloons.clear();
        fake.sound.played.clear();
        fake.clock.time = at(2024, 5, 20, 8, 30, 30);
        write_data("timedata.s", "每年每月每日8时31分#$##$#at 8:31#$##*#"
                                 "每年每月每日每时每分#$##$#every minute#$##*#");
        start_categories(good_item("one"));
        fake.dialogs.answer = Answer::no;
        while_box_is_up([&] {
            pass_seconds(fake, c.seconds_inside);
            EXPECT_EQ(balloon_texts(), c.balloons) << "announced while the box is up";
            EXPECT_EQ(window_state(), out_of_the_way);
        });
        app->run_command(Command::delete_category);
        pass_seconds(fake, c.seconds_after);
        EXPECT_EQ(balloon_texts(), c.balloons) << "not again after it";
        const std::string chime(reminder_sound_for_choice(0));
        EXPECT_EQ(std::count(fake.sound.played.begin(), fake.sound.played.end(), chime),
                  static_cast<long>(c.balloons.size()))
            << "one chime each";
        EXPECT_EQ(window_state(), back) << "after the box";
    }
}

} // namespace
