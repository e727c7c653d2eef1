#pragma once
// The server dialogue and the program's progress texts in the log list.
#include <string_view>

namespace vorlix {

// Appends `text` to the log when the Log setting is on: at most 1023
// characters, one trailing carriage return removed, nothing when empty.
void LogLine(std::string_view text);

}  // namespace vorlix
