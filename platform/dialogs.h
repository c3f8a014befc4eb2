#pragma once
#include <optional>
#include <string>

namespace korvane {

enum class Buttons { ok, yes_no };
enum class Answer { ok, yes, no };

inline constexpr const char* default_box_title = "信息：";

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
};

}  // namespace korvane
