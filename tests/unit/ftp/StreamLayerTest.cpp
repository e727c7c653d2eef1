// A socket that carries a layer: every byte read or written passes through
// it, bytes the layer holds are never slept on, and a download through it
// is copied rather than spliced past it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "ReadFile.h"
#include "SinkDownload.h"
#include "TempDirectory.h"
#include "ftp/Socket.h"
#include "ftp/SocketSend.h"
#include "ftp/StreamLayer.h"
#include "ftp/TransferRun.h"

namespace vorlix {
namespace {

constexpr char kKey = 0x5a;

std::string Xor(std::string bytes) {
    for (char& c : bytes) c = static_cast<char>(c ^ kKey);
    return bytes;
}

// Stands for an encrypting layer: the wire carries every byte XORed with a
// key, and a receive takes all the descriptor has but hands out at most
// `piece` bytes of it, keeping the rest decoded inside, where no wait on
// the descriptor sees it.
class XorLayer : public StreamLayer {
public:
    explicit XorLayer(size_t piece) : piece_(piece) {}

    ssize_t Receive(int fd, std::span<char> into) override {
        ++receives;
        wait_ = Wait::Read;
        char wire[4096];
        ssize_t n;
        while ((n = recv(fd, wire, sizeof wire, MSG_DONTWAIT)) > 0)
            for (ssize_t i = 0; i < n; ++i) decoded_.push_back(static_cast<char>(wire[i] ^ kKey));
        const int error = errno;
        if (n == 0) ended_ = true;
        if (decoded_.empty()) {
            if (ended_) return 0;
            errno = error;
            return -1;
        }
        const size_t count = std::min({piece_, into.size(), decoded_.size()});
        std::copy_n(decoded_.begin(), count, into.begin());
        decoded_.erase(decoded_.begin(), decoded_.begin() + static_cast<std::ptrdiff_t>(count));
        return static_cast<ssize_t>(count);
    }

    ssize_t Send(int fd, std::span<const char> bytes) override {
        ++sends;
        wait_ = Wait::Write;
        const std::string wire = Xor(std::string(bytes.begin(), bytes.end()));
        return send(fd, wire.data(), wire.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    }

    Wait WaitsFor() const override { return wait_; }
    bool HasPending() const override { return !decoded_.empty(); }

    int receives = 0;
    int sends = 0;

private:
    size_t piece_;
    std::deque<char> decoded_;
    bool ended_ = false;
    Wait wait_ = Wait::Read;
};

// Stands for a layer that must send before it can read on (TLS answering
// a key update, say): it owes the peer one byte, and no receive gets past
// it until that byte is out. Unsent, it makes Receive give EAGAIN and
// WaitsFor say Write.
class FlushFirstLayer : public XorLayer {
public:
    static constexpr char kOwed = '!';
    FlushFirstLayer() : XorLayer(1000) {}

    ssize_t Receive(int fd, std::span<char> into) override {
        if (owing_) {
            if (send(fd, &kOwed, 1, MSG_DONTWAIT | MSG_NOSIGNAL) != 1) {
                if (errno == EAGAIN || errno == EWOULDBLOCK) {
                    blockedOnWrite.store(true);
                    blockedOnWrite.notify_all();
                }
                return -1;
            }
            owing_ = false;
        }
        return XorLayer::Receive(fd, into);
    }
    Wait WaitsFor() const override { return owing_ ? Wait::Write : XorLayer::WaitsFor(); }

    std::atomic<bool> blockedOnWrite{false};

private:
    bool owing_ = true;
};

struct SocketPair {
    Socket local;
    int peer = -1;
    SocketPair() {
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return;
        fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
        local.Adopt(fds[0]);
        peer = fds[1];
    }
    ~SocketPair() {
        if (peer >= 0) close(peer);
    }
};

// Reads what the peer received, up to `n` bytes, waiting for them.
std::string PeerReads(int peer, size_t n) {
    std::string bytes(n, '\0');
    size_t got = 0;
    while (got < n) {
        const ssize_t r = recv(peer, bytes.data() + got, n - got, 0);
        if (r <= 0) break;
        got += static_cast<size_t>(r);
    }
    bytes.resize(got);
    return bytes;
}

class StreamLayerTest : public ::testing::Test {
protected:
    // Bytes left inside the layer must be handed out at once; a wait that
    // sleeps on them runs into this limit instead, and the test fails
    // rather than hangs.
    void SetUp() override { SetReplyTimeoutMs(2000); }
    void TearDown() override { SetReplyTimeoutMs(kReplyTimeoutMs); }
};

TEST_F(StreamLayerTest, ReadsAndWritesGoThroughTheLayerAndItsHeldBytesAreNotSleptOn) {
    SocketPair pair;
    ASSERT_TRUE(pair.local.IsOpen());
    auto owned = std::make_unique<XorLayer>(5);
    XorLayer& layer = *owned;
    pair.local.SetLayer(std::move(owned));
    EXPECT_FALSE(pair.local.CanMoveBytesInKernel());

    // The peer stays open: only the bytes the layer holds can end a read.
    const std::string reply = "220 ready\r\n" + std::string(100, 'x') + "\r\n";
    const std::string wire = Xor(reply);
    ASSERT_EQ(write(pair.peer, wire.data(), wire.size()), static_cast<ssize_t>(wire.size()));

    std::string received;
    for (int i = 0; i < 5; ++i) received.push_back(static_cast<char>(pair.local.ReadByte()));
    EXPECT_EQ(received, "220 r");
    // The read buffer is empty now and the descriptor drained; the rest
    // is inside the layer.
    EXPECT_TRUE(pair.local.BufferedInput().empty());
    EXPECT_TRUE(pair.local.HasBufferedInput());
    TransferRun run(0, 0);
    EXPECT_EQ(run.WaitFor(pair.local, false), TransferRun::Outcome::Ready);

    for (int i = 0; i < 2; ++i) received.push_back(static_cast<char>(pair.local.ReadByte()));
    // Receive hands out the read buffer's rest before the layer's bytes.
    char piece[64];
    for (ssize_t n; received.size() < reply.size() && (n = pair.local.Receive(piece)) > 0;)
        received.append(piece, static_cast<size_t>(n));
    EXPECT_EQ(received, reply);
    EXPECT_FALSE(pair.local.HasBufferedInput());
    errno = 0;
    EXPECT_EQ(pair.local.Receive(piece), -1);
    EXPECT_EQ(errno, EAGAIN);
    EXPECT_GT(layer.receives, 0);

    ASSERT_TRUE(SendAll(pair.local, "NOOP\r\n"));
    EXPECT_GT(layer.sends, 0);
    EXPECT_EQ(PeerReads(pair.peer, 6), Xor("NOOP\r\n"));

    // A socket that takes another descriptor is plain again.
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    pair.local.Adopt(fds[0]);
    EXPECT_TRUE(pair.local.CanMoveBytesInKernel());
    ASSERT_EQ(write(fds[1], "plain", 5), 5);
    close(fds[1]);
    received.clear();
    for (int c; (c = pair.local.ReadByte()) >= 0;) received.push_back(static_cast<char>(c));
    EXPECT_EQ(received, "plain");
}

// A download lands in the file byte for byte whichever way it takes:
// spliced from a plain socket, copied from one whose first bytes were
// already read into its buffer, copied through a layer. Splicing either of
// the last two would put bytes in the file that are not the download's.
TEST_F(StreamLayerTest, ADownloadIsTheSameFileSplicedOrCopiedThroughALayer) {
    std::string payload;
    for (int i = 0; i < (3 << 20) + 17; ++i) payload.push_back(static_cast<char>(i * 7 % 251));

    const struct {
        const char* name;
        bool layered;
        bool readFirst;
        bool kernelMoves;
    } cases[] = {
        {"plain", false, false, true},
        {"plain, first bytes in the read buffer", false, true, false},
        {"through a layer", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SocketPair pair;
        ASSERT_TRUE(pair.local.IsOpen());
        XorLayer* layer = nullptr;
        if (c.layered) {
            auto owned = std::make_unique<XorLayer>(1000);
            layer = owned.get();
            pair.local.SetLayer(std::move(owned));
        }
        test::TempDir dir;
        const std::string path = dir / "download";

        std::thread sender([&] {
            const std::string wire = c.layered ? Xor(payload) : payload;
            for (size_t sent = 0; sent < wire.size();) {
                const ssize_t n = send(pair.peer, wire.data() + sent, wire.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            shutdown(pair.peer, SHUT_WR);
        });

        std::string expected = payload;
        if (c.readFirst) {
            EXPECT_EQ(pair.local.ReadByte(), static_cast<int>(static_cast<unsigned char>(payload[0])));
            expected.erase(0, 1);
        }
        EXPECT_EQ(pair.local.CanMoveBytesInKernel(), c.kernelMoves);
        const SinkStep step = test::DownloadThroughSink(pair.local, path);
        if (layer != nullptr) {
            EXPECT_GT(layer->receives, 0);
        }
        pair.local.Close();  // a sender still sending gives up; the layer goes
        sender.join();
        EXPECT_EQ(step, SinkStep::End);
        EXPECT_TRUE(test::ReadFileOrEmpty(path) == expected) << "the file differs from the download";
    }
}

// A layer that must write before it can read: the waits of a reply read
// byte by byte and of a download watch the descriptor for writability then.
// A wait for readability sleeps to the time limit here, since the peer
// sends nothing before it has the layer's byte.
TEST_F(StreamLayerTest, AReadWaitsForWritabilityWhenTheLayerMustSendFirst) {
    std::string payload;
    for (int i = 0; i < (200 << 10) + 3; ++i) payload.push_back(static_cast<char>(i * 13 % 251));

    enum class Reader { ByteWise, Download };
    const struct {
        const char* name;
        Reader reader;
    } cases[] = {{"a reply read byte by byte", Reader::ByteWise}, {"a download", Reader::Download}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SocketPair pair;
        ASSERT_TRUE(pair.local.IsOpen());
        // Bytes the peer has not read yet fill the way out, so the owed
        // byte cannot leave until the peer reads them.
        const std::string filler(4096, 'f');
        size_t filled = 0;
        for (ssize_t n; (n = send(pair.local.Fd(), filler.data(), filler.size(), MSG_DONTWAIT | MSG_NOSIGNAL)) > 0;)
            filled += static_cast<size_t>(n);
        ASSERT_GT(filled, 0U);
        auto owned = std::make_unique<FlushFirstLayer>();
        FlushFirstLayer& layer = *owned;
        pair.local.SetLayer(std::move(owned));

        char none[16];
        errno = 0;
        EXPECT_EQ(pair.local.Receive(none), -1);
        EXPECT_EQ(errno, EAGAIN);
        EXPECT_TRUE(pair.local.WantsWrite(true));

        test::TempDir dir;
        const std::string path = dir / "download";

        bool peerGotOwedByte = false;
        std::thread peer([&] {
            // Only once the layer is stuck on its write does the way out
            // clear; the payload follows the owed byte.
            layer.blockedOnWrite.wait(false);
            const std::string got = PeerReads(pair.peer, filled + 1);
            peerGotOwedByte = got.size() == filled + 1 && got.back() == FlushFirstLayer::kOwed;
            if (!peerGotOwedByte) return;
            const std::string wire = Xor(payload);
            for (size_t sent = 0; sent < wire.size();) {
                const ssize_t n = send(pair.peer, wire.data() + sent, wire.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            shutdown(pair.peer, SHUT_WR);
        });

        std::string received;
        if (c.reader == Reader::ByteWise) {
            for (int byte; received.size() < payload.size() && (byte = pair.local.ReadByte()) >= 0;)
                received.push_back(static_cast<char>(byte));
        } else {
            EXPECT_EQ(test::DownloadThroughSink(pair.local, path), SinkStep::End);
            received = test::ReadFileOrEmpty(path);
        }
        // Lets a peer still waiting for the layer go, and end at the close.
        layer.blockedOnWrite.store(true);
        layer.blockedOnWrite.notify_all();
        pair.local.Close();
        peer.join();
        EXPECT_TRUE(peerGotOwedByte);
        EXPECT_TRUE(received == payload) << "received " << received.size() << " of " << payload.size() << " bytes";
    }
}

}  // namespace
}  // namespace vorlix
