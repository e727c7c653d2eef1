#include "ftp/ReadDataLine.h"

#include <span>
#include <string>

#include "ftp/FtpConnection.h"
#include "ftp/SocketReader.h"

namespace vorlix {

namespace {

// Takes one byte into `line`; true when it ended the line.
bool Take(std::string& line, unsigned char byte) {
    if (byte == '\n' || byte == '\0') return true;
    if (byte != '\r' && line.size() < kReplyTextMax) line.push_back(static_cast<char>(byte));
    return false;
}

}  // namespace

std::optional<std::string_view> ReadDataLine(int socket) {
    std::string& line = ftpConnection.replyText;
    line.clear();
    for (;;) {
        // Bytes already received are scanned in place; ReadByte only waits
        // for and fetches the next piece.
        const std::span<const unsigned char> buffered = BufferedInput(socket);
        size_t used = 0;
        bool ended = false;
        while (!ended && used < buffered.size()) ended = Take(line, buffered[used++]);
        ConsumeBuffered(socket, used);
        if (ended) return line;
        const int byte = ReadByte(socket);
        if (byte < 0) {
            line.clear();
            return std::nullopt;
        }
        if (Take(line, static_cast<unsigned char>(byte))) return line;
    }
}

}  // namespace vorlix
