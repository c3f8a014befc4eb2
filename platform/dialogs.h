#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/values.h"
#include "platform/drop_target.h"

namespace korvane {

enum class Buttons { ok, yes_no };
enum class Answer { ok, yes, no };

inline constexpr const char* default_box_title = "信息：";
inline constexpr const char* default_open_title = "打开文件";
inline constexpr const char* default_open_filter = "所有文件(*.*)|*.*";

// Task-modal boxes of the launcher.
class Dialogs {
  public:
    virtual ~Dialogs() = default;
    virtual Answer message_box(const std::string& text, Buttons buttons = Buttons::ok,
                               const std::string& title = default_box_title) = 0;
    // A prompt with one line of text, OK and Cancel (Enter and Escape work). Nothing when
    // cancelled; the text typed (possibly empty) when confirmed.
    virtual std::optional<std::string> input_box(const std::string& prompt, const std::string& title,
                                                 const std::string& initial_text) = 0;
    // The system's file chooser. The filter is "|"-separated pairs of description and
    // pattern ("所有文件(*.*)|*.*"). The chosen path, or "" when the user cancels. The
    // process's current folder is the same afterwards.
    virtual std::string open_file(const std::string& initial_folder, const std::string& title,
                                  const std::string& filter) = 0;
    // The same chooser with several files allowed. The files chosen, in the chooser's order,
    // named as a drop names them (DroppedFile: GBK, a short path for a name GBK cannot hold);
    // none when the user cancels. The process's current folder is the same afterwards.
    virtual std::vector<DroppedFile> open_files(const std::string& initial_folder, const std::string& title,
                                                const std::string& filter) = 0;
    // The shell's folder chooser with an edit box, the prompt as its title. The chosen
    // folder, or "" when the user cancels.
    virtual std::string choose_folder(const std::string& prompt) = 0;
    // The system's colour chooser, opened on `initial`. The colour picked, or nothing when
    // the user cancels.
    virtual std::optional<Color> choose_color(Color initial) = 0;
};

// The same boxes shown with the launcher's window out of the way (docked at its edge,
// auto-hiding held off) until they close. A type of its own, so that where a room takes both
// kinds the two cannot be given the wrong way round.
class AsideDialogs : public Dialogs {};

} // namespace korvane
