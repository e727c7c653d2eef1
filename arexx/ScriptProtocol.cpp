/*
 * Encodes and reads the line protocol between scripts and the port. A request is one line ending
 * in LF. An answer is any number of VAR name=value lines, then an optional RC2 line, an optional
 * ERR line and a final RC line carrying a code from 0 to 255. Values escape backslash, CR and LF
 * so each stays on its own line. ScriptAnswerReader takes answer bytes as they arrive and enforces
 * that order. ScriptRequestReader splits incoming bytes into request lines, and after a line that
 * is too long it stops for good.
 */
#include "arexx/ScriptProtocol.h"

#include <algorithm>
#include <charconv>

namespace vorlix {

namespace {

constexpr std::string_view kVarTag = "VAR ";
constexpr std::string_view kRc2Tag = "RC2 ";
constexpr std::string_view kErrorTag = "ERR ";
constexpr std::string_view kRcTag = "RC ";

bool ParseReturnCode(std::string_view digits, int& rc) {
    // The three-digit limit and the range check together accept "0" to "255". "256", "1000", "+1"
    // and a trailing space are refused.
    if (digits.empty() || digits.size() > 3) return false;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, rc);
    return ec == std::errc() && ptr == end && rc >= 0 && rc <= 255;
}

}  // namespace

// Backslash itself is escaped, so the escapes stay unambiguous: a line feed becomes backslash and
// n, a backslash becomes two, and UnescapeScriptValue turns both back.
std::string EscapeScriptValue(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default: out += c; break;
        }
    }
    return out;
}

// Refuses a raw CR or LF, a backslash at the end, and any escape other than backslash, r or n.
// Only text that EscapeScriptValue could produce is accepted.
std::optional<std::string> UnescapeScriptValue(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
        case '\\': out += '\\'; break;
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

bool IsValidScriptVariableName(std::string_view name) {
    // '=' is excluded because a VAR line is split at its first '='.
    return !name.empty() && name.find_first_of(std::string_view("=\r\n\0", 4)) == std::string_view::npos;
}

std::optional<std::string> EncodeScriptRequest(std::string_view line) {
    // Lines longer than kMaxRequestLine are refused, as are lines holding LF, which ends the
    // request, or NUL; CR is let through.
    if (line.size() > kMaxRequestLine) return std::nullopt;
    if (line.find_first_of(std::string_view("\n\0", 2)) != std::string_view::npos) return std::nullopt;
    std::string out(line);
    out += '\n';
    return out;
}

void AppendScriptVariable(std::string& out, std::string_view name, std::string_view value) {
    out += kVarTag;
    out += name;
    out += '=';
    // Most values need no escape and are copied whole.
    size_t from = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c != '\\' && c != '\r' && c != '\n') continue;
        out.append(value.substr(from, i - from));
        // Each special character first flushes the plain run before it. For "x", LF, "y", the run
        // "x" is appended, then the two-character escape, and the final append adds "y".
        out += c == '\\' ? "\\\\" : c == '\r' ? "\\r" : "\\n";
        from = i + 1;
    }
    out.append(value.substr(from));
    out += '\n';
}

std::string EncodeScriptVariables(const ScriptAnswer& answer) {
    std::string out;
    for (const auto& v : answer.variables) AppendScriptVariable(out, v.name, v.value);
    return out;
}

std::string EncodeScriptAnswer(const ScriptAnswer& answer) {
    std::string out = EncodeScriptVariables(answer);
    if (answer.stream)
        while (answer.stream->More(out)) {
        }
    return out + EncodeScriptAnswerEnd(answer);
}

// The end lines come in the order RC2, ERR, RC, which is the order ScriptAnswerReader demands.
std::string EncodeScriptAnswerEnd(const ScriptAnswer& answer) {
    std::string out;
    if (answer.rc2) {
        out += kRc2Tag;
        out += EscapeScriptValue(*answer.rc2);
        out += '\n';
    }
    if (answer.error) {
        out += kErrorTag;
        out += EscapeScriptValue(*answer.error);
        out += '\n';
    }
    out += kRcTag;
    out += std::to_string(answer.rc);
    out += '\n';
    return out;
}

ScriptAnswerReader::State ScriptAnswerReader::Feed(std::string_view bytes) {
    // Once Done or Malformed is reached, that state sticks and further bytes are ignored.
    if (state_ != State::NeedMore) return state_;
    pending_.append(bytes);
    size_t start = 0;
    // Only the newly added bytes can end a line.
    size_t scanFrom = pending_.size() - bytes.size();
    for (;;) {
        const size_t eol = pending_.find('\n', scanFrom);
        if (eol == std::string::npos) break;
        state_ = TakeLine(std::string_view(pending_).substr(start, eol - start));
        start = eol + 1;
        scanFrom = start;
        if (state_ != State::NeedMore) break;
    }
    // Bytes after the last line end stay for the next call; bytes left after Done are never read.
    pending_.erase(0, start);
    return state_;
}

ScriptAnswerReader::State ScriptAnswerReader::TakeLine(std::string_view line) {
    if (line.starts_with(kVarTag)) {
        // A VAR line after RC2 or ERR breaks the order.
        if (stage_ != Stage::Variables) return State::Malformed;
        line.remove_prefix(kVarTag.size());
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) return State::Malformed;
        const std::string_view name = line.substr(0, eq);
        auto value = UnescapeScriptValue(line.substr(eq + 1));
        if (!IsValidScriptVariableName(name) || !value) return State::Malformed;
        // With a handler set, variables are passed on as they come and are not kept in answer_.
        if (handler_) {
            handler_(name, *value);
        } else {
            answer_.variables.push_back({std::string(name), std::move(*value)});
        }
        return State::NeedMore;
    }
    if (line.starts_with(kRc2Tag)) {
        if (stage_ != Stage::Variables) return State::Malformed;
        auto value = UnescapeScriptValue(line.substr(kRc2Tag.size()));
        if (!value) return State::Malformed;
        answer_.rc2 = std::move(*value);
        stage_ = Stage::AfterRc2;
        return State::NeedMore;
    }
    if (line.starts_with(kErrorTag)) {
        // ERR may follow the variables or RC2, but only once.
        if (stage_ == Stage::AfterError) return State::Malformed;
        auto message = UnescapeScriptValue(line.substr(kErrorTag.size()));
        if (!message) return State::Malformed;
        answer_.error = std::move(*message);
        stage_ = Stage::AfterError;
        return State::NeedMore;
    }
    if (line.starts_with(kRcTag)) {
        // RC ends the answer in any stage.
        return ParseReturnCode(line.substr(kRcTag.size()), answer_.rc) ? State::Done : State::Malformed;
    }
    return State::Malformed;
}

void ScriptRequestReader::Append(std::string_view bytes) {
    // After a too-long line, incoming bytes are dropped.
    if (tooLong_) return;
    // Drop what was handed out before growing, so the buffer stays bounded.
    if (start_ > 0) {
        buffer_.erase(0, start_);
        scanned_ -= start_;
        start_ = 0;
    }
    buffer_.append(bytes);
}

ScriptRequestReader::Result ScriptRequestReader::Next(std::string& line) {
    if (tooLong_) return Result::TooLong;
    // Bytes before scanned_ are known to hold no line end: a line that
    // arrives a byte at a time is still searched only once.
    const size_t eol = buffer_.find('\n', std::max(start_, scanned_));
    scanned_ = eol == std::string::npos ? buffer_.size() : eol;
    const size_t length = scanned_ - start_;
    // The check comes before any line end is required, so an unfinished line is refused as soon as
    // it passes the limit, and TooLong stays from then on.
    if (length > kMaxRequestLine) {
        tooLong_ = true;
        buffer_.clear();
        start_ = scanned_ = 0;
        return Result::TooLong;
    }
    if (eol == std::string::npos) return Result::None;
    // The line handed out excludes the LF, and start_ moves past it.
    line.assign(buffer_, start_, length);
    start_ = scanned_ = eol + 1;
    return Result::Line;
}

}  // namespace vorlix
