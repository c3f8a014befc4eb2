#pragma once
// A launcher on the fakes, for every test of the launcher's rooms: a data folder the test
// fills (categories, items, icons), the launcher made and started on it, and short ways to
// its rooms' state and contexts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "appearance/color_scheme.h"
#include "catalogue/categories.h"
#include "catalogue/items.h"
#include "launcher/launcher.h"
#include "launcher/probe.h"
#include "settings/settings_file.h"
#include "support/fakes.h"

namespace korvane::testing {

// One member of every record, in order: fields(probe().catalogue.items, &Item::cell).
template <typename Record, typename Field>
std::vector<Field> fields(const std::vector<Record>& records, Field Record::*member) {
    std::vector<Field> out;
    for (const Record& record : records)
        out.push_back(record.*member);
    return out;
}

struct LauncherFixture : ::testing::Test {
    FakeHost fake;
    std::unique_ptr<Launcher> app;
    // Inside the launcher: its rooms' state, operations and contexts.
    LauncherProbe probe() { return LauncherProbe(*app); }
    LauncherProbe probe() const { return LauncherProbe(*app); }

    // Makes the launcher without starting it (no window created yet); files go through
    // `files` when given (a file system that refuses writes, say).
    Launcher& make(Files* files = nullptr) {
        app.reset(); // the launcher before, and its lock, go first
        app = std::make_unique<Launcher>(files ? fake.host_with(*files) : fake.host());
        return *app;
    }
    // Makes the launcher and starts it on the data folder as written so far, up to the message
    // loop's first turn after the window showed (the chime of the first load, the tray icon);
    // `settings` are keys of "类别数据" written to the settings file first.
    void start(const std::string& settings = "", Files* files = nullptr) {
        if (!settings.empty()) fake.folder.write("data/data.s", "[类别数据]\r\n" + settings);
        make(files).on_created();
        fake.timers.advance(0);
    }
    // The canvases start-up would make, for tests that work on a launcher not started.
    void give_canvases() {
        probe().painter.back_canvas = fake.window.make_canvas();
        probe().painter.scratch_canvas = fake.window.make_canvas();
    }

    Catalogue& catalogue() { return probe().catalogue; }
    CatalogueContext& catalogue_context() { return probe().catalogue_context; }
    IntakeContext& intake_context() { return probe().intake_context; }
    LaunchContext& launch_context() { return probe().launch_context; }
    WindowContext& window_context() { return probe().window_context; }

    // The names of the items shown, in order.
    std::vector<std::string> item_names() const { return fields(probe().catalogue.items, &Item::name); }
    // Names of the tabs, in order.
    std::vector<std::string> tab_names() const { return fields(probe().catalogue.tabs, &Tab::name); }
    // Selects the item of that name; false when no item has it.
    bool select(const std::string& name) {
        const auto& items = probe().catalogue.items;
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].name != name) continue;
            probe().catalogue.selected_item = static_cast<int>(i) + 1;
            return true;
        }
        return false;
    }

    // Files go through the launcher's own file access, so GBK names land as the launcher sees them.
    void write_data(const std::string& name, const std::string& bytes) {
        fake.files.make_directory(run_dir() + "\\data");
        fake.files.write_all(data_path(name), bytes);
    }
    std::string read_data(const std::string& name) const {
        return fake.files.read_all(data_path(name)).value_or("");
    }
    bool data_exists(const std::string& name) const { return fake.files.exists(data_path(name)); }
    std::string data_path(const std::string& name) const { return run_dir() + "\\data\\" + name; }
    std::string run_dir() const { return fake.folder.native(); }

    std::string setting(const char* key) const { return probe().settings.read(key); }
    std::string stored_order() const { return setting(settings_keys::category_order); }

    // Names of the tabs whose colours mark them selected.
    std::vector<std::string> selected_tabs() const {
        std::vector<std::string> names;
        const Catalogue& s = probe().catalogue;
        for (size_t i = 0; i < s.tabs.size(); ++i)
            if (s.tab_colors.at(i).back == selected_tab_back_color) names.push_back(s.tabs[i].name);
        return names;
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const auto& m : fake.dialogs.shown)
            texts.push_back(m.text);
        return texts;
    }

    // One item section as the launcher stores it.
    static std::string item(const std::string& name, const std::string& target, const std::string& icon) {
        return with_item_keys("", name,
                              {{item_keys::target, target},
                               {item_keys::arguments, stored_none},
                               {item_keys::icon_source, stored_none},
                               {item_keys::icon_hash, icon}});
    }
    // A target file under the run directory, stored with the run-directory marker.
    std::string make_target(const std::string& file) {
        fake.files.make_directory(run_dir() + "\\targets");
        fake.files.write_all(run_dir() + "\\targets\\" + file, "x");
        return "##APP##targets\\" + file;
    }
    static std::string missing_target() { return "C:\\没有\\gone.exe"; }
};

} // namespace korvane::testing
