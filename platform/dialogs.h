#pragma once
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
};

}  // namespace korvane
