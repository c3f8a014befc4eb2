#pragma once
// Running a drop: the files dropped on the window become items of the category open when the
// drop began, in batches, with the top bar counting them and what the data folder refused told
// once at the end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "intake/intake.h"
#include "intake/item_making.h"
#include "platform/main_window.h"

namespace korvane {

namespace intake_text {
// Files of a drop that the data folder refused (save_failure_message), said once per drop;
// their number stands between the prefix and the suffix.
inline constexpr const char* unsaved_prefix = "拖入的文件中有 ";
inline constexpr const char* unsaved_suffix = " 个没有添加为项目";
inline constexpr const char* unsaved_then = "类别里原有的项目不受影响。";
// In the top bar while a drop of several files is added: the files handled and their number
// stand after it ("正在添加 37/1000").
inline constexpr const char* adding_progress = "正在添加 ";
// The title of the chooser of "添加项目…".
inline constexpr const char* add_files_title = "添加项目";
} // namespace intake_text

// Installs the drop reception on the drawing surface, or installs it again (the repair).
void repair_drop_target(IntakeContext& c);
// One file of a drop: added unless its name is taken. The items go into the category file in
// batches (drop_batch_items items, or what drop_batch_ms gathered, in one write each), in the
// category that was open when the drop began; the window answers between files at least every
// drop_dispatch_ms. Each item's icon file is made in memory and written once, by a worker
// while the next files are read; a batch waits for the icon files of its items before the
// category file names them (an item whose icon file was refused is left out, and counted with
// the drop's refusals). The top bar counts the files at every batch; the items reload at a batch
// while new ones land in sight (at most every drop_reload_ms), and after the last file, when
// files the data folder refused are told of, once for the whole drop. A drop `into` a category
// named (dropped on its tab) goes there rather than into the open one.
void on_dropped_file(IntakeContext& c, int count, int index, const DroppedFile& file,
                     const std::string& into = {});
inline constexpr std::size_t drop_batch_items = 100;
inline constexpr std::uint32_t drop_batch_ms = 250;
inline constexpr std::uint32_t drop_dispatch_ms = 20;
inline constexpr std::uint32_t drop_reload_ms = 1000;
// The top bar counts the file in hand as it begins, at most this often (and with the first
// file, and after any box, since a box takes longer): the count under a box is that file's.
inline constexpr std::uint32_t drop_count_paint_ms = 100;
// Workers writing the icon files of a drop while the next files are read, and how many icon
// files may wait for them (then the reading waits until a quarter of them are left): a batch
// waits for so many writes at most.
inline constexpr int drop_icon_writers = 2;
inline constexpr std::size_t drop_icon_writes_ahead = 48;
// The name-conflict check against the batch's names, then make_item_from_path, the item added
// to the batch. False when the data folder refused the item's files (nothing of it is to be
// written); a refusal for other reasons is told at once.
bool add_dropped_item(IntakeContext& c, DropBatch& batch, const DroppedFile& file);
// "添加项目…": the system's chooser (several files allowed, all files shown) with the window out
// of the way; the files chosen go to on_dropped_file one by one, as a drop of them would, and
// so into the open category with a drop's messages. A cancelled chooser adds nothing; with no
// category open the user is told so before the chooser, as a drop tells it.
void add_chosen_files(IntakeContext& c);
// Writes what the drops under way have gathered, before the launcher ends.
void save_dropped_items(IntakeContext& c);
// "正在添加 37/1000" while a drop of several files runs, else "".
std::string drop_progress_text(const Intake& intake);
} // namespace korvane
