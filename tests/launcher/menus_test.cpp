#include "launcher/menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/launcher_fixture.h"

namespace korvane {
namespace {

namespace t = menu_text;

constexpr MenuName all_menus[] = {MenuName::settings, MenuName::display, MenuName::category, MenuName::item,
                                  MenuName::tray};

// Every item's (checked, visible, enabled) flags, to see that an operation touched nothing.
std::vector<std::vector<bool>> flags_of(const MenuModel& model) {
    std::vector<std::vector<bool>> flags;
    for (MenuName name : all_menus) {
        for (const MenuItem& entry : model.menu(name).items)
            flags.push_back({entry.checked, entry.visible, entry.enabled});
    }
    return flags;
}

TEST(MenuModel, NewWindowChecksOnly64x64AndTwoColumnsAndHidesOnlyThePreview) {
    MenuModel model;
    std::vector<std::pair<MenuName, std::string>> checked;
    std::vector<std::pair<MenuName, std::string>> hidden;
    for (MenuName name : all_menus) {
        for (const MenuItem& entry : model.menu(name).items) {
            if (entry.checked) checked.emplace_back(name, entry.text);
            if (!entry.visible) hidden.emplace_back(name, entry.text);
            EXPECT_TRUE(entry.enabled) << entry.text;
        }
    }
    using Entries = std::vector<std::pair<MenuName, std::string>>;
    EXPECT_EQ(checked, (Entries{{MenuName::display, t::icon_size_64}, {MenuName::display, t::two_columns}}));
    EXPECT_EQ(hidden, (Entries{{MenuName::item, t::preview_contents}}));
}

// "添加项目…" stands in "类别" after the refreshes, the category commands keeping their places.
TEST(MenuModel, TheCategoryMenuOffersAddingChosenFilesAfterTheRefreshes) {
    MenuModel model;
    std::vector<std::string> texts;
    for (const MenuItem& entry : model.menu(MenuName::category).items)
        if (!entry.separator) texts.push_back(entry.text);
    EXPECT_EQ(texts, (std::vector<std::string>{t::new_category, t::rename_category, t::order_categories,
                                               t::delete_category, t::refresh_category_items,
                                               t::refresh_items, t::add_items, t::make_category_shortcuts}));
    const MenuItem* add = model.find(MenuName::category, t::add_items);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(MenuModel::command_of(add->id), Command::add_items);
}

// The system shows no title; the titles only tell the five menus apart.
TEST(MenuModel, EachMenuHasATitleOfItsOwn) {
    MenuModel model;
    std::set<std::string> titles;
    for (MenuName name : all_menus) {
        EXPECT_FALSE(model.menu(name).title.empty());
        titles.insert(model.menu(name).title);
    }
    EXPECT_EQ(titles.size(), std::size(all_menus));
}

// The check marks that start-up sets from the stored settings must be found where it
// looks for them, and each must do something when chosen.
TEST(MenuModel, ItemsThatStartUpChecksLiveInTheirMenus) {
    const std::vector<std::pair<MenuName, const char*>> expected = {
        {MenuName::display, t::icon_size_64},    {MenuName::display, t::icon_size_48},
        {MenuName::display, t::icon_size_32},    {MenuName::display, t::icon_size_28},
        {MenuName::display, t::icon_size_20},    {MenuName::display, t::one_column},
        {MenuName::display, t::two_columns},     {MenuName::display, t::three_columns},
        {MenuName::display, t::four_columns},    {MenuName::display, t::custom_column_count},
        {MenuName::display, t::auto_horizontal}, {MenuName::display, t::auto_vertical},
        {MenuName::settings, t::sound_off},      {MenuName::settings, t::hide_on_close},
        {MenuName::settings, t::auto_hide},      {MenuName::settings, t::hotkey_at_pointer},
        {MenuName::settings, t::autostart},
    };
    MenuModel model;
    for (const auto& [name, text] : expected) {
        const MenuItem* entry = model.find(name, text);
        ASSERT_NE(entry, nullptr) << text;
        EXPECT_NE(MenuModel::command_of(entry->id), Command::none) << text;
    }
    // The stored toggles belong to "设置" alone: a look-up in "显示" must not find them.
    EXPECT_EQ(model.find(MenuName::display, t::sound_off), nullptr);
    EXPECT_EQ(model.find(MenuName::settings, t::auto_vertical), nullptr);
}

TEST(MenuModel, TheTwoStartWithWindowsItemsAreIndependent) {
    MenuModel model;
    const MenuItem* in_settings = model.find(MenuName::settings, t::autostart);
    const MenuItem* in_item_menu = model.find(MenuName::item, t::autostart);
    ASSERT_NE(in_settings, nullptr);
    ASSERT_NE(in_item_menu, nullptr);
    EXPECT_EQ(MenuModel::command_of(in_settings->id), Command::toggle_autostart);
    EXPECT_EQ(MenuModel::command_of(in_item_menu->id), Command::autostart_placeholder);

    model.set_checked(MenuName::settings, t::autostart, true);
    EXPECT_TRUE(model.checked(MenuName::settings, t::autostart));
    EXPECT_FALSE(model.checked(MenuName::item, t::autostart));

    // The command names the same item as the text does.
    EXPECT_EQ(model.find(Command::toggle_autostart), in_settings);
    model.find(Command::toggle_autostart)->checked = false;
    EXPECT_FALSE(model.checked(MenuName::settings, t::autostart));
}

TEST(MenuModel, PreviewShowsAndHidesAgain) {
    MenuModel model;
    model.set_visible(MenuName::item, t::preview_contents, true);
    EXPECT_TRUE(model.visible(MenuName::item, t::preview_contents));
    model.set_visible(MenuName::item, t::preview_contents, false);
    EXPECT_FALSE(model.visible(MenuName::item, t::preview_contents));
}

TEST(MenuModel, AbsentTextsChangeNothingAndReadAsUnchecked) {
    MenuModel model;
    const auto before = flags_of(model);
    // A text of another menu, an unknown text, and the empty text of the separators.
    for (const char* text : {t::sound_off, "不存在的项目", ""}) {
        model.set_checked(MenuName::display, text, true);
        model.set_visible(MenuName::display, text, false);
        model.set_enabled(MenuName::display, text, false);
        EXPECT_FALSE(model.checked(MenuName::display, text)) << text;
        EXPECT_EQ(model.find(MenuName::display, text), nullptr) << text;
    }
    EXPECT_EQ(flags_of(model), before);
    EXPECT_EQ(model.find(Command::none), nullptr);
}

// The Win32 layer dispatches by command, so no command may stand behind two items.
TEST(MenuModel, EveryCommandIsBehindExactlyOneItem) {
    MenuModel model;
    std::map<Command, int> uses;
    for (MenuName name : all_menus) {
        for (const MenuItem& entry : model.menu(name).items) {
            const Command command = MenuModel::command_of(entry.id);
            if (command != Command::none) ++uses[command];
        }
    }
    for (int c = static_cast<int>(Command::none) + 1; c <= static_cast<int>(Command::exit_program); ++c) {
        EXPECT_EQ(uses[static_cast<Command>(c)], 1) << "command " << c;
    }
}

// The commands of each menu between two separators (or the menu's ends).
std::vector<std::vector<Command>> groups_of(const Menu& menu) {
    std::vector<std::vector<Command>> groups(1);
    for (const MenuItem& entry : menu.items) {
        if (entry.separator)
            groups.emplace_back();
        else
            groups.back().push_back(MenuModel::command_of(entry.id));
    }
    return groups;
}

// The choices that exclude each other stand together in "显示", in the order of their numbers,
// each item naming its number, with the item that asks for another number last.
TEST(MenuModel, TheDisplayMenusChoicesStandInGroupsInTheOrderOfTheirNumbers) {
    MenuModel model;
    const auto groups = groups_of(model.menu(MenuName::display));
    using Commands = std::vector<Command>;
    Commands sizes, columns;
    for (const CommandNumber& size : icon_size_items) {
        sizes.push_back(size.command);
        const std::string number = std::to_string(size.number);
        const MenuItem* entry = model.find(size.command);
        ASSERT_NE(entry, nullptr);
        EXPECT_NE(entry->text.find(number + "x" + number), std::string::npos) << entry->text;
    }
    sizes.push_back(Command::custom_icon_size);
    for (const CommandNumber& count : column_count_items)
        columns.push_back(count.command);
    columns.push_back(Command::custom_column_count);
    const Commands automatic = {Command::toggle_auto_horizontal, Command::toggle_auto_vertical};
    for (const Commands& group : {sizes, columns, automatic})
        EXPECT_NE(std::find(groups.begin(), groups.end(), group), groups.end())
            << "a group of its own, beginning with command " << static_cast<int>(group.front());
    // The check mark of n columns goes on the n-th of the column items: the item of the command
    // for n columns.
    for (std::size_t k = 0; k < std::size(column_count_items); ++k) {
        const MenuItem* entry = model.find(column_count_items[k].command);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->text, menu_text::column_items[k]);
    }
}

// What cannot be undone (deleting an item, ending the program) stands last, away from the rest.
TEST(MenuModel, DeletingAndExitingStandLastBehindASeparator) {
    MenuModel model;
    for (auto [name, command] : {std::pair{MenuName::item, Command::delete_selected_item},
                                 std::pair{MenuName::tray, Command::exit_program}}) {
        const auto groups = groups_of(model.menu(name));
        EXPECT_EQ(groups.back(), std::vector<Command>{command});
    }
}

// Every item of the five menus that names a command does something when chosen: a command that
// reached no room would leave everything as it was.
struct EveryCommand : testing::LauncherFixture {
    // A category of three items, the second (a folder, offered for preview) selected, on a
    // window docked at the screen's left edge.
    void start_on_a_category() {
        app.reset();
        for (const auto& entry : std::filesystem::directory_iterator(fake.folder.path()))
            std::filesystem::remove_all(entry.path());
        // Written straight, without the launcher's flush to the disk: this runs for every command.
        for (const char* file : {"targets/a.exe", "targets/c.exe", "targets/folder/inside.txt"})
            fake.folder.write(file, "x");
        for (const char* name : {"a", "b", "c"})
            fake.folder.write(fake.data(name + std::string(".png")), std::string("IMG ") + name);
        fake.folder.write(fake.data("c.ini"), item("a", "##APP##targets\\a.exe", "a.png") +
                                                  item("b", "##APP##targets\\folder", "b.png") +
                                                  item("c", "##APP##targets\\c.exe", "c.png"));
        fake.folder.write(fake.data("d.ini"), "");
        start("上次打开=c\r\n");
        ASSERT_TRUE(select("b"));
        probe().folder_preview.preview_directory = run_dir() + "\\targets\\folder\\";
        probe().folder_preview.preview_offered = true;
        fake.window.rect = {-300, 100, 318, 294}; // docked at the left edge
    }

    // Everything a command can change that shows outside the launcher or in its state.
    std::string observed() const {
        std::ostringstream out;
        const auto& d = fake.dialogs;
        out << d.shown.size() << ' ' << d.asked.size() << ' ' << d.files_asked.size() << ' '
            << d.folder_prompts.size() << ' ' << d.colors_offered.size() << ' ' << fake.forms.shown.size()
            << '\n';
        const auto& w = fake.window;
        out << w.surface.copies_received << ' ' << w.visible << w.topmost << w.destroyed << ' ' << w.rect.x
            << ',' << w.rect.y << ',' << w.rect.width << ',' << w.rect.height << ' ' << w.restores << ' '
            << w.panel_shown << w.preview_shown << ' ' << w.tray_adds << ' ' << w.drop_installs << ' '
            << w.caption_text << '\n';
        const auto& sh = fake.shell;
        out << sh.opened.size() << ' ' << sh.started.size() << ' ' << sh.shown_in_folder.size() << ' '
            << sh.written.size() << ' ' << sh.icon_requests.size() << ' ' << fake.system.monitor_offs << ' '
            << fake.sound.played.size() << '\n';
        for (const auto& [key, value] : fake.registry.values)
            out << key << '=' << value << '\n';
        for (const auto& entry : std::filesystem::recursive_directory_iterator(fake.folder.path())) {
            out << entry.path().string();
            if (entry.is_regular_file())
                out << ' ' << fake.folder.read(entry.path().lexically_relative(fake.folder.path()).string());
            out << '\n';
        }
        for (const Item& it : probe().catalogue.items)
            out << it.name << ' ';
        out << probe().catalogue.selected_item << ' ' << probe().options.icon_size << ' '
            << probe().colors.back_color << ' ' << probe().background.on << '\n';
        return out.str();
    }
};

TEST_F(EveryCommand, EveryCommandOfTheMenusIsCarriedOut) {
    const MenuModel designed;
    for (MenuName name : all_menus) {
        for (const MenuItem& entry : designed.menu(name).items) {
            const Command command = MenuModel::command_of(entry.id);
            if (command == Command::none) continue;
            SCOPED_TRACE(entry.text);
            start_on_a_category();
            const std::string before = observed();
            bool exited = false;
            try {
                app->run_command(command);
            } catch (const testing::ProcessExit&) {
                exited = true;
            }
            EXPECT_TRUE(exited || observed() != before) << "nothing happened: command " << entry.id;
        }
    }
}

} // namespace
} // namespace korvane
