#include "intake/drops.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "catalogue/categories.h"
#include "catalogue/items.h"
#include "core/paths.h"
#include "core/text.h"
#include "intake/item_making.h"
#include "settings/save_failure.h"

namespace korvane {

namespace {

// The icon file an item's keys name, in the data folder; "" when they name none of its files.
std::string icon_file_named(const IntakeContext& c, const ItemKeyList& keys) {
    for (const auto& [key, value] : keys)
        if (key == item_keys::icon_hash && is_plain_file_name(value)) return c.folder.dir() + value;
    return {};
}

void tell_name_conflict(IntakeContext& c, const std::string& file_name) {
    c.boxes.message_box(file_name + intake_text::name_conflict_suffix);
}

// Writes the batch; what happened meanwhile is told or cleared up. After a batch of a drop
// still running (not `last`), the items reload when the new ones land in sight in the open
// category, and the top bar's count is painted in any case.
// The icon files of the batch's items are waited for. An item whose file the data folder refused
// is taken out and counted with the drop's refusals; one whose write threw is taken out, and the
// failure is kept to be thrown once the batch is written.
void settle_icon_writes(IntakeContext& c, DropBatch& batch) {
    Intake& s = c.intake;
    if (!s.icon_writer) return;
    int refused = 0;
    batch.settle_pending([&](std::uint64_t ticket) {
        IconWriter::Result result = s.icon_writer->wait(ticket);
        if (result.failure) {
            if (!s.icon_write_failure) s.icon_write_failure = result.failure;
            return false;
        }
        if (!result.written) ++refused;
        return result.written;
    });
    s.unsaved_in_drop += refused;
}

void write_batch(IntakeContext& c, DropBatch& batch, bool last) {
    settle_icon_writes(c, batch);
    const int first_new = batch.section_count() - static_cast<int>(batch.pending());
    BatchWrite result = batch.write();
    if (result.category_gone) {
        // The category was deleted or renamed meanwhile: the items of the drop go with it.
        batch.abandoned = true;
        for (const BatchItem& item : result.dropped)
            if (std::string icon = icon_file_named(c, item.keys); !icon.empty()) c.files.remove_file(icon);
    }
    // A name taken meanwhile (an item renamed to it) is told as a name taken before the drop.
    for (const BatchItem& item : result.conflicts)
        tell_name_conflict(c, item.file_name);
    if (last) return;
    Intake& s = c.intake;
    // A reload reads the whole file and looks at every item's files: not at every batch.
    const std::uint32_t now = c.clock.uptime_ms();
    if (result.written && now - s.reloaded_ms >= drop_reload_ms &&
        batch.path() == c.catalogue.category_path && c.catalogue_ops.grid_place_in_sight(first_new)) {
        s.reloaded_ms = now;
        c.catalogue_ops.reload_items_quietly(); // it paints
    } else {
        c.repaint.repaint(no_selection);
    }
}

void begin_drop(IntakeContext& c, int count, const std::string& into) {
    Intake& s = c.intake;
    RunningDrop drop;
    drop.count = count;
    const std::string path =
        into.empty() ? c.catalogue.category_path : c.folder.dir() + into + category_file_extension;
    if (path.empty()) {
        // With no category open there is no file to add to: said once per drop.
        c.boxes.message_box(intake_text::no_category);
    } else {
        for (const RunningDrop& running : s.drops)
            if (running.batch && !running.batch->abandoned && running.batch->path() == path)
                drop.batch = running.batch;
        if (!drop.batch) drop.batch = std::make_shared<DropBatch>(c.files, path);
    }
    if (s.drops.empty()) {
        if (!s.icon_writer) s.icon_writer = std::make_unique<IconWriter>(c.files, drop_icon_writers);
        s.dispatched_ms = c.clock.uptime_ms();
        s.reloaded_ms = s.dispatched_ms - drop_reload_ms; // the first batch in sight shows at once
    }
    s.drops.push_back(std::move(drop));
    s.counted_ms = c.clock.uptime_ms() - drop_count_paint_ms; // the first file's count, at once
}

// A file of a drop of several begins: the top bar counts it, when the count was last painted
// long enough ago (a box of the file before kept the user looking at it).
void begin_file(IntakeContext& c) {
    Intake& s = c.intake;
    RunningDrop& drop = s.drops.back();
    drop.file_in_hand = true;
    const std::uint32_t now = c.clock.uptime_ms();
    if (drop.count < 2 || !drop.batch || now - s.counted_ms < drop_count_paint_ms) return;
    s.counted_ms = now;
    c.repaint.repaint(no_selection);
}

// Between two files: a batch full or old enough is written, and the window answers when it has
// not for a while.
void between_files(IntakeContext& c) {
    Intake& s = c.intake;
    if (s.icon_writer) s.icon_writer->keep_up(drop_icon_writes_ahead, drop_icon_writes_ahead / 4);
    const std::shared_ptr<DropBatch> batch = s.drops.back().batch;
    const std::uint32_t now = c.clock.uptime_ms();
    if (batch && !batch->abandoned && batch->added_since_write() > 0 &&
        (batch->added_since_write() >= drop_batch_items || now - batch->batch_since_ms >= drop_batch_ms))
        write_batch(c, *batch, false);
    if (c.clock.uptime_ms() - s.dispatched_ms >= drop_dispatch_ms) {
        // Nested pump: the files of one drop arrive inside one message (WM_DROPFILES), and a
        // drop of thousands takes seconds. Without it the window would not paint, move or
        // answer the hotkey and the tray until the last file; the top bar's count would not
        // show. Another drop may land here: the drops nest (Intake::drops).
        c.system.dispatch_pending_messages();
        s.dispatched_ms = c.clock.uptime_ms();
    }
}

// The last file of the innermost drop is handled: its batch is written (when no drop around it
// shares the batch, what the data folder refused is counted), the items reload, and the
// refusals are told.
void end_drop(IntakeContext& c) {
    Intake& s = c.intake;
    const std::shared_ptr<DropBatch> batch = std::move(s.drops.back().batch);
    const bool counted = s.drops.back().count > 1;
    s.drops.pop_back();
    if (!batch) {
        if (s.drops.empty()) s.icon_writer.reset();
        return;
    }
    if (!batch->abandoned) {
        write_batch(c, *batch, true);
        const bool shared = std::any_of(s.drops.begin(), s.drops.end(),
                                        [&batch](const RunningDrop& d) { return d.batch == batch; });
        if (!shared) s.unsaved_in_drop += static_cast<int>(batch->drop_pending().size());
    }
    // The last drop under way: every icon file of it has been waited for with its batch.
    if (s.drops.empty()) s.icon_writer.reset();
    c.catalogue_ops.reload_items();
    // The reload gives way to a frame under way: the count goes from the top bar all the same.
    if (s.drops.empty() && counted) c.repaint.repaint(no_selection);
    // Counted until told: a drop that arrives while a box of another is up is told with it.
    if (const int unsaved = std::exchange(s.unsaved_in_drop, 0))
        c.boxes.message_box(save_failure_message(intake_text::unsaved_prefix + std::to_string(unsaved) +
                                                     intake_text::unsaved_suffix,
                                                 intake_text::unsaved_then));
}

void rethrow_icon_write_failure(Intake& s) {
    if (std::exception_ptr failure = std::exchange(s.icon_write_failure, nullptr))
        std::rethrow_exception(failure);
}

// The file being handled, counted while it is (a drop inside a box of another nests in it).
struct FileInHand {
    Intake& s;
    explicit FileInHand(Intake& intake) : s(intake) { ++s.calls_running; }
    ~FileInHand() { --s.calls_running; }
    FileInHand(const FileInHand&) = delete;
    FileInHand& operator=(const FileInHand&) = delete;
};

} // namespace

void repair_drop_target(IntakeContext& c) {
    c.drop_target.install_drop_target();
}

void on_dropped_file(IntakeContext& c, int count, int index, const DroppedFile& file,
                     const std::string& into) {
    Intake& s = c.intake;
    // Drops left open by a last file that failed before it could end them are ended first.
    const bool left_open = index == 1 && s.calls_running == 0 && !s.drops.empty();
    FileInHand in_hand(s);
    if (left_open)
        while (!s.drops.empty())
            end_drop(c);
    if (index == 1 || s.drops.empty()) begin_drop(c, count, into);
    const bool last = index >= count;
    try {
        // Drops that arrive meanwhile (in a box this file brings up) come and go within the call.
        const std::shared_ptr<DropBatch> batch = s.drops.back().batch;
        begin_file(c);
        if (batch && !batch->abandoned && !add_dropped_item(c, *batch, file)) ++s.unsaved_in_drop;
        ++s.drops.back().done;
        s.drops.back().file_in_hand = false;
        if (!last) {
            between_files(c);
            rethrow_icon_write_failure(s);
            return;
        }
    } catch (...) {
        if (last) end_drop(c); // the drop ends all the same: its batch is written
        throw;
    }
    end_drop(c);
    rethrow_icon_write_failure(s);
}

bool add_dropped_item(IntakeContext& c, DropBatch& batch, const DroppedFile& file) {
    if (file.path.empty()) {
        c.boxes.message_box(file.file_name + intake_text::unnamable_suffix);
        return true;
    }
    std::string file_name = file.file_name.empty() ? file_name_of(file.path) : file.file_name;
    std::string base = strip_extension(file_name);
    // Section names match without regard to ASCII case or blanks around them, and brackets
    // become 【】: a name that differs from a section's (an item's, or one this drop added) only
    // so is that section's, and writing it would change that item. Each section it matches is
    // told, as each item it would change.
    std::vector<std::string> candidates;
    for (const std::string& name : {base, file_name, replace_brackets(base), replace_brackets(file_name)}) {
        std::string key = section_match_key(name);
        if (std::find(candidates.begin(), candidates.end(), key) == candidates.end())
            candidates.push_back(std::move(key));
    }
    int taken = 0;
    for (const std::string& name : candidates)
        taken += batch.sections_named(name);
    for (int i = 0; i < taken; ++i)
        tell_name_conflict(c, file_name);
    if (taken > 0) return true;
    IconWriter::Ticket ticket = 0;
    ItemKeys item = make_item(c, file.path, file.file_name, c.intake.icon_writer.get(), ticket);
    if (item.icon_unwritable) return false;
    if (item.section.empty()) return true;
    // A shortcut is named after its target, which may be an item's name as well; and a drop that
    // came while the icon message was up may have taken the name.
    if (batch.sections_named(item.section) > 0) {
        tell_name_conflict(c, file_name);
        return true;
    }
    if (batch.added_since_write() == 0) batch.batch_since_ms = c.clock.uptime_ms();
    batch.add({file_name, item.section, std::move(item.keys)}, ticket);
    return true;
}

void add_chosen_files(IntakeContext& c) {
    if (c.catalogue.category_path.empty()) {
        c.boxes.message_box(intake_text::no_category);
        return;
    }
    const std::vector<DroppedFile> files =
        c.boxes.open_files("", intake_text::add_files_title, default_open_filter);
    const int count = static_cast<int>(files.size());
    for (int index = 1; index <= count; ++index) {
        // As the drop reception hands the files on: one file that failed does not cost the
        // others (and the last one ends the drop all the same).
        try {
            on_dropped_file(c, count, index, files[static_cast<std::size_t>(index) - 1]);
        } catch (...) {
        }
    }
}

void save_dropped_items(IntakeContext& c) {
    for (const RunningDrop& drop : c.intake.drops) {
        if (!drop.batch || drop.batch->abandoned) continue;
        settle_icon_writes(c, *drop.batch);
        drop.batch->write();
    }
}

std::string drop_progress_text(const Intake& intake) {
    int done = 0, count = 0;
    for (const RunningDrop& drop : intake.drops) {
        if (!drop.batch) continue;
        done += drop.done + (drop.file_in_hand ? 1 : 0);
        count += drop.count;
    }
    if (count < 2) return {};
    return intake_text::adding_progress + std::to_string(done) + "/" + std::to_string(count);
}

} // namespace korvane
