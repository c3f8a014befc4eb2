#include "launcher/menus.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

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

// The texts of a menu in order, a separator written as "-".
std::vector<std::string> texts_of(const Menu& menu) {
    std::vector<std::string> texts;
    for (const MenuItem& entry : menu.items)
        texts.push_back(entry.separator ? "-" : entry.text);
    return texts;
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

TEST(MenuModel, MenusCarryTheirTitles) {
    MenuModel model;
    const std::map<MenuName, std::string> titles = {{MenuName::settings, "设置"},
                                                    {MenuName::display, "显示"},
                                                    {MenuName::category, "类别"},
                                                    {MenuName::item, "项目"},
                                                    {MenuName::tray, "托盘右键"}};
    for (const auto& [name, title] : titles) {
        EXPECT_EQ(model.menu(name).title, title);
    }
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

TEST(MenuModel, DisplayAndTrayMenusKeepTheirOrder) {
    MenuModel model;
    using Texts = std::vector<std::string>;
    EXPECT_EQ(texts_of(model.menu(MenuName::display)), (Texts{"自定义项目长度",
                                                              "-",
                                                              "图标大小 64x64",
                                                              "图标大小 48x48",
                                                              "图标大小 32x32",
                                                              "图标大小 28x28",
                                                              "图标大小 20x20",
                                                              "自定义图标大小",
                                                              "-",
                                                              "单列显示",
                                                              "双列显示",
                                                              "三列显示",
                                                              "四列显示",
                                                              "自定义列数",
                                                              "-",
                                                              "自动横排",
                                                              "自动竖排",
                                                              "-",
                                                              "载入背景图",
                                                              "设置背景图",
                                                              "关闭背景图"}));
    EXPECT_EQ(texts_of(model.menu(MenuName::tray)),
              (Texts{"显示窗口(仅显示)", "显示窗口(居中)", "-", "关闭显示器", "-", "退出程序"}));
}

} // namespace
} // namespace korvane
