// Fuzzes what reaches the scripting channel from outside: the answer
// decoder (vorlixctl reads what the port sends), the request framing and
// the parsing of a command line against the command table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "arexx/ScriptCommands.h"
#include "arexx/ScriptProtocol.h"

namespace {

using namespace vorlix;

void Check(bool condition) {
    if (!condition) std::abort();
}

bool SameAnswer(const ScriptAnswer& a, const ScriptAnswer& b) {
    if (a.rc != b.rc || a.rc2 != b.rc2 || a.error != b.error || a.variables.size() != b.variables.size())
        return false;
    for (size_t i = 0; i < a.variables.size(); ++i) {
        if (a.variables[i].name != b.variables[i].name || a.variables[i].value != b.variables[i].value)
            return false;
    }
    return true;
}

// Feeds `bytes` in pieces whose sizes come from the first byte, so lines
// are split at varying places.
void FuzzAnswer(std::string_view bytes) {
    const size_t step = bytes.empty() ? 1 : 1 + static_cast<unsigned char>(bytes[0]) % 17;
    ScriptAnswerReader reader;
    for (size_t at = 0; at < bytes.size(); at += step) {
        if (reader.Feed(bytes.substr(at, step)) != ScriptAnswerReader::State::NeedMore) break;
    }
    if (reader.Current() != ScriptAnswerReader::State::Done) return;
    const ScriptAnswer& answer = reader.Answer();
    Check(answer.rc >= 0 && answer.rc <= 255);
    // Whatever was accepted is sent again unchanged.
    ScriptAnswerReader again;
    Check(again.Feed(EncodeScriptAnswer(answer)) == ScriptAnswerReader::State::Done);
    Check(SameAnswer(again.Answer(), answer));
}

void FuzzRequests(std::string_view bytes) {
    const size_t step = bytes.empty() ? 1 : 1 + static_cast<unsigned char>(bytes[0]) % 4096;
    ScriptRequestReader reader;
    std::string line;
    for (size_t at = 0; at < bytes.size(); at += step) {
        reader.Append(bytes.substr(at, step));
        for (;;) {
            const auto next = reader.Next(line);
            if (next == ScriptRequestReader::Result::TooLong) return;
            if (next == ScriptRequestReader::Result::None) break;
            Check(line.size() <= kMaxRequestLine && line.find('\n') == std::string::npos);
            const auto parsed = ParseScriptCommandLine(line);
            if (!parsed.command) Check(!parsed.error.empty());
        }
    }
}

void FuzzEscapes(std::string_view bytes) {
    const auto back = UnescapeScriptValue(EscapeScriptValue(bytes));
    Check(back && *back == bytes);
    if (const auto plain = UnescapeScriptValue(bytes)) Check(EscapeScriptValue(*plain) == bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    FuzzAnswer(bytes);
    FuzzRequests(bytes);
    FuzzEscapes(bytes);
    return 0;
}
