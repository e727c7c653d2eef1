#include "platform/TerminalText.h"

namespace vorlix {

namespace {

// A control byte written out; any other byte as it is. Whether a backslash
// is doubled or a line feed kept is the caller's choice.
void AppendControlByte(std::string& out, char c) {
    static constexpr char kHex[] = "0123456789abcdef";
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r') {
        out += "\\r";
    } else if (c == '\n') {
        out += "\\n";
    } else if ((byte < 32 && c != '\t') || byte == 127) {
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
    } else {
        out += c;
    }
}

}  // namespace

std::string ShowControlBytes(std::string_view text, bool keepLineFeeds) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\n' && keepLineFeeds)
            out += c;
        else
            AppendControlByte(out, c);
    }
    return out;
}

std::string EscapeControlBytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\\')
            out += "\\\\";
        else
            AppendControlByte(out, c);
    }
    return out;
}

}  // namespace vorlix
