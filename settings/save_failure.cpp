/*
 * Builds one failure message by appending its four parts in a fixed order, with nothing trimmed or
 * checked.
 */
#include "settings/save_failure.h"

namespace korvane {

std::string save_failure_message(std::string_view what, std::string_view then) {
    std::string text(what);
    text += save_failure_text::reasons;
    text += "。\r\n";
    text += then;
    return text;
}

} // namespace korvane
