#include "ftp/GetReply.h"

#include "ftp/FtpConnection.h"
#include "platform/LogLine.h"
#include "ftp/LostPeer.h"
#include "ftp/SocketReader.h"
#include "ftp/SocketSend.h"
#include "platform/BreakSignals.h"

namespace vorlix {

namespace {

// Telnet command bytes that can appear on the control connection.
constexpr int IAC = 255;
constexpr int DONT = 254;
constexpr int DO = 253;
constexpr int WONT = 252;
constexpr int WILL = 251;

// Handles the bytes after an IAC: option offers and requests are refused,
// any other command is dropped. Returns false when the data ended inside
// the sequence.
bool AnswerTelnetCommand(int fd) {
    const int command = ReadByte(fd);
    if (command < 0) return false;
    if (command != WILL && command != WONT && command != DO && command != DONT) return true;
    const int option = ReadByte(fd);
    if (option < 0) return false;
    const int answer = (command == WILL || command == WONT) ? DONT : WONT;
    const char refusal[3] = {static_cast<char>(IAC), static_cast<char>(answer), static_cast<char>(option)};
    SendAll(fd, std::string_view(refusal, sizeof refusal));
    return true;
}

int EndOfData(bool expectEOF) {
    if (expectEOF) {
        ftpConnection.replyCode = 221;
        return 0;
    }
    LostPeer();
    ftpConnection.replyCode = 421;
    return 4;
}

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

int GetReply(bool expectEOF) {
    FtpConnection& c = ftpConnection;
    // Break D interrupts a reply being awaited. One that came while none
    // was (pressed at an idle program, say) is old news, and must not cut
    // this reply short.
    TakeBreaks(BREAK_D);
    int continuations = 0;  // lines seen with a '-' after the code
    int16_t firstCode = 0;  // code of the line that opened a multi-line reply
    int firstChar = 0;      // first byte of the current line, 0 for none
    for (;;) {
        c.replyCode = 0;
        c.replyText.clear();
        firstChar = 0;
        int count = 0;  // bytes of this line, Telnet commands not included
        for (;;) {
            int byte = ReadByte(c.controlSocket);
            if (byte == IAC) {
                if (AnswerTelnetCommand(c.controlSocket)) continue;
                byte = -1;
            }
            if (byte < 0) return EndOfData(expectEOF);
            if (byte == '\n') break;
            ++count;
            if (count <= 3 && IsDigit(byte)) {
                c.replyCode = static_cast<int16_t>(c.replyCode * 10 + (byte - '0'));
            } else if (count == 4 && byte == '-') {
                // Inside a multi-line reply a "code-" line is just text.
                if (continuations != 0) c.replyCode = 0;
                ++continuations;
            }
            if (count == 1) firstChar = byte;
            if (c.replyText.size() < kReplyTextMax) c.replyText.push_back(static_cast<char>(byte));
        }
        LogLine(c.replyText);
        if (continuations == 0 || c.replyCode == firstCode) break;
        if (firstCode == 0) firstCode = c.replyCode;
    }
    if (firstChar != '1') c.commandPending = false;
    if ((c.replyCode == 421 || firstCode == 421) && c.connected) LostPeer();
    return firstChar - '0';
}

}  // namespace vorlix
