/*
 * Splits a host specification into a host and an optional port, given either as digits or as a TCP
 * service name. ParseHostPort trims leading blanks, cuts the text to kHostSpecMax and takes the
 * first word as the host. It then strips IPv6 brackets, reading an optional ":port" right after
 * them, and finally reads a second word as the port. A port word changes `port` only when it names
 * a valid port, so whatever the caller passed in acts as the default.
 */
#include "ftp/HostPort.h"

#include <netdb.h>
#include <netinet/in.h>

#include "ftp/ControlConnection.h"
#include "platform/AsciiText.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"
#include "platform/LogLine.h"

namespace vorlix {

namespace {

// The next word of `text`, which then starts after it.
std::string_view NextWord(std::string_view& text) {
    size_t start = 0;
    while (start < text.size() && IsBlank(text[start])) ++start;
    size_t end = start;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    const std::string_view word = text.substr(start, end - start);
    // Removing only up to the word's end leaves the blanks after it, and the next call skips them.
    text.remove_prefix(end);
    return word;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal value of the leading digits; a number beyond the last port
// names no port and leaves `port` alone.
void ApplyPortNumber(std::string_view word, int& port) {
    long value = 0;
    for (const char c : word) {
        if (!IsDigit(c)) break;
        value = value * 10 + (c - '0');
        // Stopping here leaves port unchanged: "70000" sets nothing, while "21x" sets 21.
        if (value > 65535) return;
    }
    port = static_cast<int>(value);
}

void ApplyPortWord(std::string_view word, int& port) {
    // word is never empty here: the second word is checked before the call, and after a ':' at
    // least one character follows.
    if (IsDigit(word.front())) {
        ApplyPortNumber(word, port);
        return;
    }
    const std::string name(word);
    if (const servent* service = getservbyname(name.c_str(), "tcp"); service != nullptr) {
        port = ntohs(static_cast<uint16_t>(service->s_port));
        return;
    }
    // An unknown service name is logged, and port keeps the value it had.
    LogLine(FormatText(GetString(MSG_SERVICE_UNKNOWN), name.c_str(), port));
}

}  // namespace

std::optional<std::string> ParseHostPort(std::string_view spec, int& port) {
    while (!spec.empty() && IsBlank(spec.front())) spec.remove_prefix(1);
    if (spec.empty()) return std::nullopt;

    // The host view points into this copy until it is turned into a string on return.
    const std::string cut(spec.substr(0, kHostSpecMax));
    std::string_view rest = cut;
    std::string_view host = NextWord(rest);

    // "[::1]:2121" gives host "::1" and port 2121. Without a closing bracket the word stays whole,
    // opening bracket included.
    if (host.front() == '[') {
        if (const size_t close = host.find(']'); close != std::string_view::npos) {
            const std::string_view after = host.substr(close + 1);
            // The size check rules out a bare ':', so an empty port word never reaches
            // ApplyPortWord.
            if (after.size() > 1 && after.front() == ':') ApplyPortWord(after.substr(1), port);
            host = host.substr(1, close - 1);
        }
    }
    // A second word, as in "host 2121", overrides any port given after the brackets.
    if (const std::string_view portWord = NextWord(rest); !portWord.empty()) ApplyPortWord(portWord, port);
    return std::string(host);
}

}  // namespace vorlix
