// The read buffer each socket owns, and sending everything.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <utility>

#include "ftp/Socket.h"
#include "ftp/SocketSend.h"
#include "platform/BreakSignals.h"

namespace vorlix {
namespace {

// The program's end of the pair is a Socket; the peer is a plain descriptor.
struct SocketPair {
    // Tests the same read buffer and SendAll through Socket, which owns its descriptor and the
    // bytes already read from it. local adopts one end of a Unix socket pair, and peer stays a
    // plain descriptor the test writes to or closes. ReadByte must give -1 at end of data and on a
    // Socket that is closed or was never opened. Close must drop buffered bytes, moving a Socket
    // must carry them along, and Adopt must start empty. SendAll must drain through a tiny
    // non-blocking buffer, fail without a signal, and yield to a raised termination break.
    Socket local;
    int peer = -1;
    SocketPair() {
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0) {
            local.Adopt(fds[0]);
            peer = fds[1];
        }
    }
    ~SocketPair() { ClosePeer(); }
    // Setting peer to -1 lets a test close the peer early, after which the destructor does
    // nothing.
    void ClosePeer() {
        if (peer >= 0) close(peer);
        peer = -1;
    }
    void PeerSends(const std::string& bytes) const {
        ASSERT_EQ(write(peer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
};

std::string ReadAll(Socket& socket) {
    std::string s;
    // Stops at the first negative value, which is end of data or an error.
    for (int c; (c = socket.ReadByte()) >= 0;) s.push_back(static_cast<char>(c));
    return s;
}

TEST(ReadByte, ClosedSocketGivesEndOfData) {
    Socket never;
    EXPECT_EQ(never.ReadByte(), -1);

    SocketPair pair;
    ASSERT_TRUE(pair.local.IsOpen());
    pair.PeerSends("ab");
    pair.ClosePeer();
    EXPECT_EQ(pair.local.ReadByte(), 'a');
    EXPECT_EQ(pair.local.ReadByte(), 'b');
    EXPECT_EQ(pair.local.ReadByte(), -1);
    EXPECT_EQ(pair.local.ReadByte(), -1);

    pair.local.Close();
    EXPECT_FALSE(pair.local.IsOpen());
    // After Close the Socket reports no descriptor, and further reads give -1.
    EXPECT_EQ(pair.local.Fd(), -1);
    EXPECT_EQ(pair.local.ReadByte(), -1) << "a socket that is no longer open";
}

TEST(ReadByte, HandsOutEveryByteAcrossManyRefills) {
    std::string sent;
    // Every byte value, in 1000-byte writes, so the buffer is refilled many times.
    for (int i = 0; i < 50000; ++i) sent.push_back(static_cast<char>(i * 7 % 256));
    SocketPair pair;
    ASSERT_TRUE(pair.local.IsOpen());
    std::thread writer([&] {
        for (size_t at = 0; at < sent.size(); at += 1000) {
            [[maybe_unused]] ssize_t n = write(pair.peer, sent.data() + at, std::min<size_t>(1000, sent.size() - at));
        }
        shutdown(pair.peer, SHUT_WR);
    });
    const std::string received = ReadAll(pair.local);
    writer.join();
    EXPECT_EQ(received, sent);
}

TEST(ReadByte, ClosingDropsTheBufferedBytes) {
    SocketPair first;
    ASSERT_TRUE(first.local.IsOpen());
    first.PeerSends("stale bytes");
    EXPECT_EQ(first.local.ReadByte(), 's');
    EXPECT_TRUE(first.local.HasBufferedInput());
    const int number = first.local.Fd();
    first.local.Close();
    EXPECT_FALSE(first.local.HasBufferedInput());

    // The lowest free number comes back for the next socket.
    SocketPair second;
    // POSIX reuses the lowest free descriptor, so a buffer left behind by the first Socket would
    // surface in the second.
    ASSERT_EQ(second.local.Fd(), number);
    second.PeerSends("new");
    second.ClosePeer();
    EXPECT_EQ(ReadAll(second.local), "new");
}

// A socket that takes another descriptor starts without the old one's bytes,
// and so does a socket handed over to a new owner with its bytes.
TEST(ReadByte, AdoptingStartsEmptyAndMovingKeepsTheBytes) {
    SocketPair pair;
    ASSERT_TRUE(pair.local.IsOpen());
    pair.PeerSends("xyz");
    EXPECT_EQ(pair.local.ReadByte(), 'x');
    // After 'x' is read, 'y' and 'z' sit in the buffer, and the move must bring them along.
    Socket moved = std::move(pair.local);
    EXPECT_EQ(moved.ReadByte(), 'y') << "the received bytes go with the socket";

    SocketPair other;
    other.PeerSends("q");
    other.ClosePeer();
    // dup gives moved its own descriptor for other's end. Adopt replaces moved's descriptor, and
    // the 'z' still buffered must be dropped rather than read ahead of "q".
    moved.Adopt(dup(other.local.Fd()));
    EXPECT_FALSE(moved.HasBufferedInput()) << "the old socket's 'z' must not leak into the new one";
    EXPECT_EQ(ReadAll(moved), "q");
}

TEST(SendAll, SendsEverythingThroughAFullNonBlockingSocket) {
    SocketPair pair;
    ASSERT_TRUE(pair.local.IsOpen());
    const int fd = pair.local.Fd();
    const int small = 4096;
    // A 4096-byte send buffer on a non-blocking socket forces many EAGAIN retries for the 1 MiB.
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    const std::string sent(1 << 20, 'z');
    std::string received;
    std::thread reader([&] {
        char buffer[1000];
        ssize_t n;
        while ((n = read(pair.peer, buffer, sizeof buffer)) > 0) received.append(buffer, static_cast<size_t>(n));
    });
    // SendAll takes the Socket, so a layer set on it would carry the bytes. None is set here.
    EXPECT_TRUE(SendAll(pair.local, sent));
    shutdown(fd, SHUT_WR);
    reader.join();
    EXPECT_EQ(received.size(), sent.size());
    EXPECT_EQ(received, sent);
}

TEST(SendAll, PeerGoneIsAFailureNotASignal) {
    SocketPair pair;
    ASSERT_TRUE(pair.local.IsOpen());
    pair.ClosePeer();
    EXPECT_FALSE(SendAll(pair.local, "NOOP\r\n"));
    Socket closed;
    // A default-constructed Socket has no descriptor, so SendAll must fail at once.
    EXPECT_FALSE(SendAll(closed, "NOOP\r\n"));
}

// A server that stops reading fills the send buffer; the end of the program
// must not wait for it to read again.
TEST(SendAll, AServerThatDoesNotReadGivesWayToTheEndOfTheProgram) {
    InstallBreakHandlers();
    SocketPair pair;
    ASSERT_TRUE(pair.local.IsOpen());
    const std::string block(65536, 'x');
    // Shrinking chunk sizes fill the send buffer to the last byte.
    for (const size_t size : {size_t{65536}, size_t{4096}, size_t{1}})
        while (send(pair.local.Fd(), block.data(), size, MSG_DONTWAIT | MSG_NOSIGNAL) > 0) {
        }
    // With the break raised, SendAll must return false instead of blocking. TakeBreaks runs
    // afterwards for the break raised here.
    RaiseBreaks(BREAK_TERM);
    EXPECT_FALSE(SendAll(pair.local, "NOOP\r\n"));
    TakeBreaks(BREAK_TERM);
}

}  // namespace
}  // namespace vorlix
