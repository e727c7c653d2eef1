// Lines of a data connection: line ends, the length limit, the lost last
// line, and lines that straddle the read buffer's refills.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ftp/ControlConnection.h"
#include "ftp/ReadDataLine.h"
#include "ftp/Socket.h"
#include "ftp/SocketSend.h"

namespace vorlix {
namespace {

// The lines `bytes` gives, sent by a peer that then closes.
std::vector<std::string> LinesOf(const std::string& bytes) {
    int fds[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    Socket local(fds[0]);
    Socket peer(fds[1]);
    std::thread writer([&] {
        SendAll(peer, bytes);
        peer.Close();
    });
    std::vector<std::string> lines;
    std::string text;
    while (const std::optional<std::string_view> line = ReadDataLine(local, text)) lines.emplace_back(*line);
    writer.join();
    return lines;
}

TEST(ReadDataLine, LineEndsAndTheLostLastLine) {
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"CR LF and bare LF", "a\r\nb\nc\r\n", {"a", "b", "c"}},
        {"CR anywhere is dropped", "x\ry\r\r\nz\r", {"xy"}},
        {"a zero byte ends a line", std::string("p\0q\n", 4), {"p", "q"}},
        {"empty lines stay", "\n\r\nend\n", {"", "", "end"}},
        {"unfinished last line is lost", "one\ntwo", {"one"}},
        {"nothing at all", "", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(LinesOf(c.bytes), c.lines) << c.name;
}

TEST(ReadDataLine, LongLinesKeepTheirFirst1023Characters) {
    const std::string longLine = std::string(1500, 'x') + "\r";
    const std::vector<std::string> lines = LinesOf(longLine + "\nnext\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(kReplyTextMax, 'x'));
    EXPECT_EQ(lines[1], "next") << "the rest of the long line is dropped, not taken as a line";
}

TEST(ReadDataLine, ManyLinesAcrossRefills) {
    std::string bytes;
    std::vector<std::string> expected;
    for (int i = 0; i < 20000; ++i) {
        expected.push_back("line " + std::to_string(i));
        bytes += expected.back() + (i % 3 == 0 ? "\r\n" : "\n");
    }
    EXPECT_EQ(LinesOf(bytes), expected);
}

TEST(ReadDataLine, SilentConnectionEndsAtTheTimeLimit) {
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    Socket local(fds[0]);
    Socket peer(fds[1]);
    SetReplyTimeoutMs(200);
    SendAll(peer, "half");
    std::string text;
    EXPECT_FALSE(ReadDataLine(local, text).has_value());
    SetReplyTimeoutMs(kReplyTimeoutMs);
    peer.Close();
}

// A line that does not end within kDataLineBytesMax bytes ends the reading,
// however fast its bytes come: a server sending one endless line would hold
// the reader for ever, the reply time limit running anew with every piece.
TEST(ReadDataLine, ALineWithoutEndStopsTheReading) {
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    Socket local(fds[0]);
    int peer = fds[1];
    const std::string exact = std::string(kDataLineBytesMax - 1, 'a') + "\r\n";
    // Blocking sends of its own: the program's wait is not the thread's.
    std::thread writer([&] {
        std::string bytes = "first\n" + exact + std::string(kDataLineBytesMax * 4, 'x') + "\nnever\n";
        for (size_t sent = 0; sent < bytes.size();) {
            const ssize_t n = send(peer, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        shutdown(peer, SHUT_WR);
    });
    DataLineEnd why = DataLineEnd::Closed;
    std::string text;
    EXPECT_EQ(ReadDataLine(local, text, why).value_or("none"), "first");
    // A line of exactly the limit, its CR included, is still a line.
    EXPECT_EQ(ReadDataLine(local, text, why).value_or("none"), std::string(kReplyTextMax, 'a'));
    EXPECT_FALSE(ReadDataLine(local, text, why).has_value());
    EXPECT_EQ(why, DataLineEnd::TooLong);
    local.Close();  // the writer's sends fail now
    writer.join();
    close(peer);
}

}  // namespace
}  // namespace vorlix
