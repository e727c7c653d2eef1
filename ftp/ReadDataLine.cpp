#include "ftp/ReadDataLine.h"

#include <span>
#include <string>

#include "ftp/ControlConnection.h"
#include "ftp/Socket.h"

namespace vorlix {

namespace {

// Takes one byte into `line`; true when it ended the line.
bool Take(std::string& line, unsigned char byte) {
    if (byte == '\n' || byte == '\0') return true;
    if (byte != '\r' && line.size() < kReplyTextMax) line.push_back(static_cast<char>(byte));
    return false;
}

}  // namespace

std::optional<std::string_view> ReadDataLine(Socket& socket, std::string& line, DataLineEnd& why) {
    line.clear();
    size_t taken = 0;  // bytes of this line so far, line end not included
    for (;;) {
        // Bytes already received are scanned in place; ReadByte only waits
        // for and fetches the next piece.
        const std::span<const unsigned char> buffered = socket.BufferedInput();
        size_t used = 0;
        bool ended = false;
        while (!ended && used < buffered.size() && taken <= kDataLineBytesMax) {
            ended = Take(line, buffered[used++]);
            if (!ended) ++taken;
        }
        socket.ConsumeBuffered(used);
        if (ended) return line;
        int byte = 0;
        if (taken <= kDataLineBytesMax) {
            byte = socket.ReadByte();
            if (byte >= 0 && Take(line, static_cast<unsigned char>(byte))) return line;
            if (byte >= 0) ++taken;
        }
        if (taken > kDataLineBytesMax) {
            line.clear();
            why = DataLineEnd::TooLong;
            return std::nullopt;
        }
        if (byte < 0) {
            line.clear();
            why = DataLineEnd::Closed;
            return std::nullopt;
        }
    }
}

std::optional<std::string_view> ReadDataLine(Socket& socket, std::string& line) {
    DataLineEnd why = DataLineEnd::Closed;
    return ReadDataLine(socket, line, why);
}

}  // namespace vorlix
