// Large drops: the items go into the category file in batches, with the bytes adding them one
// by one would give, in the category the drop began in; names are checked against the file and
// the drop itself; refusals and changes made meanwhile lose nothing silently; the top bar counts.
#include "intake/drop_batch.h"

#include <functional>
#include <map>
#include <set>
#include <stdexcept>

#include "core/ini.h"
#include "intake/drops.h"
#include "intake/icon_extraction.h"
#include "intake/icon_files.h"
#include "intake/recording_files.h"
#include "launcher/menus.h"
#include "settings/save_failure.h"
#include "support/launcher_fixture.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

using Names = std::vector<std::string>;

// Real files; the writes of one file (by the end of its path) are counted, and those whose
// numbers are in `refused` (from 1) are refused, as on a full disk.
class CountedWrites : public ForwardingFiles {
  public:
    using ForwardingFiles::ForwardingFiles;
    std::string watched = "\\c.ini";
    int writes = 0;
    std::set<int> refused;
    std::string fails; // a write to a file of this name throws, as a failure deep in the system would

    // Order matters here. The `fails` check comes first, so a throwing write is never counted.
    // `++writes` runs only when the path ends with `watched`, because `&&` short-circuits. With
    // `refused = {2}`, the first watched write makes `writes` 1 and goes through; the second makes
    // it 2 and returns false without touching the disk.
    bool write_all(const std::string& p, std::string_view bytes) override {
        if (!fails.empty() && ends_with(p, fails)) throw std::runtime_error("write failed");
        if (ends_with(p, watched) && refused.count(++writes)) return false;
        return inner_.write_all(p, bytes);
    }

  private:
    // The size check keeps the offset from going below zero. An empty `end` would match every
    // path, which is why `write_all` tests `fails` for emptiness first.
    static bool ends_with(const std::string& p, const std::string& end) {
        return p.size() >= end.size() && p.compare(p.size() - end.size(), end.size(), end) == 0;
    }
};

// --- the batch on its own -------------------------------------------------------------------------

struct BatchTest : ::testing::Test {
    TempFolder folder;
    PosixFiles files;
    // Each test gets one category file in its own temporary folder, written and read through real
    // files.
    std::string path = folder.native() + "\\c.ini";
    void put(const std::string& text) { files.write_all(path, text); }
    // A file that cannot be read comes back as "<missing>". No expected text equals that, so a
    // lost file shows up as a plain mismatch instead of an exception.
    std::string file() const { return files.read_all(path).value_or("<missing>"); }
};

// The file name is the section plus ".exe", so `batch_item("q", …)` carries the file name "q.exe"
// that a conflict reports.
BatchItem batch_item(const std::string& section, ItemKeyList keys) {
    return {section + ".exe", section, std::move(keys)};
}

// Items of every shape adding makes, and the odd names and values writing one by one copes with.
const std::vector<BatchItem> assorted = {
    batch_item("编辑器", {{"文件位置", "C:\\a\\编辑器.exe"}, {"运行参数", "null"}, {"图标hash", "h1.ico"}}),
    batch_item(" Tools ", {{"文件位置", "##APP##Tools"}, {"图标hash", "h2.ico"}}), // blanks around: trimmed
    batch_item("Quoted", {{"文件位置", "x.exe"},
                          {"运行参数", "\"C:\\My Files\\a.txt\""},
                          {"图标位置", "##APP##icons.dll,3"},
                          {"图标hash", "h3.png"}}),
    batch_item("odd",
               {{"文件位置", "  two\r\nlines"}, {"图标hash", "h4.ico"}}), // leading blanks, a second line
    batch_item("early", {{"图标hash", "h5.ico"}, {"文件位置", "e"}}),     // the icon key still goes last
    batch_item("  ", {{"文件位置", "top"}, {"图标hash", "h6.ico"}}),      // no name: the unnamed section
    batch_item("a\nb", {{"文件位置", "x"}, {"图标hash", "h7.ico"}}),      // cannot be written at all
    batch_item("last", {{"文件位置", "l"}, {"图标hash", "h8.bmp"}}),
};

TEST_F(BatchTest, ItemsComeOutAsWritingThemOneByOneGives) {
    const struct {
        const char* what;
        std::string text;
    } files_before[] = {
        {"empty", ""},
        {"a byte order mark only", "\xEF\xBB\xBF"},
        {"a last line without a line end", "[a]\r\nx=1"},
        {"a lone CR at the end", "[a]\r\nx=1\r"},
        {"LF line ends and blank lines after", "[a]\nx=1\n\n\n"},
        {"keys before any section", "k=v"},
    };
    // For each starting text, the expected bytes come from folding `with_item_keys` over
    // `assorted` in order. That is the one-by-one result the batch has to reproduce byte for byte.
    for (const auto& before : files_before) {
        SCOPED_TRACE(before.what);
        std::string expected = before.text;
        for (const BatchItem& i : assorted)
            expected = with_item_keys(expected, i.section, i.keys);
        put(before.text);
        // The batch is made after `put`, so it starts from the same text that `expected` was built
        // from.
        DropBatch batch(files, path);
        for (size_t n = 0; n < assorted.size(); ++n) {
            batch.add(assorted[n]);
            // After the third item (index 2), a write splits the run into three items and then
            // five. The final file must still equal the unsplit result.
            if (n == 2) {
                EXPECT_TRUE(batch.write().written); // a batch boundary changes nothing
            }
        }
        EXPECT_TRUE(batch.write().written);
        EXPECT_EQ(file(), expected);
        // `pending()` counts items added but not yet saved. After a successful write nothing is
        // left.
        EXPECT_EQ(batch.pending(), 0u);
    }
}

TEST_F(BatchTest, NamesMatchAsSectionNamesDo) {
    // "Notepad" and "notepad" differ only in case. 工具 is a section with no keys.
    put("[Notepad]\r\nx=1\r\n[工具]\r\n[notepad]\r\n");
    DropBatch batch(files, path);
    // " NOTEPAD " finds both case variants once its blanks are ignored, so the count is 2.
    // "notepad.exe" is a file name, not a section name, so it finds none.
    EXPECT_EQ(batch.sections_named(" NOTEPAD "), 2);
    EXPECT_EQ(batch.sections_named("工具"), 1);
    EXPECT_EQ(batch.sections_named("notepad.exe"), 0);
    // Sections that differ only in case are each counted, giving 3.
    EXPECT_EQ(batch.section_count(), 3);
    batch.add(batch_item("New", {{"文件位置", "n"}, {"图标hash", "n.ico"}}));
    EXPECT_EQ(batch.sections_named("new"), 1) << "the drop's own names count before they are written";
    EXPECT_EQ(batch.section_count(), 4);
}

TEST_F(BatchTest, ARefusedWriteKeepsItsItemsForTheNextOne) {
    put("[a]\r\n");
    RefusingFiles refusing(files);
    // `RefusingFiles` wraps the real files, so flipping `refuse_writes` decides whether the next
    // write reaches the disk.
    DropBatch batch(refusing, path);
    batch.add(assorted[0]);
    batch.add(assorted[1]);
    refusing.refuse_writes = true;
    // The refused write leaves the file byte for byte as it was. Both items stay pending, to be
    // carried by the next write.
    EXPECT_FALSE(batch.write().written);
    EXPECT_EQ(file(), "[a]\r\n");
    EXPECT_EQ(batch.pending(), 2u);
    batch.add(assorted[2]);
    refusing.refuse_writes = false;
    // This write carries the two earlier items plus the third, in the order added. " Tools " lands
    // trimmed as "Tools".
    EXPECT_TRUE(batch.write().written);
    EXPECT_EQ(ini::section_names(file()), (Names{"a", "编辑器", "Tools", "Quoted"}));

    batch.add(assorted[7]);
    refusing.refuse_writes = true;
    EXPECT_FALSE(batch.write().written);
    // After `drop_pending` hands the unsaved item back, its name no longer counts as taken, so
    // "last" finds no section.
    EXPECT_EQ(batch.drop_pending().size(), 1u) << "what the last write could not save is given back";
    EXPECT_EQ(batch.sections_named("last"), 0);
}

TEST_F(BatchTest, AFileChangedMeanwhileGetsThePendingItemsOnTopAndTakenNamesBack) {
    put("[a]\r\n");
    DropBatch batch(files, path);
    batch.add(batch_item("p", {{"文件位置", "p"}, {"图标hash", "p.ico"}}));
    batch.add(batch_item("q", {{"文件位置", "q"}, {"图标hash", "q.ico"}}));
    const std::string changed = "[a]\r\n文件位置=moved\r\n[Q]\r\n文件位置=renamed\r\n";
    // The batch sees this text at write time, not the text it started from.
    put(changed); // another command wrote the file: an item renamed to "Q"
    BatchWrite result = batch.write();
    EXPECT_TRUE(result.written);
    // "q" meets the new "Q" regardless of case, so it is reported by its file name and not
    // written. "p" is appended after the changed text, which is kept as it stands.
    ASSERT_EQ(result.conflicts.size(), 1u);
    EXPECT_EQ(result.conflicts[0].file_name, "q.exe");
    EXPECT_EQ(file(), changed + "[p]\r\n文件位置=p\r\n图标hash=p.ico\r\n");
}

TEST_F(BatchTest, ACategoryFileGoneMeanwhileIsNotMadeAgain) {
    put("[a]\r\n");
    DropBatch batch(files, path);
    batch.add(assorted[0]);
    files.remove_file(path); // the category deleted, or renamed away
    BatchWrite result = batch.write();
    // The file was there when the batch began, so its disappearance is reported rather than
    // repaired. The unwritten item comes back in `dropped`, and no file is created.
    EXPECT_TRUE(result.category_gone);
    EXPECT_EQ(result.dropped.size(), 1u);
    EXPECT_FALSE(files.exists(path));

    // A category file that was not there to begin with is made.
    DropBatch fresh(files, path);
    fresh.add(assorted[0]);
    EXPECT_TRUE(fresh.write().written);
    EXPECT_EQ(ini::section_names(file()), Names{"编辑器"});
}

// --- drops on the launcher --------------------------------------------------------------------------

struct DropTest : LauncherFixture {
    // `CountedWrites` wraps the fake file system. It is handed to `start`, so every write the
    // launcher makes passes through the counter.
    CountedWrites files{fake.files};
    // A drop a test leaves unfinished may still have icon files on their way through `files`.
    void TearDown() override { app.reset(); }

    std::string shell32() const { return fake.shell.system_dir + "shell32.dll"; }
    // Categories "c" (open) and "d", "c" holding `sections`; the shell's stand-by icons in place.
    void start_categories(const std::string& sections = "") {
        // The running launcher is reset first, so each call, even inside a loop, starts a fresh
        // one over freshly written data.
        app.reset();
        write_data("c.ini", sections);
        write_data("d.ini", "");
        fake.files.make_directory(run_dir() + "\\temp");
        // Three icon groups for the shell's system library, at sides 48, 40 and 32.
        fake.shell.groups[{shell32(), standby_icon::generic}] = icon_group_bytes(48);
        fake.shell.groups[{shell32(), standby_icon::application}] = icon_group_bytes(40);
        fake.shell.groups[{shell32(), standby_icon::folder}] = icon_group_bytes(32);
        start("类别=c#@#@#d#@#@#\r\n上次打开=c\r\n", &files);
        // Writes made while starting are not counted, so tests see only the drop's own writes.
        files.writes = 0;
    }
    // A square picture of one colour, encoded as an icon group. Different sides give different
    // bytes.
    static std::string icon_group_bytes(int side) {
        image::Pixels p;
        p.width = p.height = side;
        p.argb.assign(static_cast<size_t>(side) * side, image::make_argb(10, 20, 30));
        return encode_icon_from_pixels(p, 0xFFFFFF);
    }
    std::string outside(const std::string& relative, const std::string& bytes = "x") {
        // This is the part of `relative` up to and including its last backslash, or empty when
        // there is none. For example, "again\\p010.exe" gives the folder
        // `run_dir()\outside\again\`. Only one level of subfolder is made.
        const std::string folder = run_dir() + "\\outside\\" + relative.substr(0, relative.rfind('\\') + 1);
        fake.files.make_directory(run_dir() + "\\outside");
        fake.files.make_directory(folder);
        fake.files.write_all(run_dir() + "\\outside\\" + relative, bytes);
        return run_dir() + "\\outside\\" + relative;
    }
    // n programs without icons of their own (the application icon, no message): p001.exe …
    Names programs(int n, int first = 1) {
        Names paths;
        for (int i = first; i < first + n; ++i) {
            // Numbers are padded to three digits: 7 becomes p007.exe and 401 stays p401.exe. `min`
            // caps the pad at zero for longer numbers.
            std::string number = std::to_string(i);
            paths.push_back(
                outside("p" + std::string(3 - std::min<size_t>(3, number.size()), '0') + number + ".exe"));
        }
        return paths;
    }
    static Names item_names_of(const Names& paths) {
        Names names;
        for (const std::string& p : paths)
            names.push_back(strip_extension(p.substr(p.rfind('\\') + 1)));
        return names;
    }
    // Files [from, to] (1-based) of a drop of all `paths`.
    void drop(const Names& paths, size_t from = 1, size_t to = 0) {
        // Each call hands over one file with the drop's total and its 1-based index, as the shell
        // does. A partial range leaves the drop open for a later call to continue. A `to` of 0
        // means up to the last file.
        if (to == 0) to = paths.size();
        for (size_t i = from; i <= to; ++i)
            app->on_file_dropped(static_cast<int>(paths.size()), static_cast<int>(i), {paths[i - 1], ""});
    }
    Names sections(const std::string& category = "c.ini") const {
        return ini::section_names(read_data(category));
    }
    // The title the top bar showed in the last frame.
    std::string top_bar_text() const {
        const auto& calls = fake.window.surface.received;
        for (auto call = calls.rbegin(); call != calls.rend(); ++call)
            if (call->op == "text" && call->a == 9 && call->b == 2) return call->text;
        return "<none>";
    }
    std::string unsaved_message(int count) const {
        // The expected message is the count set between the unsaved prefix and suffix, passed
        // through the same formatting a save failure uses.
        return save_failure_message(intake_text::unsaved_prefix + std::to_string(count) +
                                        intake_text::unsaved_suffix,
                                    intake_text::unsaved_then);
    }
};

TEST_F(DropTest, ItemsAreWrittenOncePerBatchInTheOrderDropped) {
    for (int n : {1, 100, 101, 250}) {
        SCOPED_TRACE(n);
        start_categories();
        const Names paths = programs(n);
        drop(paths);
        // One write per started hundred: 1, 1, 2 and 3 writes for n of 1, 100, 101 and 250.
        EXPECT_EQ(files.writes, (n + 99) / 100);
        EXPECT_EQ(sections(), item_names_of(paths));
        EXPECT_EQ(item_names(), item_names_of(paths));
        EXPECT_TRUE(messages().empty());
    }
}

TEST_F(DropTest, ItemsGatheredForAQuarterSecondAreWrittenAsABatch) {
    start_categories();
    const Names paths = programs(5);
    drop(paths, 1, 1);
    // Once `drop_batch_ms` has passed since the first file, the second file's arrival writes what
    // has gathered. That puts two items on disk while the drop is still open.
    fake.clock.uptime += drop_batch_ms;
    drop(paths, 2, 2);
    EXPECT_EQ(files.writes, 1);
    EXPECT_EQ(sections(), item_names_of({paths[0], paths[1]})) << "on disk while the drop goes on";
    drop(paths, 3, 5);
    // The last three files go in a second write when the drop ends.
    EXPECT_EQ(files.writes, 2);
    EXPECT_EQ(sections(), item_names_of(paths));
}

TEST_F(DropTest, TheFileHoldsTheBytesAddingEachFileAloneWrites) {
    write_data("a.png", "IMG");
    // The file starts with one item and then a section whose last line has no line end, so the
    // drop's first section has to be joined onto that line.
    const std::string before = item("a", make_target("a.exe"), "a.png") + "[no line end]\r\n文件位置=x";
    start_categories(before);
    fake.files.make_directory(run_dir() + "\\Tools");
    const std::string program = outside("编辑器.exe");
    fake.shell.groups[{program, 1}] = icon_group_bytes(32);
    const std::string photo = outside("photo.jpg");
    fake.shell.pictures[photo] = image::Pixels{2, 2, {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000}};
    const std::string tool = outside("tool.exe");
    const std::string links = run_dir() + "\\links\\";
    fake.shell.links[links + "With args.lnk"] = {tool, "\"x y\"", "", "", 0};
    fake.shell.links[links + "Painted.lnk"] = {tool, "", "", run_dir() + "\\icons.dll", 3};
    const Names paths = {run_dir() + "\\Tools",
                         program,
                         photo,
                         outside("b[1].txt"),
                         outside(".gitignore"),
                         links + "With args.lnk",
                         links + "Painted.lnk"};
    drop(paths);
    const std::string dropped = read_data("c.ini");
    // The two sections from before plus one for each dropped path: a folder, a program with its
    // own icon, a picture, odd names, and two links.
    EXPECT_EQ(sections().size(), 2 + paths.size());

    // The file is put back as it was, and each path is added alone. The bytes must match what the
    // drop wrote.
    write_data("c.ini", before);
    for (const std::string& path : paths)
        add_item_from_path(intake_context(), path);
    EXPECT_EQ(dropped, read_data("c.ini"));
}

TEST_F(DropTest, ANameTakenBeforeOrEarlierInTheDropIsToldAndGetsNoIconFile) {
    write_data("old.png", "IMG");
    start_categories(item("old", make_target("old.exe"), "old.png"));
    const size_t data_files_before = fake.files.list_directory(run_dir() + "\\data").size();
    // "a" is dropped three times, the last as A.EXE, and "old" is taken beforehand. The expected
    // sections show `b[1].exe` stored as b【1】, so the later b【1】.exe clashes with it. " a .exe"
    // clashes with "a" once its blanks are trimmed.
    const Names paths = {outside("1\\a.exe"), outside("2\\a.exe"),    outside("3\\A.EXE"),
                         outside("old.exe"),  outside("1\\b[1].exe"), outside("b【1】.exe"),
                         outside(" a .exe")};
    drop(paths);
    EXPECT_EQ(messages(), (Names{"a.exe 项目名称冲突！请重试。", "A.EXE 项目名称冲突！请重试。",
                                 "old.exe 项目名称冲突！请重试。", "b【1】.exe 项目名称冲突！请重试。",
                                 " a .exe 项目名称冲突！请重试。"}));
    EXPECT_EQ(sections(), (Names{"old", "a", "b【1】"}));
    // Only the two items actually added, "a" and b【1】, write an icon file.
    EXPECT_EQ(fake.files.list_directory(run_dir() + "\\data").size(), data_files_before + 2)
        << "one icon file for each item added, none for a refused name";

    // The name of an item written in an earlier batch of the same drop.
    start_categories();
    // Dialogs from the first half are cleared, so `messages()` shows only this drop's.
    fake.dialogs.shown.clear();
    Names many = programs(150);
    // The 130th file carries the name p010 from another folder. p010 was written in the first
    // batch of 100, so the clash is found against names from the drop's earlier batch. That leaves
    // 149 sections.
    many[129] = outside("again\\p010.exe");
    drop(many);
    EXPECT_EQ(messages(), Names{"p010.exe 项目名称冲突！请重试。"});
    EXPECT_EQ(sections().size(), 149u);
}

TEST_F(DropTest, ARefusedBatchIsCarriedByTheNextWriteAndALastOneRefusedIsToldWithItsCount) {
    start_categories();
    // The first write is refused. Its 100 items go with the second write, and a third write takes
    // the last 50: three writes, everything saved, and nothing shown.
    files.refused = {1};
    const Names first = programs(250);
    drop(first);
    EXPECT_EQ(files.writes, 3);
    EXPECT_EQ(sections(), item_names_of(first)) << "the refused batch went with the next one";
    EXPECT_TRUE(messages().empty());

    files.writes = 0;
    // For p251 to p400, the first write saves 100 and the second, the drop's last, is refused.
    // That loses 50 items, reported in one message carrying the count 50. 250 + 100 gives 350
    // sections.
    files.refused = {2};
    const Names second = programs(150, 251);
    drop(second);
    EXPECT_EQ(messages(), Names{unsaved_message(50)});
    EXPECT_EQ(sections().size(), 350u);
    EXPECT_EQ(item_names().size(), 350u);

    files.refused.clear();
    drop(programs(1, 401));
    // The single-file drop p401 saves normally and adds no message, so the lost count was not
    // carried over. That gives 351 sections.
    EXPECT_EQ(messages().size(), 1u) << "the count started afresh";
    EXPECT_EQ(sections().size(), 351u);
}

TEST_F(DropTest, ACategoryOpenedMidwayLeavesTheDropWritingToItsOwn) {
    start_categories();
    const Names paths = programs(150);
    drop(paths, 1, 120);
    // Category "d" is opened after 120 files, while the drop is still open.
    open_category_by_name(catalogue_context(), "d");
    drop(paths, 121, 150);
    // The rest of the drop still goes to "c", the category it began in. "d" is left empty, and the
    // grid shows "d".
    EXPECT_EQ(sections(), item_names_of(paths));
    EXPECT_EQ(read_data("d.ini"), "");
    EXPECT_TRUE(item_names().empty()) << "the category open now is shown";
}

TEST_F(DropTest, ACategoryDeletedMidwayIsNotMadeAgainAndTheUnwrittenItemsLeaveNoIconFiles) {
    start_categories();
    const Names paths = programs(150);
    drop(paths, 1, 120);
    // The first 100 items and their icons were written when the second batch began, before this
    // removal.
    fake.files.remove_file(data_path("c.ini"));
    drop(paths, 121, 150);
    // Files 101 to 150 never reach a category file: "c" is not made again, and none of their icon
    // files remain.
    EXPECT_FALSE(data_exists("c.ini"));
    EXPECT_FALSE(data_exists(icon_hash(fake.clock, "p101") + ".ico"));
    EXPECT_FALSE(data_exists(icon_hash(fake.clock, "p150") + ".ico"));
    EXPECT_TRUE(data_exists(icon_hash(fake.clock, "p100") + ".ico")) << "written before: left alone";
}

TEST_F(DropTest, AFileWrittenMeanwhileKeepsItsChangesAndANameItTookIsTold) {
    start_categories();
    const Names paths = programs(80);
    // Forty files do not fill a batch, so nothing has been written yet.
    drop(paths, 1, 40);
    write_data("x.png", "IMG");
    const std::string renamed = item("p060", make_target("x.exe"), "x.png");
    // The file now holds a single item, taking the name p060 before the drop reaches it.
    write_data("c.ini", renamed); // an item renamed to "p060" by a command run meanwhile
    drop(paths, 41, 80);
    Names expected = item_names_of(paths);
    // The drop's own p060 is dropped from the list. The renamed item stays first, with its bytes
    // kept as they were.
    expected.erase(expected.begin() + 59);
    expected.insert(expected.begin(), "p060");
    EXPECT_EQ(sections(), expected);
    EXPECT_EQ(read_data("c.ini").substr(0, renamed.size()), renamed);
    EXPECT_EQ(messages(), Names{"p060.exe 项目名称冲突！请重试。"});
}

TEST_F(DropTest, ADropIntoTheSameCategoryWhileABoxIsUpSharesTheNames) {
    start_categories();
    const std::string odd = outside("odd.xyz"); // no registered type: the icon message comes up
    const Names outer = {odd, outside("x.exe")};
    // The nested drop runs while the icon box of the outer drop's first file is up.
    fake.dialogs.while_next_box_is_up = [&] { drop({outside("other\\x.exe")}); };
    drop(outer);
    EXPECT_EQ(messages(), (Names{"获取图标失败：" + odd, "x.exe 项目名称冲突！请重试。"}));
    // The inner drop's "x" reaches the file before the outer drop's items, so the outer `x.exe`
    // meets it as a taken name.
    EXPECT_EQ(sections(), (Names{"x", "odd"}));
}

TEST_F(DropTest, TheTopBarCountsTheFilesAndTheGridReloadsOnlyWhileNewItemsLandInSight) {
    start_categories();
    // The title shown before any drop, to compare against once the drop is over.
    const std::string title = top_bar_text();
    const Names paths = programs(250);
    drop(paths, 1, 1);
    // The count is shown as the first file begins.
    EXPECT_EQ(top_bar_text(), "正在添加 1/250") << "the first file, counted as it began";
    drop(paths, 2, 100);
    EXPECT_EQ(top_bar_text(), "正在添加 100/250") << "painted as the batch is written";
    // The first batch lands in visible cells, so the grid reloads with its 100 items.
    EXPECT_EQ(item_names().size(), 100u) << "the first cells are in sight: reloaded";
    drop(paths, 101, 200);
    EXPECT_EQ(top_bar_text(), "正在添加 200/250");
    // The second batch lands out of sight, so the grid stays at 100 until the drop ends.
    EXPECT_EQ(item_names().size(), 100u) << "the grid is full: no reload until the end";
    drop(paths, 201, 250);
    // With the drop over, the title returns and every item is shown.
    EXPECT_EQ(top_bar_text(), title);
    EXPECT_EQ(item_names().size(), 250u);
}

// Under the boxes of a drop (a file without an icon of its own) the top bar counts the file
// whose box is up, and once the drop is over it shows the title again.
TEST_F(DropTest, TheCountUnderADropsBoxesIsThatOfTheFileInHand) {
    start_categories();
    const std::string title = top_bar_text();
    const Names odd = {outside("a.xyz"), outside("b.xyz"), outside("c.xyz")};
    Names counts_under_boxes;
    // The callback records the bar, lets time pass, and puts itself back. That way each of the
    // three boxes, one per file, is recorded.
    std::function<void()> meanwhile = [&] {
        counts_under_boxes.push_back(top_bar_text());
        fake.clock.uptime += 1000; // the user reads the box
        fake.dialogs.while_next_box_is_up = meanwhile;
    };
    fake.dialogs.while_next_box_is_up = meanwhile;
    drop(odd);
    EXPECT_EQ(counts_under_boxes, (Names{"正在添加 1/3", "正在添加 2/3", "正在添加 3/3"}));
    EXPECT_EQ(top_bar_text(), title);
}

TEST_F(DropTest, ItemsLandingInSightAreShownAtMostOnceASecond) {
    start_categories();
    // The surface is tall enough that every new item lands in sight.
    fake.window.surface_rect = {0, 0, 2000, 8000}; // every new item lands in sight
    const Names paths = programs(350);
    drop(paths, 1, 200);
    // The second batch lands within `drop_reload_ms` of the first reload, so the grid still shows
    // 100.
    EXPECT_EQ(item_names().size(), 100u) << "the second batch came within the second";
    EXPECT_EQ(top_bar_text(), "正在添加 200/350") << "its count is shown all the same";
    // Once the interval has passed, the next batch reloads the grid to 300. The drop's end then
    // shows all 350.
    fake.clock.uptime += drop_reload_ms;
    drop(paths, 201, 300);
    EXPECT_EQ(item_names().size(), 300u);
    drop(paths, 301, 350);
    EXPECT_EQ(item_names().size(), 350u);
}

TEST_F(DropTest, TheWindowAnswersBetweenFilesOnceTheDispatchIntervalHasPassed) {
    start_categories();
    const Names paths = programs(10);
    const int before = fake.system.dispatches;
    drop(paths, 1, 5);
    // With no time passed, the first five files give the window no chance to answer.
    EXPECT_EQ(fake.system.dispatches, before) << "no time has passed";
    for (size_t i = 6; i < 10; ++i) {
        // Each later file, arriving one `drop_dispatch_ms` after the last, gets exactly one
        // dispatch.
        fake.clock.uptime += drop_dispatch_ms;
        const int dispatched = fake.system.dispatches;
        drop(paths, i, i);
        EXPECT_EQ(fake.system.dispatches, dispatched + 1) << i;
    }
}

TEST_F(DropTest, ALastFileThatFailsStillEndsTheDropWithItsItemsWritten) {
    start_categories();
    const Names paths = programs(5);
    // Writing the icon file of the fifth item throws.
    files.fails = icon_hash(fake.clock, "p005") + ".ico";
    EXPECT_THROW(drop(paths), std::runtime_error);
    // The throw still ends the drop: the first four items are written, and the bar shows the
    // window caption again.
    EXPECT_EQ(sections(), item_names_of(Names(paths.begin(), paths.begin() + 4)));
    EXPECT_EQ(top_bar_text(), fake.window.caption()) << "the drop is over";

    files.fails.clear();
    const Names next = programs(2, 6);
    // A later drop works normally, bringing the count to 4 + 2 = 6 sections.
    drop(next);
    EXPECT_EQ(sections().size(), 6u);
}

// A crash at any moment leaves a category file whose items all have their icon files whole:
// each icon file is written once, before the batch that names it.
TEST_F(DropTest, EveryIconFileIsOnDiskBeforeTheCategoryFileNamesIt) {
    start_categories();
    RecordingFiles recording(fake.files);
    // The launcher is restarted over `recording`, so every call it makes is logged in order.
    start("", &recording);
    Names paths = programs(250);
    for (size_t i = 0; i < paths.size(); i += 3)
        fake.shell.groups[{paths[i], 1}] = icon_group_bytes(16 + static_cast<int>(i % 5));
    drop(paths);
    ASSERT_EQ(sections().size(), 250u);

    std::map<std::string, int> icon_writes;
    int category_writes = 0;
    for (const RecordingFiles::Call& call : recording.calls) {
        if (!call.write) continue;
        if (RecordingFiles::is_icon_file(call.path)) {
            ++icon_writes[call.path];
            continue;
        }
        if (call.path != data_path("c.ini")) continue;
        ++category_writes;
        const std::string& text = call.bytes;
        for (const std::string& section : ini::section_names(text)) {
            const std::string icon = ini::read_value(text, section, "图标hash");
            // Each section named by a category write must have its icon file already among the
            // earlier writes.
            EXPECT_EQ(icon_writes.count(data_path(icon)), 1u) << section << " named before its icon file";
        }
    }
    // Three category writes for 250 items, 250 distinct icon files, and each icon file written
    // exactly once.
    EXPECT_EQ(category_writes, 3);
    EXPECT_EQ(icon_writes.size(), 250u);
    for (const auto& [path, writes] : icon_writes)
        EXPECT_EQ(writes, 1) << path;
}

TEST_F(DropTest, ClosingTheLauncherMidwayKeepsTheItemsMadeSoFar) {
    start_categories();
    const Names paths = programs(100);
    drop(paths, 1, 40);
    // The exit command throws `ProcessExit`. The 40 items gathered so far, not yet written, are on
    // disk afterward.
    EXPECT_THROW(app->run_command(Command::exit_program), ProcessExit);
    EXPECT_EQ(sections(), item_names_of(Names(paths.begin(), paths.begin() + 40)));
}

} // namespace
