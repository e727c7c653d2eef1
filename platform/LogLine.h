#pragma once
// The server dialogue and the program's progress texts go to the log. The
// log list belongs to the window layer, far above the protocol code that
// writes most lines, so lines leave through a sink that the window layer
// installs; without one they are dropped.
#include <functional>
#include <string_view>

namespace vorlix {

using LogSink = std::function<void(std::string_view line)>;

// Installs `sink` (an empty function drops lines) and returns the one it
// replaces, so a test can put it back.
LogSink SetLogSink(LogSink sink);

// Hands `text` to the sink: at most 1023 characters, one trailing carriage
// return removed, nothing when empty.
void LogLine(std::string_view text);

}  // namespace vorlix
