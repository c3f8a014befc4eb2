#pragma once
#include <string>
#include <string_view>

namespace korvane {

// A name taken from outside (an input box, an INI value, a dropped file) may become part of
// a path only when it is a plain file name: not empty, no "\ / : * ? " < > |" or control
// characters (checked per character, so a double-byte character whose second byte happens
// to be "\" or "|" stays allowed), not "." or "..", and not a device name such as "CON" or
// "COM1.txt".
bool is_plain_file_name(std::string_view name);

// The folder part of a path, without the trailing "\" ("" when there is none).
std::string directory_of(std::string_view path);
// The part after the last "\" (the whole text when there is none).
std::string file_name_of(std::string_view path);

} // namespace korvane
