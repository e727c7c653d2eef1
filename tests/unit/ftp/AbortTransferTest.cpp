// The abort's bytes as a server sees them that reads urgent data out of
// line (SO_OOBINLINE off, the default): the ABOR line must arrive whole and
// the urgent byte must be the Synch's DM.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "ControlConnectionTest.h"
#include "ftp/Transfer.h"

namespace vorlix::test {
namespace {

// A listener on a free loopback port whose one connection the test reads
// itself, byte by byte as the kernel hands them out.
class RawServer {
public:
    RawServer() {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener_, 1) != 0) return;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        client_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (connect(client_, reinterpret_cast<sockaddr*>(&address), length) != 0) return;
        peer_ = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    }
    ~RawServer() {
        if (peer_ >= 0) close(peer_);
        if (client_ >= 0) close(client_);
        close(listener_);
    }
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;

    // The client's end, handed over to the code under test.
    int TakeClient() { return std::exchange(client_, -1); }
    int Peer() const { return peer_; }

    // The in-line bytes up to and with the first line feed. An urgent byte
    // met on the way is taken out of line when the mark is reached (read
    // past, it would be gone) and kept for Urgent().
    std::string ReadLine() {
        std::string line;
        while (!line.ends_with('\n')) {
            pollfd p{peer_, POLLIN | POLLPRI, 0};
            if (poll(&p, 1, 5000) != 1) break;
            char byte;
            if (sockatmark(peer_) == 1 && recv(peer_, &byte, 1, MSG_OOB) == 1) {
                urgent_.push_back(byte);
                continue;
            }
            const ssize_t n = recv(peer_, &byte, 1, 0);
            if (n <= 0) break;
            line.push_back(byte);
        }
        return line;
    }
    const std::string& Urgent() const { return urgent_; }

private:
    int listener_ = -1;
    int client_ = -1;
    int peer_ = -1;
    std::string urgent_;
};

using AbortTransferTest = ControlConnectionTest;

TEST_F(AbortTransferTest, AborLineArrivesWholeAndOnlyDmIsUrgent) {
    RawServer server;
    ASSERT_GE(server.Peer(), 0);
    int oobInline = 1;
    socklen_t size = sizeof oobInline;
    ASSERT_EQ(getsockopt(server.Peer(), SOL_SOCKET, SO_OOBINLINE, &oobInline, &size), 0);
    ASSERT_EQ(oobInline, 0) << "the server must read urgent data out of line";
    connection.controlSocket.Adopt(server.TakeClient());
    connection.connected = true;
    // The transfer's reply and the one to ABOR, ready before the abort, so
    // that it reads them without waiting.
    const std::string answers = "426 Transfer aborted\r\n226 ABOR done\r\n";
    ASSERT_EQ(send(server.Peer(), answers.data(), answers.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(answers.size()));

    connection.AbortTransfer();
    EXPECT_EQ(connection.replyCode, 226);
    EXPECT_TRUE(connection.connected);

    // IAC IP, IAC (its DM taken out of line), then the whole command.
    EXPECT_EQ(server.ReadLine(), "\xff\xf4\xff" "ABOR\r\n");
    EXPECT_EQ(server.Urgent(), "\xf2") << "the one urgent byte is DM";
    EXPECT_EQ(Logged(), (std::vector<std::string>{"426 Transfer aborted", "226 ABOR done"}));
}

}  // namespace
}  // namespace vorlix::test
