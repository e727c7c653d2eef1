// The per-socket read buffer and sending everything.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "ftp/SocketReader.h"
#include "ftp/SocketSend.h"
#include "platform/BreakSignals.h"

namespace vorlix {
namespace {

// Tests the ReadByte buffer, which is kept per descriptor, and SendAll over a Unix socket pair.
// local stands for the program's end and peer for the server's. ReadByte must give -1 at end of
// data, for -1 and for a closed descriptor. CloseSocket must drop buffered bytes, so a reused
// descriptor number starts empty. SendAll must finish through a small non-blocking send buffer and
// fail, with no SIGPIPE, when the peer is gone. It must also give way when a termination break is
// raised while the buffer is full.
struct SocketPair {
    int local = -1;
    int peer = -1;
    SocketPair() {
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0) {
            local = fds[0];
            peer = fds[1];
        }
    }
    ~SocketPair() {
        CloseSocket(local);
        CloseSocket(peer);
    }
    void PeerSends(const std::string& bytes) const {
        ASSERT_EQ(write(peer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
};

std::string ReadAll(int fd) {
    std::string s;
    // The loop stops at the first negative value, so bytes after an error or end of data are not
    // read.
    for (int c; (c = ReadByte(fd)) >= 0;) s.push_back(static_cast<char>(c));
    return s;
}

TEST(ReadByte, ClosedSocketGivesEndOfData) {
    EXPECT_EQ(ReadByte(-1), -1);

    SocketPair pair;
    ASSERT_GE(pair.local, 0);
    pair.PeerSends("ab");
    CloseSocket(pair.peer);
    EXPECT_EQ(ReadByte(pair.local), 'a');
    EXPECT_EQ(ReadByte(pair.local), 'b');
    EXPECT_EQ(ReadByte(pair.local), -1);
    EXPECT_EQ(ReadByte(pair.local), -1);

    const int number = pair.local;
    CloseSocket(pair.local);
    // CloseSocket resets the variable itself to -1, so the destructor's later call is given -1.
    EXPECT_EQ(pair.local, -1);
    EXPECT_EQ(ReadByte(number), -1) << "a descriptor number that is no longer open";
}

TEST(ReadByte, HandsOutEveryByteAcrossManyRefills) {
    std::string sent;
    // The pattern i * 7 % 256 covers every byte value. Written in 1000-byte chunks, it forces many
    // refills of the read buffer.
    for (int i = 0; i < 50000; ++i) sent.push_back(static_cast<char>(i * 7 % 256));
    SocketPair pair;
    ASSERT_GE(pair.local, 0);
    std::thread writer([&] {
        for (size_t at = 0; at < sent.size(); at += 1000) {
            [[maybe_unused]] ssize_t n = write(pair.peer, sent.data() + at, std::min<size_t>(1000, sent.size() - at));
        }
        // The shutdown gives the reader end of data while the peer descriptor stays open for the
        // destructor.
        shutdown(pair.peer, SHUT_WR);
    });
    const std::string received = ReadAll(pair.local);
    writer.join();
    EXPECT_EQ(received, sent);
}

TEST(ReadByte, ClosingDropsTheBufferedBytes) {
    SocketPair first;
    ASSERT_GE(first.local, 0);
    first.PeerSends("stale bytes");
    EXPECT_EQ(ReadByte(first.local), 's');
    EXPECT_TRUE(HasBufferedInput(first.local));
    const int number = first.local;
    CloseSocket(first.local);
    EXPECT_FALSE(HasBufferedInput(number));

    // The lowest free number comes back for the next socket.
    SocketPair second;
    // POSIX hands out the lowest free descriptor, so the new socket reuses the old number. Any
    // leftover "tale bytes" would show up here.
    ASSERT_EQ(second.local, number);
    second.PeerSends("new");
    CloseSocket(second.peer);
    EXPECT_EQ(ReadAll(second.local), "new");
}

TEST(SendAll, SendsEverythingThroughAFullNonBlockingSocket) {
    SocketPair pair;
    ASSERT_GE(pair.local, 0);
    const int small = 4096;
    // A small send buffer plus O_NONBLOCK make send hit EAGAIN again and again, so SendAll has to
    // wait and retry to get the 1 MiB out.
    setsockopt(pair.local, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    fcntl(pair.local, F_SETFL, fcntl(pair.local, F_GETFL) | O_NONBLOCK);
    const std::string sent(1 << 20, 'z');
    std::string received;
    std::thread reader([&] {
        char buffer[1000];
        ssize_t n;
        while ((n = read(pair.peer, buffer, sizeof buffer)) > 0) received.append(buffer, static_cast<size_t>(n));
    });
    EXPECT_TRUE(SendAll(pair.local, sent));
    shutdown(pair.local, SHUT_WR);
    reader.join();
    EXPECT_EQ(received.size(), sent.size());
    EXPECT_EQ(received, sent);
}

TEST(SendAll, PeerGoneIsAFailureNotASignal) {
    SocketPair pair;
    ASSERT_GE(pair.local, 0);
    CloseSocket(pair.peer);
    EXPECT_FALSE(SendAll(pair.local, "NOOP\r\n"));
    EXPECT_FALSE(SendAll(-1, "NOOP\r\n"));
}

// A server that stops reading fills the send buffer; the end of the program
// must not wait for it to read again.
TEST(SendAll, AServerThatDoesNotReadGivesWayToTheEndOfTheProgram) {
    InstallBreakHandlers();
    SocketPair pair;
    ASSERT_GE(pair.local, 0);
    const std::string block(65536, 'x');
    // Chunks that shrink down to one byte leave no room at all in the send buffer.
    for (const size_t size : {size_t{65536}, size_t{4096}, size_t{1}})
        while (send(pair.local, block.data(), size, MSG_DONTWAIT | MSG_NOSIGNAL) > 0) {
        }
    // With the break raised, SendAll must return false instead of waiting for a peer that never
    // reads. TakeBreaks runs afterwards for the break raised here.
    RaiseBreaks(BREAK_TERM);
    EXPECT_FALSE(SendAll(pair.local, "NOOP\r\n"));
    TakeBreaks(BREAK_TERM);
}

}  // namespace
}  // namespace vorlix
