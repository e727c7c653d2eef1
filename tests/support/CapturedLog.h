#pragma once
// Collects what LogLine() hands on while the object lives, for tests of the
// layers below the log window; the previous sink is back afterwards.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/LogLine.h"

namespace vorlix::test {

class CapturedLog {
public:
    CapturedLog() : previous_(SetLogSink([this](std::string_view line) { lines_.emplace_back(line); })) {}
    ~CapturedLog() { SetLogSink(std::move(previous_)); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    LogSink previous_;
};

}  // namespace vorlix::test
