#include "launcher/launcher.h"

#include "support/launcher_fixture.h"
#include "window/docking.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

struct StartupFixture : LauncherFixture {
    void start(const std::string& settings = "") {
        fake.window.events = nullptr; // the launcher before is gone
        LauncherFixture::start(settings);
        fake.window.events = app.get(); // the real window reports moves only once it is created
    }
    void write_settings(const std::string& text) { fake.folder.write("data/data.s", text); }
};

TEST_F(StartupFixture, FirstStartInAnEmptyFolderMakesTheDataFolderAndTakesTheDefaults) {
    start();
    EXPECT_TRUE(fake.folder.exists("data"));
    EXPECT_EQ(fake.folder.read("data/zub.s"), std::string(1, '\0'));
    EXPECT_TRUE(probe().first_start);
    EXPECT_NE(probe().lock, nullptr) << "the very first start holds the lock too";
    EXPECT_EQ(fake.window.caption_text, "Korvane V3.5");
    EXPECT_EQ(fake.window.rect, (Rect{50, 50, 318, 294}));
    EXPECT_EQ(probe().folder.dir(), fake.folder.native() + "\\data\\");
    EXPECT_EQ(probe().folder.settings_path(), fake.folder.native() + "\\data\\data.s");
    EXPECT_EQ(probe().folder.reminder_path(), fake.folder.native() + "\\data\\timedata.s");
    EXPECT_EQ(probe().options.icon_size, 64);
    EXPECT_EQ(probe().options.label_length, 16);
    EXPECT_EQ(probe().colors.back_color, 13796652u);
    EXPECT_EQ(probe().pointer.hover_item, -1);
    ASSERT_EQ(fake.window.hotkeys.size(), 1u);
    EXPECT_EQ(fake.window.hotkeys[0], std::make_pair(8, 192));
    EXPECT_NE(probe().hotkey.registered, 0);
    EXPECT_TRUE(fake.dialogs.shown.empty());
    EXPECT_TRUE(probe().menus.checked(MenuName::display, menu_text::icon_size_64));
    EXPECT_TRUE(probe().menus.checked(MenuName::display, menu_text::two_columns));
    EXPECT_FALSE(probe().menus.checked(MenuName::settings, menu_text::sound_off));
    EXPECT_TRUE(fake.window.drop_shadow);
    EXPECT_EQ(fake.window.surface.copies_received, 1) << "a frame is on the surface before the window shows";
    EXPECT_FALSE(fake.folder.exists("data/data.s")) << "nothing but the lock file is written at start";
    EXPECT_TRUE(fake.window.tray_icon_shown);
    EXPECT_EQ(fake.window.answered_key, app->instance_key()) << "a second start can call this one";

    // The thank-you panel comes once, shortly after the first start, in a window grown for it.
    EXPECT_FALSE(fake.window.panel_shown);
    fake.timers.advance(100);
    EXPECT_TRUE(fake.window.panel_shown);
    EXPECT_EQ(fake.window.rect.height, 424);
    app->on_panel_button();
    EXPECT_FALSE(fake.window.panel_shown);
    EXPECT_EQ(fake.window.rect, (Rect{50, 50, 318, 294}));
}

TEST_F(StartupFixture, TheStartAfterTheFirstTakesTheLockWithoutTheFirstStartPath) {
    fake.folder.write("data/zub.s", std::string(1, '\0'));
    start();
    EXPECT_FALSE(probe().first_start);
    EXPECT_NE(probe().lock, nullptr);
    fake.timers.advance(1000);
    EXPECT_FALSE(fake.window.panel_shown) << "the panel comes on the first start only";
}

TEST_F(StartupFixture, ASecondInstanceEndsAtOnceAndTouchesNothing) {
    fake.folder.write("data/zub.s", std::string(1, '\0'));
    fake.folder.write("data/data.s", "[类别数据]\r\n热键=garbage\r\n");
    fake.folder.write("data/data.s.~4242-0.tmp", "[类别"); // the running launcher's write under way
    auto holder = fake.files.open_exclusive(fake.folder.native() + "\\data\\zub.s");
    ASSERT_NE(holder, nullptr);
    try {
        start();
        FAIL() << "the second instance went on";
    } catch (const ProcessExit& e) {
        EXPECT_EQ(e.code, 0);
    }
    EXPECT_TRUE(fake.dialogs.shown.empty()) << "no message, not even the hotkey failure";
    EXPECT_TRUE(fake.window.hotkeys.empty());
    EXPECT_EQ(fake.window.called_keys, std::vector<std::uint32_t>{app->instance_key()})
        << "the running launcher is asked to come out";
    EXPECT_FALSE(fake.window.tray_icon_shown);
    EXPECT_EQ(fake.folder.read("data/data.s"), "[类别数据]\r\n热键=garbage\r\n");
    EXPECT_EQ(fake.folder.read("data/data.s.~4242-0.tmp"), "[类别");
}

// A data folder that takes no files (read-only media) holds no lock: the launcher runs all
// the same, says it holds none, and leaves the writes of other runs alone.
TEST_F(StartupFixture, WhereNoLockFileCanBeMadeTheLauncherRunsWithoutALock) {
    fake.folder.write("data/data.s.~4242-0.tmp", "[类别"); // another run's write under way
    RefusingFiles read_only{fake.files};
    read_only.read_only = true;
    read_only.refuse_writes = true;
    make(&read_only).on_created();
    EXPECT_EQ(probe().lock, nullptr);
    EXPECT_FALSE(fake.folder.exists("data/zub.s"));
    EXPECT_TRUE(fake.window.called_keys.empty()) << "no other launcher was asked to come out";
    EXPECT_EQ(fake.folder.read("data/data.s.~4242-0.tmp"), "[类别");
}

// What the window's first showing need not wait for comes in the message loop's first turn.
TEST_F(StartupFixture, TheChimeOfTheFirstLoadComesOnceTheWindowShows) {
    write_data("zub.s", std::string(1, '\0'));
    write_data("x.png", "IMGx");
    write_data("常用.ini", item("x", make_target("t.exe"), "x.png"));
    write_settings("[类别数据]\r\n上次打开=常用\r\n");
    make().on_created();
    EXPECT_EQ(item_names(), std::vector<std::string>{"x"});
    EXPECT_EQ(fake.window.surface.copies_received, 1);
    EXPECT_TRUE(fake.sound.played.empty());

    fake.timers.advance(0);
    EXPECT_EQ(fake.sound.played.size(), 1u) << "the load's chime, once";
}

// Questions about the data folder's names are answered from one listing while the launcher
// starts: under Wine each question about a single file costs a trip to the system.
TEST_F(StartupFixture, TheStartListsTheDataFolderOnceAndAsksAboutNoFileInItAlone) {
    struct CountingFiles : ForwardingFiles {
        using ForwardingFiles::ForwardingFiles;
        std::string data_dir;
        mutable int listings = 0, questions = 0;
        bool in_data(const std::string& p) const { return p.rfind(data_dir, 0) == 0; }
        bool exists(const std::string& p) const override {
            questions += in_data(p) ? 1 : 0;
            return inner_.exists(p);
        }
        bool is_directory(const std::string& p) const override {
            questions += in_data(p) ? 1 : 0;
            return inner_.is_directory(p);
        }
        std::vector<DirEntry> list_directory(const std::string& d) const override {
            listings += in_data(d + "\\") ? 1 : 0;
            return inner_.list_directory(d);
        }
    } counting{fake.files};
    counting.data_dir = fake.folder.native() + "\\data\\";
    write_data("zub.s", std::string(1, '\0'));
    const std::string target = make_target("t.exe");
    std::string sections;
    for (int i = 0; i < 20; ++i) {
        const std::string name = "i" + std::to_string(i);
        write_data(name + ".png", "IMG" + name);
        sections += item(name, target, name + ".png");
    }
    write_data("常用.ini", sections);
    write_data("工具.ini", item("x", target, "i0.png"));
    LauncherFixture::start("类别=常用#@#@#工具#@#@#\r\n上次打开=常用\r\n", &counting);

    ASSERT_EQ(item_names().size(), 20u);
    EXPECT_EQ(tab_names(), (std::vector<std::string>{"常用", "工具"}));
    EXPECT_EQ(counting.listings, 1);
    EXPECT_EQ(counting.questions, 1) << "only whether the lock file is there, before the listing";

    // Once started, the disk answers again: a file removed by another program is seen.
    const std::string icon = counting.data_dir + "i3.png";
    ASSERT_TRUE(fake.files.remove_file(icon));
    EXPECT_FALSE(probe().files.exists(icon));
}

TEST_F(StartupFixture, TheTemporaryFilesOfWritesCutShortAreClearedAtStart) {
    write_data("zub.s", std::string(1, '\0'));
    write_data("data.s", "[类别数据]\r\n上次打开=常用\r\n");
    write_data("data.s.~4242-3.tmp", "[类别数据]\r\n上次");
    write_data("常用.ini.~4242-4.tmp", "");
    write_data("草稿.tmp", "the user's own");
    start();
    EXPECT_FALSE(data_exists("data.s.~4242-3.tmp"));
    EXPECT_FALSE(data_exists("常用.ini.~4242-4.tmp"));
    EXPECT_EQ(read_data("草稿.tmp"), "the user's own");
    EXPECT_EQ(read_data("data.s"), "[类别数据]\r\n上次打开=常用\r\n");
}

TEST_F(StartupFixture, StoredGeometryIsRestoredKeyByKey) {
    write_settings("[窗口数据]\r\n左边=120\r\n顶边=\r\n宽=400\r\n高=300\r\n");
    start();
    EXPECT_EQ(fake.window.rect, (Rect{120, 50, 400, 300})) << "an empty key keeps the designed value";
}

// At 150 % a stored 400 x 320 opens 600 x 480 pixels where it was left, and is stored as
// 400 x 320 again; the place stays in screen pixels. The designed size scales alike.
TEST_F(StartupFixture, TheStoredSizeIsA96DpiMeasure) {
    fake.folder.write("data/zub.s", std::string(1, '\0')); // no thank-you panel to grow the window
    fake.window.window_dpi = 144;
    write_settings("[窗口数据]\r\n左边=120\r\n顶边=70\r\n宽=400\r\n高=320\r\n");
    start();
    EXPECT_EQ(fake.window.rect, (Rect{120, 70, 600, 480}));
    fake.window.set_bounds({130, 70, 600, 480});
    fake.timers.advance(1000);
    EXPECT_EQ(
        fake.folder.read("data/data.s").find("[窗口数据]\r\n左边=130\r\n顶边=70\r\n宽=400\r\n高=320\r\n"),
        0u);

    write_settings("");
    fake.window.rect = {50, 50, 318, 294};
    start();
    EXPECT_EQ(fake.window.rect, (Rect{50, 50, 477, 441}));

    write_settings("[窗口数据]\r\n宽=150\r\n高=100\r\n"); // below the minimum, which scales too
    start();
    EXPECT_EQ(fake.window.rect.width, 360);
    EXPECT_EQ(fake.window.rect.height, 240);
}

TEST_F(StartupFixture, AStoredSizeBelowTheMinimumIsHeldToIt) {
    struct Case {
        const char* width;
        const char* height;
        Size opened;
    } cases[] = {{"150", "100", {240, 160}},
                 {"199", "159", {240, 160}},
                 {"200", "160", {200, 160}},
                 {"-5", "xyz", {240, 160}},
                 {"318", "50", {318, 160}}};
    for (const Case& c : cases) {
        write_settings(std::string("[窗口数据]\r\n宽=") + c.width + "\r\n高=" + c.height + "\r\n");
        start();
        EXPECT_EQ(fake.window.rect.width, c.opened.width) << c.width;
        EXPECT_EQ(fake.window.rect.height, c.opened.height) << c.height;
    }
}

TEST_F(StartupFixture, HotkeyTextDecidesWhatIsRegistered) {
    struct Case {
        const char* stored;
        bool registered;
        int modifiers, key_code;
    } cases[] = {
        {"4+65", true, 4, 65},   {"1+65", true, 1, 65}, {"0+113", true, 0, 113},
        {"4+65+1", false, 0, 0}, {"65", false, 0, 0},   {"*", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        fake.window.hotkeys.clear();
        fake.dialogs.shown.clear();
        start(std::string("热键=") + c.stored + "\r\n");
        if (c.registered) {
            ASSERT_EQ(fake.window.hotkeys.size(), 1u);
            EXPECT_EQ(fake.window.hotkeys[0], std::make_pair(c.modifiers, c.key_code));
            EXPECT_TRUE(fake.dialogs.shown.empty());
        } else {
            EXPECT_TRUE(fake.window.hotkeys.empty());
            EXPECT_EQ(probe().hotkey.registered, 0);
            ASSERT_EQ(fake.dialogs.shown.size(), 1u);
            EXPECT_EQ(fake.dialogs.shown[0].text.rfind("注册热键失败！\n", 0), 0u);
        }
    }
}

TEST_F(StartupFixture, ARefusedHotkeyIsReportedWhileTheWindowIsHidden) {
    fake.window.refuse_hotkeys = true;
    start();
    ASSERT_EQ(fake.dialogs.shown.size(), 1u);
    EXPECT_EQ(fake.dialogs.shown[0].text.rfind("注册热键失败！\n", 0), 0u);
    EXPECT_EQ(fake.dialogs.shown[0].title, "信息：");
    EXPECT_FALSE(fake.dialogs.shown[0].window_visible);
    EXPECT_TRUE(fake.window.visible) << "the window comes back after the message";
    EXPECT_EQ(probe().hotkey.registered, 0);
}

TEST_F(StartupFixture, MovesWithinASecondAreSavedOnceAfterTheLast) {
    fake.folder.write("data/zub.s", std::string(1, '\0')); // no thank-you panel to grow the window
    start();
    for (int i = 0; i < 3; ++i) {
        Rect r = fake.window.rect;
        r.x += 10;
        fake.window.set_bounds(r);
        fake.timers.advance(300);
    }
    EXPECT_FALSE(fake.folder.exists("data/data.s"));
    fake.timers.advance(700);
    EXPECT_EQ(fake.folder.read("data/data.s"), "[窗口数据]\r\n左边=80\r\n顶边=50\r\n宽=318\r\n高=294\r\n");
    EXPECT_EQ(probe().docking.geometry_change_count, 0);
}

TEST_F(StartupFixture, ExitSavesTheGeometryEvenRightAfterAMove) {
    start();
    fake.window.set_bounds({-316, 20, 318, 294});
    try {
        app->exit_program();
        FAIL() << "exit_program returned";
    } catch (const ProcessExit& e) {
        EXPECT_EQ(e.code, 0);
    }
    EXPECT_TRUE(fake.window.destroyed);
    EXPECT_EQ(fake.folder.read("data/data.s"), "[窗口数据]\r\n左边=-316\r\n顶边=20\r\n宽=318\r\n高=294\r\n");
}

TEST_F(StartupFixture, AutostartValueNamingThisProgramChecksTheMenuItem) {
    fake.registry.values["SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\\Korvane"] =
        fake.folder.native() + "\\Korvane.exe";
    start();
    EXPECT_TRUE(probe().menus.checked(MenuName::settings, menu_text::autostart));
    EXPECT_FALSE(probe().menus.checked(MenuName::item, menu_text::autostart));
}

TEST_F(StartupFixture, AnUncreatableDataFolderStillStartsWithDefaults) {
    fake.folder.write("data", "a file where the folder should be");
    start();
    EXPECT_EQ(probe().options.icon_size, 64);
    save_window_geometry(window_context()); // fails silently
    EXPECT_EQ(fake.folder.read("data"), "a file where the folder should be");
}

} // namespace

namespace {

// The window's DPI is read as the window is made, before anything is measured: the scale the
// rooms read and the fonts of the canvases follow it.
TEST_F(StartupFixture, TheWindowsDpiIsTakenBeforeTheFirstLayout) {
    for (const int dpi : {96, 144}) {
        fake.window.window_dpi = dpi;
        start();
        EXPECT_EQ(window_context().scale.dpi, dpi);
        EXPECT_EQ(&catalogue_context().scale, &window_context().scale) << "one scale for every room";
        auto& back = static_cast<RecordingCanvas&>(*probe().painter.back_canvas);
        EXPECT_EQ(back.font_dpi, dpi);
    }
}

// A new DPI at run time (the window moved to a monitor of another scale): the window takes the
// rectangle suggested, the tabs, cells and fonts follow the new scale, every picture is decoded
// again at the size it is drawn, and the frame is painted at once. The stored size keeps its
// meaning, so the data folder is the same byte for byte at either scale.
TEST_F(StartupFixture, ANewDpiMeasuresEverythingAgainForTheSuggestedRectangle) {
    write_data("zub.s", std::string(1, '\0'));
    write_data("x.png", "IMGx");
    write_data("y.png", "IMGy");
    write_data("常用.ini",
               item("x", make_target("x.exe"), "x.png") + item("y", make_target("y.exe"), "y.png"));
    const std::string stored = "[类别数据]\r\n上次打开=常用\r\n类别=常用#@#@#\r\n"
                               "[窗口数据]\r\n左边=60\r\n顶边=70\r\n宽=318\r\n高=294\r\n";
    write_settings(stored);
    start();
    ASSERT_EQ(read_data("data.s"), stored) << "the start wrote nothing";
    const Rect tab = catalogue().tabs.at(0).cell, cell = catalogue().items.at(1).cell;
    const int tab_column = catalogue().items_left;
    const int frames = fake.window.surface.copies_received;

    app->on_dpi_changed(144, {60, 70, 477, 441});
    EXPECT_EQ(fake.window.rect, (Rect{60, 70, 477, 441})) << "taken as it comes, not rounded";
    EXPECT_EQ(window_context().scale.dpi, 144);
    EXPECT_EQ(static_cast<RecordingCanvas&>(*probe().painter.back_canvas).font_dpi, 144);
    EXPECT_EQ(catalogue().tabs.at(0).cell,
              (Rect{tab.x * 3 / 2, tab.y, tab.width * 3 / 2, tab.height * 3 / 2}));
    EXPECT_EQ(catalogue().items_left, tab_column * 3 / 2) << "measured with the fonts of the new DPI";
    EXPECT_EQ(catalogue().items.at(1).cell,
              (Rect{cell.x * 3 / 2, cell.y * 3 / 2, cell.width * 3 / 2, cell.height * 3 / 2}));
    for (const Item& item : catalogue().items) {
        ASSERT_NE(item.picture, nullptr) << item.name;
        EXPECT_EQ(static_cast<const FakeImage&>(*item.picture).fit_side, 96) << item.name;
    }
    EXPECT_EQ(fake.window.surface.copies_received, frames + 1) << "painted once, at the new scale";
    fake.timers.advance(2000);
    EXPECT_EQ(read_data("data.s"), stored);

    app->on_dpi_changed(96, {60, 70, 318, 294});
    EXPECT_EQ(catalogue().items.at(1).cell, cell);
    EXPECT_EQ(static_cast<const FakeImage&>(*catalogue().items.at(0).picture).fit_side, 64);
    fake.timers.advance(2000);
    EXPECT_EQ(read_data("data.s"), stored);
}

// The thank-you panel up at a DPI change: the window keeps the panel's size at the new scale,
// and closing the panel gives it the size from before, at the new scale too.
TEST_F(StartupFixture, ANewDpiWhileTheThankYouPanelIsUpKeepsBothSizesAtTheNewScale) {
    start();
    fake.timers.advance(100);
    ASSERT_TRUE(fake.window.panel_shown);
    app->on_dpi_changed(144, {50, 50, 471, 636});
    EXPECT_TRUE(fake.window.panel_shown);
    EXPECT_EQ(fake.window.rect, (Rect{50, 50, 471, 636}));
    app->on_panel_button();
    EXPECT_EQ(fake.window.rect, (Rect{50, 50, 477, 441}));
}

// A window docked at an edge stays docked there at the new scale, the same strip of it
// showing: 2 pixels at a side and 4 at the top at 96 DPI are 3 and 6 at 144.
TEST_F(StartupFixture, ANewDpiKeepsTheWindowDockedAtItsEdge) {
    fake.folder.write("data/zub.s", std::string(1, '\0'));
    struct Case {
        Rect docked, suggested, taken;
    } cases[] = {
        {{1278, 100, 318, 294}, {1278, 100, 477, 441}, {1277, 100, 477, 441}}, // right
        {{-316, 100, 318, 294}, {-316, 100, 477, 441}, {-474, 100, 477, 441}}, // left
        {{300, -290, 318, 294}, {300, -290, 477, 441}, {300, -435, 477, 441}}, // top
        {{300, 100, 318, 294}, {310, 90, 477, 441}, {310, 90, 477, 441}},      // not docked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.docked.x);
        start();
        fake.window.rect = c.docked; // where the docking put it
        app->on_dpi_changed(144, c.suggested);
        EXPECT_EQ(fake.window.rect, c.taken);
    }
}

} // namespace
