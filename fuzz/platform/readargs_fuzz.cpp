// ReadArgs with a fuzzed template and input: "template|line". The line is
// parsed as a typed line and, split at blanks, as shell arguments.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ReadArgs.h"

namespace {

std::string Lower(std::string text) {
    for (char& c : text) {
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return text;
}

void CheckResult(const vorlix::ReadArgsResult& result) {
    if (result.ok != result.error.empty()) {
        std::abort();
    }
    // The accessors answer for the first item that carries a name.
    std::set<std::string> seen;
    for (const vorlix::ReadArgsItem& item : result.items) {
        for (const std::string& name : item.names) {
            if (!seen.insert(Lower(name)).second) {
                continue;
            }
            bool has = result.Has(name);
            std::vector<std::string> values = result.Multi(name);
            if (result.ok && has && !item.isSwitch && values.empty()) {
                std::abort();  // a given value item always has a value
            }
            (void)result.Text(name);
            (void)result.Number(name);
            (void)result.Switch(name);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t bar = input.find('|');
    std::string_view templ = input.substr(0, bar);
    std::string_view line = bar == std::string_view::npos ? std::string_view() : input.substr(bar + 1);

    CheckResult(vorlix::ReadArgsLine(templ, line));

    std::vector<std::string> args;
    size_t start = 0;
    while (start <= line.size()) {
        size_t blank = line.find(' ', start);
        size_t end = blank == std::string_view::npos ? line.size() : blank;
        if (end > start) {
            args.emplace_back(line.substr(start, end - start));
        }
        start = end + 1;
    }
    CheckResult(vorlix::ReadArgsArgv(templ, args));
    return 0;
}
