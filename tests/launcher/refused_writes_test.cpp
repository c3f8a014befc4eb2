// Everything the user asks for that writes into the data folder, on a folder that takes no
// writes (a full disk, a read-only folder): each tells once what was not saved, leaves every
// file as it was, and keeps in memory what the user chose.
#include <filesystem>
#include <functional>
#include <map>

#include "catalogue/categories.h"
#include "catalogue/category_order_form.h"
#include "catalogue/item_editing.h"
#include "catalogue/item_order.h"
#include "intake/drops.h"
#include "reminders/reminder_window.h"
#include "settings/save_failure.h"
#include "support/launcher_fixture.h"
#include "system/hotkey_form.h"
#include "window/docking.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

using Names = std::vector<std::string>;
using Snapshot = std::map<std::string, std::string>;

// Two categories, "常用" open with the items a and b, "工具" with c; the files go through a
// file system that refuses changes once the launcher has started.
struct RefusedWritesTest : LauncherFixture {
    // Built on fake.files and passed to start, so the launcher's file operations go through it;
    // the tests switch its read_only, refuse_writes and in_use to choose what it refuses.
    RefusingFiles files{fake.files};

    // Every test begins with the launcher started on the two categories and the folder already
    // refusing.
    void SetUp() override { start_refusing(); }
    void start_refusing() {
        // The launcher of a previous case goes first, so each case of the table below starts from
        // a fresh launcher and nothing it held in memory carries over.
        app.reset();
        // Writes are taken again until start has finished, so whatever the launcher writes while
        // starting lands on the disk.
        files.read_only = false;
        for (const char* name : {"a", "b", "c"})
            write_data(std::string(name) + ".png", std::string("IMG") + name);
        write_data("常用.ini",
                   item("a", make_target("a.exe"), "a.png") + item("b", make_target("b.exe"), "b.png"));
        write_data("工具.ini", item("c", make_target("c.exe"), "c.png"));
        // Passing &files makes the launcher use the refusing layer for everything it does after
        // this.
        start("类别=常用#@#@#工具#@#@#\r\n上次打开=常用\r\n", &files);
        // The boxes shown during start-up are dropped, so messages() holds only what the test's
        // own command tells.
        fake.dialogs.shown.clear();
        // From here on the data folder takes no writes.
        files.read_only = true;
    }
    // Every file of the data folder with its bytes.
    Snapshot data_files() const {
        // Keyed by file name, so the comparison does not depend on the order the directory lists
        // its entries.
        Snapshot found;
        // Not recursive: only the files directly in the data folder are compared.
        for (const auto& entry : std::filesystem::directory_iterator(fake.folder.path() / "data")) {
            const std::string name = entry.path().filename().string();
            found[name] = fake.folder.read("data/" + name);
        }
        return found;
    }
    // Each path is handed over as its own call with the count and its 1-based position; two paths
    // give (2, 1) then (2, 2).
    void drop(const Names& paths) {
        const int count = static_cast<int>(paths.size());
        for (int i = 0; i < count; ++i)
            app->on_file_dropped(count, i + 1, {paths[static_cast<size_t>(i)], ""});
    }
    // Each call writes a one-byte file "x" under run_dir\outside and returns its full path.
    std::string outside(const std::string& name) {
        fake.files.make_directory(run_dir() + "\\outside");
        fake.files.write_all(run_dir() + "\\outside\\" + name, "x");
        return run_dir() + "\\outside\\" + name;
    }
};

// The one text that every stored-setting choice in the table below is expected to show.
const std::string choice_unsaved =
    save_failure_message(save_failure_text::choice, save_failure_text::choice_kept);

TEST_F(RefusedWritesTest, EachCommandTellsOnceKeepsTheFilesAndWhatTheUserChose) {
    namespace cat = category_text;
    namespace edit = item_editing_text;
    // One user action with the boxes it must show, compared whole and in order, and an optional
    // check of what memory kept.
    struct Action {
        const char* what;
        std::function<void()> act; // the user's answers, then the command
        Names told;                // every box shown, in order
        // May be null; the loop then checks only the boxes and the files.
        std::function<void()> kept;
    };
    const Names items{"a", "b"}, tabs{"常用", "工具"};
    // Builds the action now and runs it later, inside the loop, after start_refusing.
    auto run = [this](Command command) { return [this, command] { app->run_command(command); }; };
    // The typed text is queued as the single answer of the input box before the command asks for
    // it.
    auto typed = [this](const char* text, Command command) {
        return [this, text, command] {
            fake.dialogs.inputs = {std::string(text)};
            app->run_command(command);
        };
    };
    // An ASSERT inside the returned lambda only leaves that lambda, so a failed selection skips
    // the command.
    auto selected = [this](const char* name, std::function<void()> then) {
        return [this, name, then] {
            ASSERT_TRUE(select(name));
            then();
        };
    };
    // The grid and the tabs as start_refusing left them, with "常用" still the only selected tab.
    auto items_and_tabs_kept = [&, this] {
        EXPECT_EQ(item_names(), items);
        EXPECT_EQ(tab_names(), tabs);
        EXPECT_EQ(selected_tabs(), Names{"常用"});
    };
    // Each action changes something the launcher would store; each expects exactly the boxes in
    // told.
    const Action actions[] = {
        {"关闭声音",
         run(Command::toggle_sound_off),
         {choice_unsaved},
         [this] { EXPECT_TRUE(probe().options.sound_off); }},
        {"关闭窗口时隐藏",
         run(Command::toggle_hide_on_close),
         {choice_unsaved},
         [this] { EXPECT_TRUE(probe().options.hide_on_close); }},
        {"自动后台隐藏",
         run(Command::toggle_auto_hide),
         {choice_unsaved},
         [this] { EXPECT_TRUE(probe().options.auto_hide); }},
        {"热键呼出在鼠标位置",
         run(Command::toggle_hotkey_at_pointer),
         {choice_unsaved},
         [this] { EXPECT_TRUE(probe().options.hotkey_at_pointer); }},
        {"图标大小 48x48",
         run(Command::icon_size_48),
         {choice_unsaved},
         [this] { EXPECT_EQ(probe().options.icon_size, 48); }},
        {"自定义图标大小",
         typed("100", Command::custom_icon_size),
         {choice_unsaved},
         [this] { EXPECT_EQ(probe().options.icon_size, 100); }},
        {"三列显示 (three keys)",
         run(Command::three_columns),
         {choice_unsaved},
         [this] { EXPECT_EQ(catalogue().column_count, 3); }},
        {"自定义列数",
         typed("6", Command::custom_column_count),
         {choice_unsaved},
         [this] { EXPECT_EQ(catalogue().column_count, 6); }},
        {"自动竖排",
         run(Command::toggle_auto_vertical),
         {choice_unsaved},
         [this] { EXPECT_EQ(probe().options.arrangement, Arrangement::auto_vertical); }},
        {"自动横排",
         run(Command::toggle_auto_horizontal),
         {choice_unsaved},
         [this] { EXPECT_EQ(probe().options.arrangement, Arrangement::auto_horizontal); }},
        {"自定义项目长度",
         typed("9", Command::custom_label_length),
         {choice_unsaved},
         [this] { EXPECT_EQ(probe().options.label_length, 9); }},
        {"随机更换颜色",
         run(Command::random_colors),
         {choice_unsaved},
         [this] { EXPECT_NE(probe().colors.back_color, default_back_color); }},
        {"自定义颜色",
         [this] {
             // The colour dialog returns this colour; the expected back colour is derived from it
             // by picked_back_color.
             fake.dialogs.colors_chosen = {Color{0x336699}};
             app->run_command(Command::custom_color);
         },
         {choice_unsaved},
         [this] { EXPECT_EQ(probe().colors.back_color, picked_back_color(0x336699)); }},
        {"自定义工具标题",
         typed("我的启动器", Command::custom_title),
         {choice_unsaved},
         [this] { EXPECT_EQ(fake.window.caption_text, "我的启动器"); }},
        {"自定义热键",
         [this] {
             // The form's script presses a key in the hotkey box, then the store button.
             fake.forms.scripts.push_back([](Form& f) {
                 f.press_key(hotkey_form::box, {113});
                 f.click(hotkey_form::store); // said at once, in place of "ok!"
             });
             // No kept check follows for this action: the table gives nullptr.
             app->run_command(Command::customize_hotkey);
         },
         {save_failure_message(hotkey_form::unsaved, hotkey_form::unsaved_then)},
         nullptr},
        {"新建类别",
         typed("新", Command::new_category),
         {save_failure_message(std::string(cat::not_created_prefix) + "新" + cat::not_created_suffix,
                               cat::not_created_then)},
         items_and_tabs_kept},
        {"改名类别",
         typed("改", Command::rename_category),
         {save_failure_message(cat::not_renamed, cat::not_renamed_then)},
         items_and_tabs_kept},
        {"删除类别",
         [this] {
             // Answering yes lets the deletion reach its refused write; the question itself is the
             // first box expected.
             fake.dialogs.answer = Answer::yes;
             app->run_command(Command::delete_category);
         },
         {cat::delete_question_prefix + std::string("常用"),
          save_failure_message(cat::not_deleted, cat::not_deleted_then)},
         items_and_tabs_kept},
        {"类别排序 (two refused moves)",
         [this] {
             // The first category is moved down twice; two refused stores still show a single box.
             fake.forms.scripts.push_back([](Form& f) {
                 f.find(category_order_form::list)->selection = 0;
                 f.click(category_order_form::down);
                 f.click(category_order_form::down); // at the end already: stored again, refused again
             });
             app->run_command(Command::order_categories);
         },
         {save_failure_message(category_order_form::unsaved, category_order_form::unsaved_then)},
         [this] {
             // The moved order is kept in memory even though the file could not take it.
             EXPECT_EQ(tab_names(), (Names{"工具", "常用"}));
         }},
        {"更改项目命令行",
         selected("a", typed("-x", Command::edit_item_command_line)),
         {save_failure_message(edit::command_line_unsaved, edit::command_line_unsaved_then)},
         items_and_tabs_kept},
        {"更改/自定义图标",
         selected("a",
                  [this] {
                      // A 16x16 green picture is registered as index 0 of the chosen file, and the
                      // file dialog returns that file.
                      const std::string chosen = outside("green.ico");
                      image::Pixels green;
                      green.width = green.height = 16;
                      green.argb.assign(16u * 16u, image::make_argb(0, 160, 0));
                      fake.shell.indexed_icons[{chosen, 0}] = green;
                      fake.dialogs.files_chosen = {chosen};
                      app->run_command(Command::change_item_icon);
                  }),
         {save_failure_message(edit::icon_unsaved, edit::icon_unsaved_then)},
         [&, this] {
             items_and_tabs_kept();
             // The new picture shows on item "a" though nothing of it was written.
             EXPECT_NE(catalogue().items.at(0).picture, nullptr);
         }},
        {"files dropped",
         [this] {
             // Two dropped files give one box that names their count, 2.
             drop({outside("one.txt"), outside("two.exe")});
         },
         {save_failure_message(std::string(intake_text::unsaved_prefix) + "2" + intake_text::unsaved_suffix,
                               intake_text::unsaved_then)},
         items_and_tabs_kept},
        {"a reminder sound chosen, the window closed",
         [this] {
             app->run_command(Command::open_reminders);
             // Choosing button 2 of the sound buttons is expected to leave the sound at 3 in
             // memory.
             probe().reminders.window.choose(reminder_window::sound_buttons[2]);
             fake.forms.close(probe().reminders.window);
         },
         {save_failure_message(reminder_window::sound_unsaved, reminder_window::sound_unsaved_then)},
         [this] { EXPECT_EQ(probe().reminders.sound, 3); }},
        // Commands that have always told in their own words keep them.
        {"向上移动",
         selected("b", run(Command::move_item_up)),
         {item_order_text::write_failed},
         items_and_tabs_kept},
        {"更改项目名称",
         selected("a", typed("z", Command::rename_item)),
         {edit::rename_failed},
         items_and_tabs_kept},
        {"删除项目",
         selected("a", run(Command::delete_selected_item)),
         {edit::delete_failed},
         items_and_tabs_kept},
    };
    // Each action gets a fresh start and its own snapshot; the first iteration restarts what SetUp
    // already started.
    for (const Action& action : actions) {
        SCOPED_TRACE(action.what);
        start_refusing();
        const Snapshot before = data_files();
        action.act();
        // Comparing the whole list makes both a missing and a repeated box fail.
        EXPECT_EQ(messages(), action.told);
        EXPECT_EQ(data_files(), before);
        if (action.kept) action.kept();
    }
}

TEST_F(RefusedWritesTest, AnOrderThatCouldNotBeStoredIsWrittenOnceTheFolderTakesWritesAgain) {
    // Selecting entry 1 ("工具") and pressing up puts it first.
    fake.forms.scripts.push_back([](Form& f) {
        f.find(category_order_form::list)->selection = 1;
        f.click(category_order_form::up);
    });
    app->run_command(Command::order_categories);
    // The rebuild reads categories again; the order held in memory must survive it.
    app->run_command(Command::refresh_category_items);
    EXPECT_EQ(tab_names(), (Names{"工具", "常用"})) << "held in memory across rebuilds";
    // The stored order is still the one written before the folder refused.
    EXPECT_EQ(stored_order(), "常用#@#@#工具#@#@#");

    files.read_only = false;
    // With writes taken again, the next rebuild stores the order held in memory.
    app->run_command(Command::refresh_category_items);
    EXPECT_EQ(stored_order(), "工具#@#@#常用#@#@#");
    // The single box is the refused move; the later successful store tells nothing.
    EXPECT_EQ(messages().size(), 1u);
}

TEST_F(RefusedWritesTest, ADropOnAFullDiskTellsOnceAfterItsOwnMessages) {
    files.read_only = false;
    files.refuse_writes = true; // deleting still works on a full disk
    // The snapshot is taken after refuse_writes is set, so the deletions a full disk still allows
    // must leave no trace either.
    const Snapshot before = data_files();
    // "a.txt" is taken by the item "a": that is told for the file; the other two are refused
    // together, and no icon is said to be missing.
    drop({outside("a.txt"), outside("new.txt"), outside("odd.xyz")});
    // The conflict for a.txt comes first, then one box for the two refused files.
    EXPECT_EQ(messages(), (Names{"a.txt" + std::string(intake_text::name_conflict_suffix),
                                 save_failure_message(std::string(intake_text::unsaved_prefix) + "2" +
                                                          intake_text::unsaved_suffix,
                                                      intake_text::unsaved_then)}));
    // Nothing was written or left behind by the refused drop.
    EXPECT_EQ(data_files(), before);
    EXPECT_EQ(item_names(), (Names{"a", "b"}));

    // Writes are taken again; the next drop must succeed and be counted afresh.
    files.refuse_writes = false;
    drop({outside("new.txt")});
    EXPECT_EQ(messages().size(), 3u) << "the icon message alone: the count started afresh";
    EXPECT_EQ(item_names(), (Names{"a", "b", "new"}));
}

// Neither the rename nor the delete may change part of the files while the category file is in
// use.
TEST_F(RefusedWritesTest, ACategoryFileInUseIsNeitherRenamedNorDeletedInPart) {
    namespace cat = category_text;
    files.read_only = false;
    // Only this one file is reported in use; writes are otherwise taken.
    files.in_use = data_path("常用.ini");
    const Snapshot before = data_files();
    fake.dialogs.inputs = {std::string("改")};
    app->run_command(Command::rename_category);
    fake.dialogs.answer = Answer::yes;
    app->run_command(Command::delete_category);
    // The rename tells its failure, then the delete asks its question and tells its own failure.
    EXPECT_EQ(messages(), (Names{save_failure_message(cat::not_renamed, cat::not_renamed_then),
                                 cat::delete_question_prefix + std::string("常用"),
                                 save_failure_message(cat::not_deleted, cat::not_deleted_then)}));
    EXPECT_EQ(data_files(), before) << "the stored order names no other file, the icon files stay";
    // Both categories keep their names and places in memory too.
    EXPECT_EQ(tab_names(), (Names{"常用", "工具"}));
    EXPECT_EQ(item_names(), (Names{"a", "b"}));
}

TEST_F(RefusedWritesTest, AVanishedItemThatCouldNotBeDeletedIsTold) {
    // An item whose target is missing is added to the open category's file before the refresh.
    write_data("常用.ini", read_data("常用.ini") + item("gone", missing_target(), "gone.png"));
    // Answering yes to the vanished-item question leads to a deletion the folder refuses.
    fake.dialogs.answer = Answer::yes;
    app->run_command(Command::refresh_items);
    EXPECT_EQ(messages(),
              (Names{"gone" + std::string(item_text::vanished_suffix), item_editing_text::delete_failed}));
    // The item's section is still in the file after the refused deletion.
    EXPECT_NE(read_data("常用.ini").find("[gone]"), std::string::npos);
}

TEST_F(RefusedWritesTest, WritesTheUserDidNotAskForStaySilent) {
    // These writes are refused as well, yet none may show a box.
    const Snapshot before = data_files();
    // Index 2 opens "工具", the second tab, as the single item "c" checked below shows.
    select_tab(catalogue_context(), 2); // stores the last opened category
    save_window_geometry(window_context());
    app->run_command(Command::refresh_category_items);
    app->run_command(Command::refresh_items);
    app->run_command(Command::open_reminders);
    app->on_destroying(); // the reminder window goes with the launcher, storing its sound
    // Not one box appears, though every write here is refused.
    EXPECT_EQ(messages(), Names{});
    EXPECT_EQ(data_files(), before);
    // The switch to "工具" holds in memory even though the last opened category was not stored.
    EXPECT_EQ(item_names(), (Names{"c"}));
}

} // namespace
