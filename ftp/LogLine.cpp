/*
 * Trims one text to the log's limits and appends it as a log row.
 */
#include "ftp/LogLine.h"

#include "settings/Settings.h"
#include "ui/LogList.h"

namespace vorlix {

namespace {
constexpr size_t kLogLineMax = 1023;
}

void LogLine(std::string_view text) {
    if (!settings.Log) return;
    text = text.substr(0, kLogLineMax);
    if (text.ends_with('\r')) text.remove_suffix(1);
    // A text that was only "\r" adds no row.
    if (text.empty()) return;
    AppendLogRow(text);
}

}  // namespace vorlix
