/*
 * Holds one program-wide log sink and hands it each line after trimming.
 */
#include "platform/LogLine.h"

#include <utility>

namespace vorlix {

namespace {
constexpr size_t kLogLineMax = 1023;
LogSink& Sink() {
    static LogSink sink;
    return sink;
}
}  // namespace

LogSink SetLogSink(LogSink sink) { return std::exchange(Sink(), std::move(sink)); }

void LogLine(std::string_view text) {
    // A longer line keeps its first 1023 characters, and a '\r' at that cut is then stripped.
    text = text.substr(0, kLogLineMax);
    if (text.ends_with('\r')) text.remove_suffix(1);
    if (text.empty() || !Sink()) return;
    Sink()(text);
}

}  // namespace vorlix
