// Server bytes through a real socket into the reply reader; a reply past
// its line bound (short lines reach it within the input size) is cut. The
// first input byte picks the session state: bit 0 connected, bit 1
// expecting the end of data (QUIT). The rest is what the server sends
// before it closes.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ftp/ControlConnection.h"
#include "ftp/GetReply.h"
#include "platform/LogLine.h"

using namespace vorlix;

namespace {

// Whole input and every Telnet answer fit the socket buffers, so neither
// side ever blocks.
constexpr size_t kMaxInput = 32768;

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// Lines logged by the reply being read.
size_t linesOfThisReply = 0;

// Every line the reader logs is one non-empty line of bounded length.
void CheckLogLine(std::string_view line) {
    Check(!line.empty() && line.size() <= 1023);
    ++linesOfThisReply;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > kMaxInput) return 0;
    static const LogSink installed = SetLogSink(&CheckLogLine);
    (void)installed;

    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return 0;
    int server = fds[1];
    for (size_t at = 1; at < size;) {
        const ssize_t n = write(server, data + at, size - at);
        if (n <= 0) break;
        at += static_cast<size_t>(n);
    }
    shutdown(server, SHUT_WR);

    ControlConnection connection;
    connection.controlSocket.Adopt(fds[0]);
    connection.connected = (data[0] & 1) != 0;
    const bool expectEOF = (data[0] & 2) != 0;

    // Every call consumes at least one line or ends at the end of data.
    for (size_t replies = 0; replies <= size; ++replies) {
        linesOfThisReply = 0;
        const ReplyClass replyClass = connection.GetReply(expectEOF);
        // One reply's lines and its reason for ending, if it was cut.
        Check(linesOfThisReply <= kReplyLinesMax + 1);
        Check(connection.replyText.size() <= kReplyTextMax);
        Check(connection.replyText.find('\n') == std::string::npos);
        // A class comes from a three-digit code, or the reply is malformed.
        if (replyClass == ReplyClass::Malformed) Check(connection.replyCode < 100 || connection.replyCode >= 600);
        if (replyClass >= ReplyClass::Preliminary && replyClass <= ReplyClass::Permanent)
            Check(connection.replyCode / 100 == ClassDigit(replyClass));
        if (replyClass == ReplyClass::None || replyClass == ReplyClass::Transient) break;
    }
    Check(!(connection.replyCode == 421 && connection.connected));
    close(server);
    return 0;
}
