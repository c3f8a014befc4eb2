/*
 * Drives the display menu of a running launcher and checks what reaches the settings file: icon
 * sizes, column counts, the two automatic arrangements and the label length, each stored under its
 * key and laid out again at once. A KeyLog wraps the fake files so that every write of the
 * settings file yields the lines it changed. The fixture starts on a category of five items, so
 * cell sizes and columns can be measured. Typed values are checked against each box's range, and
 * restarts read back what was stored.
 */
#include "appearance/display_settings.h"

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>

#include "catalogue/items.h"
#include "core/text.h"
#include "support/launcher_fixture.h"
#include "window/frame.h"
#include "window/painting.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

using Names = std::vector<std::string>;

// Real files that remember, for every write of the settings file, the lines it changed: the
// order in which the keys were stored.
class KeyLog : public RefusingFiles {
  public:
    using RefusingFiles::RefusingFiles;
    // Only the settings file is inspected; every write still passes through to the wrapped files,
    // so a restart reads what was stored.
    bool write_all(const std::string& p, std::string_view bytes) override {
        // The size check keeps compare from being asked for a position before the start of a short
        // path.
        if (p.size() >= 6 && p.compare(p.size() - 6, 6, "data.s") == 0) {
            std::set<std::string> now;
            std::istringstream in{std::string(bytes)};
            // Lines are compared without their carriage returns, so a line ending cannot make an
            // unchanged key look new.
            for (std::string line; std::getline(in, line);)
                now.insert(text::replace_all(line, "\r", ""));
            // Within one write, new lines come out in the set's byte order, not in file order;
            // across writes they follow the order of the writes. before_ starts empty, so the
            // first write logs every line.
            for (const std::string& line : now)
                if (!before_.count(line)) stored.push_back(line);
            before_ = now;
        }
        return RefusingFiles::write_all(p, bytes);
    }
    Names stored; // "key=value", in the order written

  private:
    std::set<std::string> before_;
};

// A category of five items opened at start, the launcher's files going through the key log.
struct DisplayTest : LauncherFixture {
    // log wraps fake.files and the launcher is handed &log, so the launcher's writes go through
    // the log.
    KeyLog log{fake.files};
    void SetUp() override { start_with(""); }
    void start_with(const std::string& settings) {
        // The running launcher ends before its data files are rewritten.
        app.reset();
        std::string sections;
        for (const char* name : {"a", "b", "c", "d", "e"}) {
            write_data(std::string(name) + ".png", std::string("IMG") + name);
            sections += item(name, make_target(std::string(name) + ".exe"), std::string(name) + ".png");
        }
        write_data("c.ini", sections);
        // stored is cleared after the start, so the log holds only writes made by the test's own
        // commands.
        start("上次打开=c\r\n" + settings, &log);
        log.stored.clear();
    }
    // The launcher ends and starts again on the files it left.
    void restart() {
        app.reset();
        make(&log).on_created();
    }
    // The ticked items of the "显示" menu, in menu order, as a popup would show them.
    Names ticked() {
        // sync_menus runs first, so the check marks reflect the current options.
        app->sync_menus();
        Names names;
        for (const MenuItem& item : probe().menus.menu(MenuName::display).items)
            if (item.checked) names.push_back(item.text);
        return names;
    }
    std::vector<int> columns_of_items() {
        std::vector<int> xs;
        for (const Item& item : probe().catalogue.items)
            xs.push_back(item.cell.x / std::max(1, item.cell.width));
        return xs;
    }
};

TEST_F(DisplayTest, IconSizesTickOneItemStoreTheSizeAndResizeTheCells) {
    // At start the 64 size and the two-column item are ticked.
    EXPECT_EQ(ticked(), (Names{"图标大小 64x64", "双列显示"}));
    struct Case {
        Command command;
        int size;
        const char* item;
    } cases[] = {{Command::icon_size_48, 48, "图标大小 48x48"},
                 {Command::icon_size_32, 32, "图标大小 32x32"},
                 {Command::icon_size_28, 28, "图标大小 28x28"},
                 {Command::icon_size_20, 20, "图标大小 20x20"},
                 {Command::icon_size_64, 64, "图标大小 64x64"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        log.stored.clear();
        app->run_command(c.command);
        EXPECT_EQ(probe().options.icon_size, c.size);
        EXPECT_EQ(log.stored, (Names{"图片大小=" + std::to_string(c.size)}));
        EXPECT_EQ(ticked(), (Names{c.item, "双列显示"}));
        const ItemCell cell = probe().catalogue.items.at(0).cell;
        // A cell is the icon plus 16 label characters at 7 pixels each plus 6 wide, and the icon
        // plus 8 high; for 48 that is 48 + 112 + 6 = 166 by 56.
        EXPECT_EQ(cell.width, c.size + 16 * 7 + 6);
        EXPECT_EQ(cell.height, c.size + 8);
    }
    app->run_command(Command::icon_size_20);
    // 20 + 112 + 6 = 138; the second item, in the other column, has the same cell size.
    EXPECT_EQ(probe().catalogue.items.at(1).cell.width, 138) << "20 pixels, two columns, labels of 16";
    EXPECT_EQ(probe().catalogue.items.at(1).cell.height, 28);
}

TEST_F(DisplayTest, ACustomIconSizeTicksNoSizeNowOrAfterARestart) {
    fake.dialogs.inputs = {std::string("100")};
    app->run_command(Command::custom_icon_size);
    ASSERT_EQ(fake.dialogs.asked.size(), 1u);
    EXPECT_EQ(fake.dialogs.asked[0].prompt, "设置图标大小：");
    EXPECT_EQ(fake.dialogs.asked[0].title, "设置图标大小");
    EXPECT_EQ(fake.dialogs.asked[0].initial, "128");
    EXPECT_EQ(probe().options.icon_size, 100);
    EXPECT_EQ(log.stored, (Names{"图片大小=100"}));
    // A size that matches no menu item leaves every size item unticked, and only the column item
    // remains.
    EXPECT_EQ(ticked(), (Names{"双列显示"}));
    EXPECT_TRUE(fake.window.visible) << "the window is back after the grid was loaded again";

    // After the restart the stored 100 is read back, still with no size ticked.
    restart();
    EXPECT_EQ(probe().options.icon_size, 100);
    EXPECT_EQ(ticked(), (Names{"双列显示"}));
}

// What the three boxes take: a whole number in the box's range, blanks around it allowed.
// Anything else is told with the range, and the value and the settings stay as they were.
TEST_F(DisplayTest, TypedNumbersOutsideTheirBoxsRangeAreRefusedAndChangeNothing) {
    // Each box pairs its command with its range, its settings key and a getter for the value in
    // use, so one loop covers all three.
    struct Box {
        Command command;
        NumberRange range;
        const char* key;
        std::function<int(const LauncherProbe&)> value;
    } boxes[] = {
        {Command::custom_icon_size, icon_size_range, settings_keys::icon_size,
         [](const LauncherProbe& p) { return p.options.icon_size; }},
        {Command::custom_column_count, column_count_range, settings_keys::column_count,
         [](const LauncherProbe& p) { return p.catalogue.column_count; }},
        {Command::custom_label_length, label_length_range, settings_keys::label_length,
         [](const LauncherProbe& p) { return p.options.label_length; }},
    };
    for (const Box& box : boxes) {
        SCOPED_TRACE(static_cast<int>(box.command));
        const std::string low = std::to_string(box.range.low), high = std::to_string(box.range.high);
        // The refused inputs are letters, an empty box, a sign, trailing units, a fraction, one
        // past each end, and a number too large for an int.
        for (const std::string& refused :
             {std::string("abc"), std::string(""), std::string("-3"), std::string("12px"), std::string("3.5"),
              std::to_string(box.range.low - 1), std::to_string(box.range.high + 1),
              std::string("99999999999999999999")}) {
            SCOPED_TRACE(refused);
            // The value and the stored setting are read before each try, so each check compares
            // against that try's starting point, whatever earlier tries left.
            const int before = box.value(probe());
            const std::string stored = setting(box.key);
            fake.dialogs.shown.clear();
            fake.dialogs.inputs = {refused};
            app->run_command(box.command);
            // shown was cleared just before, so exactly one message is expected for each refused
            // input.
            EXPECT_EQ(messages(), Names{"请输入 " + low + " 到 " + high + " 之间的整数。"});
            EXPECT_EQ(box.value(probe()), before);
            EXPECT_EQ(setting(box.key), stored);
        }
        // Blanks around the high end are accepted, then the low end, so both ends of every range
        // are stored.
        for (const std::string& typed : {" " + high + " ", low}) {
            fake.dialogs.shown.clear();
            fake.dialogs.inputs = {typed};
            app->run_command(box.command);
            EXPECT_TRUE(messages().empty());
            const int number = std::stoi(typed);
            EXPECT_EQ(setting(box.key), std::to_string(number));
            // The columns laid out are those the window holds once widened to its work area.
            if (box.command == Command::custom_column_count)
                EXPECT_EQ(box.value(probe()),
                          std::min(number, (1280 - catalogue().items_left - 12) /
                                               item_cell_size(probe().options.icon_size,
                                                              probe().options.label_length, probe().scale)
                                                   .width));
            else
                EXPECT_EQ(box.value(probe()), number);
            paint_launcher(window_context(), 1); // the grid is drawn at the range's ends without trouble
        }
    }
    // A nullopt answer is a cancelled box.
    fake.dialogs.inputs = {std::nullopt};
    log.stored.clear();
    fake.dialogs.shown.clear();
    app->run_command(Command::custom_icon_size);
    EXPECT_TRUE(log.stored.empty()) << "a cancelled box changes nothing";
    EXPECT_TRUE(messages().empty());
}

TEST_F(DisplayTest, ColumnItemsStoreTheCountAndSwitchTheAutomaticArrangementsOff) {
    // A fixed column item stores the count and switches both automatic arrangements off.
    app->run_command(Command::three_columns);
    EXPECT_EQ(log.stored, (Names{"横向图标列数=3", "自动横排=F", "自动竖排=F"}));
    EXPECT_EQ(ticked(), (Names{"图标大小 64x64", "三列显示"}));
    // Five items in three columns fill row by row: 0, 1, 2, then 0, 1.
    EXPECT_EQ(columns_of_items(), (std::vector<int>{0, 1, 2, 0, 1}));

    fake.dialogs.inputs = {std::string(" 3 ")};
    app->run_command(Command::custom_column_count);
    ASSERT_FALSE(fake.dialogs.asked.empty());
    EXPECT_EQ(fake.dialogs.asked.back().prompt, "请输入横向显示列数：");
    EXPECT_EQ(fake.dialogs.asked.back().title, "设置列数");
    EXPECT_EQ(fake.dialogs.asked.back().initial, "1");
    EXPECT_EQ(setting(settings_keys::column_count), "3");
    // Three columns typed in the box tick the custom item, not the three-column one, so the tick
    // follows the command used and not the count.
    EXPECT_EQ(ticked(), (Names{"图标大小 64x64", "自定义列数"}));
    EXPECT_EQ(columns_of_items(), (std::vector<int>{0, 1, 2, 0, 1}));

    app->run_command(Command::toggle_auto_vertical);
    app->run_command(Command::one_column);
    EXPECT_FALSE(probe().options.vertical()) << "a column item ends the automatic arrangement";
    // After the restart, the one-column choice and the arrangement left off are read back from the
    // file.
    restart();
    EXPECT_EQ(ticked(), (Names{"图标大小 64x64", "单列显示"}));
    EXPECT_EQ(columns_of_items(), (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST_F(DisplayTest, AutomaticArrangementsAreTogglesThatExcludeEachOther) {
    app->run_command(Command::toggle_auto_horizontal);
    // Switching one arrangement on also stores the other one as off.
    EXPECT_EQ(log.stored, (Names{"自动横排=T", "自动竖排=F"}));
    EXPECT_EQ(ticked(), (Names{"图标大小 64x64", "自动横排"}));

    log.stored.clear();
    app->run_command(Command::toggle_auto_vertical);
    EXPECT_EQ(log.stored, (Names{"自动竖排=T", "自动横排=F"}));
    EXPECT_EQ(ticked(), (Names{"图标大小 64x64", "自动竖排"}));
    EXPECT_TRUE(probe().options.vertical());
    // The refresh lays the items out again, so their cells show the vertical order.
    app->run_command(Command::refresh_items);
    const auto& items = probe().catalogue.items;
    EXPECT_EQ(items.at(1).cell.x, items.at(0).cell.x) << "the items run top to bottom";
    EXPECT_GT(items.at(1).cell.y, items.at(0).cell.y);

    // Off again: nothing moves and no item of the group stays ticked.
    const auto cells = fields(items, &Item::cell);
    // Turning the arrangement off stores only its own key.
    log.stored.clear();
    app->run_command(Command::toggle_auto_vertical);
    EXPECT_EQ(log.stored, (Names{"自动竖排=F"}));
    EXPECT_EQ(ticked(), (Names{"图标大小 64x64"}));
    EXPECT_EQ(fields(items, &Item::cell), cells);
}

// Stored values that are no number in range (written by hand, or by an earlier version) read as
// they always did, and odd ones do no harm.
TEST_F(DisplayTest, TheLabelLengthIsStoredAndOddStoredNumbersDoNoHarm) {
    fake.dialogs.inputs = {std::string("8")};
    app->run_command(Command::custom_label_length);
    // The label box opens on 16, the default length; 8 characters at 7 pixels make the cell 64 +
    // 56 + 6 = 126 wide.
    EXPECT_EQ(fake.dialogs.asked.back().initial, "16");
    EXPECT_EQ(fake.dialogs.asked.back().prompt, "设置项目显示长度：");
    EXPECT_EQ(probe().options.label_length, 8);
    EXPECT_EQ(probe().catalogue.items.at(0).cell.width, 64 + 8 * 7 + 6);
    // Each odd value is written straight into the settings, so the launcher reads it on restart
    // without the box's range check.
    for (const char* stored : {"-30", "2147483647", "-9", "x"}) {
        SCOPED_TRACE(stored);
        ASSERT_TRUE(probe().settings.write(settings_keys::label_length, stored));
        restart();
        app->run_command(Command::toggle_auto_horizontal); // fits the columns to cells of that width
        paint_launcher(window_context(), 1);
        app->run_command(Command::toggle_auto_horizontal);
    }
    EXPECT_EQ(probe().options.label_length, 16) << "\"x\" stored: the default length";
}

} // namespace
