#pragma once
// A launcher on the fakes with a data folder the test fills: categories, items and icons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/categories.h"
#include "catalogue/items.h"
#include "core/launcher.h"
#include "core/settings_store.h"
#include "support/fakes.h"

namespace korvane::testing {

struct CatalogueFixture : ::testing::Test {
    FakeHost fake;
    std::unique_ptr<Launcher> app;

    // Starts the launcher on the data folder as written so far.
    void start(const std::string& settings = "") {
        if (!settings.empty()) fake.folder.write("data/data.s", "[类别数据]\r\n" + settings);
        app = std::make_unique<Launcher>(fake.host());
        app->on_created();
    }
    LauncherState& state() { return app->state; }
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

    std::string setting(const char* key) const {
        return settings_read(*app, settings_keys::category_section, key);
    }
    std::string stored_order() const { return setting(settings_keys::category_order); }

    // Names of the tabs whose colours mark them selected.
    std::vector<std::string> selected_tabs() const {
        std::vector<std::string> names;
        const LauncherState& s = app->state;
        for (size_t i = 0; i < s.tab_files.size(); ++i)
            if (s.tab_back_colors.at(i) == selected_tab_back_color) names.push_back(s.tab_files[i]);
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
        return "[" + name + "]\r\n文件位置=" + target +
               "\r\n运行参数=null\r\n图标位置=null\r\n图标hash=" + icon + "\r\n";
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
