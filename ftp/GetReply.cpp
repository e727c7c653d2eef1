#include "ftp/GetReply.h"

#include "ftp/SocketSend.h"
#include "platform/BreakSignals.h"
#include "platform/CatalogTexts.h"
#include "platform/LogLine.h"

namespace vorlix {

namespace {

// Telnet command bytes that can appear on the control connection.
constexpr int IAC = 255;
constexpr int DONT = 254;
constexpr int DO = 253;
constexpr int WONT = 252;
constexpr int WILL = 251;

// Beside ReadByteBy's -1 and kReadTimedOut: the reply went past its size.
constexpr int kTooLong = -3;

// The next byte of the reply within `budget`: a byte, -1 at the end of the
// data, kReadTimedOut or kTooLong.
int NextByte(Socket& socket, ReplyBudget& budget) {
    if (budget.bytes >= kReplyBytesMax) return kTooLong;
    const int byte = socket.ReadByteBy(budget.deadline);
    if (byte >= 0) ++budget.bytes;
    return byte;
}

// Handles the bytes after an IAC: option offers and requests are refused,
// any other command is dropped. Returns 0, or what ended the data inside
// the sequence.
int AnswerTelnetCommand(Socket& socket, ReplyBudget& budget) {
    const int command = NextByte(socket, budget);
    if (command < 0) return command;
    if (command != WILL && command != WONT && command != DO && command != DONT) return 0;
    const int option = NextByte(socket, budget);
    if (option < 0) return option;
    const int answer = (command == WILL || command == WONT) ? DONT : WONT;
    const char refusal[3] = {static_cast<char>(IAC), static_cast<char>(answer), static_cast<char>(option)};
    SendAll(socket, std::string_view(refusal, sizeof refusal));
    return 0;
}

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// The class of a final line that began with `code` (0 when its first three
// bytes were not all digits).
ReplyClass ClassOf(int code) {
    const int digit = code / 100;
    if (code == 0 || digit < 1 || digit > 5) return ReplyClass::Malformed;
    return static_cast<ReplyClass>(digit);
}

// A reply that did not end within its bounds: the server is not heard any
// longer, whether or not the login has completed, and nothing more (not
// even QUIT) is sent to it.
ReplyClass Overrun(ControlConnection& c, const CatalogEntry& why) {
    // During a connect this is why it failed.
    c.ConnectFailed(GetString(why));
    c.Cut();
    c.replyCode = 421;
    return ReplyClass::Transient;
}

ReplyClass EndOfData(ControlConnection& c, bool expectEOF) {
    if (expectEOF) {
        c.replyCode = 221;
        return ReplyClass::None;
    }
    c.Lost();
    c.replyCode = 421;
    return ReplyClass::Transient;
}

// What ended the data: the end of the connection or one of the bounds.
ReplyClass Ended(ControlConnection& c, int why, bool expectEOF) {
    if (why == kTooLong) return Overrun(c, MSG_REPLY_TOO_LONG);
    if (why == kReadTimedOut && !expectEOF) return Overrun(c, MSG_REPLY_TIMED_OUT);
    return EndOfData(c, expectEOF);
}

}  // namespace

ReplyBudget::ReplyBudget()
    : deadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(ReplyTimeoutMs())) {}

ReplyClass ControlConnection::GetReply(bool expectEOF) {
    ReplyBudget budget;
    return GetReply(expectEOF, budget);
}

ReplyClass ControlConnection::GetReply(bool expectEOF, ReplyBudget& budget) {
    ControlConnection& c = *this;
    // Break D interrupts a reply being awaited. One that came while none
    // was (pressed at an idle program, say) is old news, and must not cut
    // this reply short.
    TakeBreaks(BREAK_D);
    int continuations = 0;  // lines seen with a '-' after the code
    int16_t firstCode = 0;  // code of the line that opened a multi-line reply
    for (;;) {
        c.replyCode = 0;
        c.replyText.clear();
        int count = 0;   // bytes of this line, Telnet commands not included
        int digits = 0;  // leading digits of this line, at most three
        for (;;) {
            int byte = NextByte(c.controlSocket, budget);
            if (byte == IAC) {
                byte = AnswerTelnetCommand(c.controlSocket, budget);
                if (byte == 0) continue;
                if (byte > 0) byte = -1;
            }
            if (byte < 0) return Ended(c, byte, expectEOF);
            if (byte == '\n') break;
            ++count;
            if (count <= 3 && IsDigit(byte)) {
                if (digits == count - 1) ++digits;
                c.replyCode = static_cast<int16_t>(c.replyCode * 10 + (byte - '0'));
            } else if (count == 4 && byte == '-') {
                // Inside a multi-line reply a "code-" line is just text.
                if (continuations != 0) c.replyCode = 0;
                ++continuations;
            }
            if (c.replyText.size() < kReplyTextMax) c.replyText.push_back(static_cast<char>(byte));
        }
        // A code is exactly three digits: "Welcome" or "22 x" carries none.
        if (digits < 3) c.replyCode = 0;
        if (++budget.lines > kReplyLinesMax) return Overrun(c, MSG_REPLY_TOO_MANY_LINES);
        LogLine(c.replyText);
        if (continuations == 0 || c.replyCode == firstCode) break;
        if (firstCode == 0) firstCode = c.replyCode;
    }
    const ReplyClass cls = ClassOf(c.replyCode);
    if (cls != ReplyClass::Preliminary) c.commandPending = false;
    if ((c.replyCode == 421 || firstCode == 421) && c.connected) c.Lost();
    return cls;
}

}  // namespace vorlix
