#include "arexx/ScriptPort.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "ScriptTestDir.h"
#include "arexx/ScriptProtocol.h"
#include "platform/Wait.h"

namespace vorlix {
namespace {

bool Exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

class ScriptPortTest : public ::testing::Test {
protected:
    void TearDown() override {
        CloseScriptPort();
        ClearScriptQuitRequest();
        for (const int fd : others_) close(fd);
    }

    // Another program listening on `name`.
    void Occupy(const std::string& name) {
        const int fd = test::ListenAt(dir_.portPath(name));
        ASSERT_GE(fd, 0) << name;
        others_.push_back(fd);
    }

    void PrepareDir() { ASSERT_EQ(mkdir(dir_.portDir().c_str(), 0700), 0); }

    test::ScriptTestDir dir_;
    std::vector<int> others_;
};

TEST_F(ScriptPortTest, EmptyNameBecomesDefaultAndFileIsRemovedAtClose) {
    std::string name;
    ASSERT_TRUE(CreateScriptPort(name));
    EXPECT_EQ(name, "VORLIX");
    EXPECT_EQ(ScriptPortName(), "VORLIX");
    struct stat st {};
    ASSERT_EQ(lstat(dir_.portDir().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    ASSERT_EQ(lstat(dir_.portPath("VORLIX").c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));

    CloseScriptPort();
    EXPECT_FALSE(Exists(dir_.portPath("VORLIX")));
    EXPECT_EQ(ScriptPortName(), "");
}

TEST_F(ScriptPortTest, TakenNameGivesNextNumber) {
    PrepareDir();
    Occupy("X");
    Occupy("X.1");
    std::string name = "X";
    ASSERT_TRUE(CreateScriptPort(name));
    EXPECT_EQ(name, "X.2");
    EXPECT_EQ(ScriptPortName(), "X.2");
    // The live programs' sockets are left alone.
    EXPECT_TRUE(Exists(dir_.portPath("X")));
    const int probe = test::ConnectTo(dir_.portPath("X"));
    EXPECT_GE(probe, 0);
    if (probe >= 0) close(probe);
}

TEST_F(ScriptPortTest, AllHundredNamesTakenFails) {
    PrepareDir();
    Occupy("X");
    for (int n = 1; n <= 99; ++n) Occupy("X." + std::to_string(n));
    std::string name = "X";
    EXPECT_FALSE(CreateScriptPort(name));
    EXPECT_EQ(name, "X");
    EXPECT_EQ(ScriptPortName(), "");
    EXPECT_FALSE(Exists(dir_.portPath("X.100")));
}

TEST_F(ScriptPortTest, StaleSocketIsReplaced) {
    PrepareDir();
    ASSERT_TRUE(test::MakeStaleSocket(dir_.portPath("X")));
    std::string name = "X";
    ASSERT_TRUE(CreateScriptPort(name));
    EXPECT_EQ(name, "X");
    const int client = test::ConnectTo(dir_.portPath("X"));
    EXPECT_GE(client, 0);
    if (client >= 0) close(client);
}

TEST_F(ScriptPortTest, FileThatIsNoSocketIsKeptAndSkipped) {
    PrepareDir();
    const int fd = open(dir_.portPath("X").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    close(fd);
    std::string name = "X";
    ASSERT_TRUE(CreateScriptPort(name));
    EXPECT_EQ(name, "X.1");
    struct stat st {};
    ASSERT_EQ(lstat(dir_.portPath("X").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST_F(ScriptPortTest, CloseLeavesAnotherProgramsSocket) {
    std::string name = "X";
    ASSERT_TRUE(CreateScriptPort(name));
    // Another instance found our socket dead and put its own in its place.
    ASSERT_EQ(unlink(dir_.portPath("X").c_str()), 0);
    Occupy("X");
    CloseScriptPort();
    EXPECT_TRUE(Exists(dir_.portPath("X")));
}

TEST_F(ScriptPortTest, LongNameIsCut) {
    std::string name(60, 'N');
    ASSERT_TRUE(CreateScriptPort(name));
    EXPECT_EQ(name, std::string(kMaxScriptPortNameLength, 'N'));
}

TEST_F(ScriptPortTest, NamesThatLeaveTheDirectoryAreRefused) {
    for (const char* bad : {".", "..", "../X", "a/b"}) {
        std::string name = bad;
        EXPECT_FALSE(CreateScriptPort(name)) << bad;
    }
    EXPECT_FALSE(Exists(dir_.runtimeDir() + "/X"));
}

TEST_F(ScriptPortTest, UnsafeDirectoryIsRefused) {
    PrepareDir();
    ASSERT_EQ(chmod(dir_.portDir().c_str(), 0770), 0);
    std::string name = "X";
    EXPECT_FALSE(CreateScriptPort(name));
    EXPECT_FALSE(Exists(dir_.portPath("X")));
}

// A client of the port in the same process: it sends, then the test drives
// the one wait and the port until the answer is complete.
class ScriptPortRoundTrip : public ScriptPortTest {
protected:
    void SetUp() override {
        std::string name = "RT";
        ASSERT_TRUE(CreateScriptPort(name));
        client_ = test::ConnectTo(dir_.portPath("RT"));
        ASSERT_GE(client_, 0);
    }
    void TearDown() override {
        if (client_ >= 0) close(client_);
        ScriptPortTest::TearDown();
    }

    void Send(const std::string& bytes) {
        ASSERT_EQ(send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }

    // Serves the port until one answer arrived; bytes after it stay for the
    // next call. Returns the reader's state (NeedMore when the port closed
    // the connection or nothing came within the limit).
    ScriptAnswerReader::State Serve(ScriptAnswerReader& reader) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            while (!leftover_.empty()) {
                const char c = leftover_.front();
                leftover_.erase(0, 1);
                if (reader.Feed(std::string_view(&c, 1)) != ScriptAnswerReader::State::NeedMore)
                    return reader.Current();
            }
            const auto woke = Wait(SIG_SCRIPT, {}, 100);
            if (woke.signals & SIG_SCRIPT) HandleScriptPort();
            char buf[4096];
            const ssize_t n = recv(client_, buf, sizeof buf, MSG_DONTWAIT);
            if (n == 0) return reader.Current();
            if (n > 0) leftover_.append(buf, static_cast<size_t>(n));
        }
        return reader.Current();
    }

    ScriptAnswer Ask(const std::string& line) {
        Send(line + "\n");
        ScriptAnswerReader reader;
        EXPECT_EQ(Serve(reader), ScriptAnswerReader::State::Done) << line;
        return reader.Answer();
    }

    int client_ = -1;
    std::string leftover_;
};

TEST_F(ScriptPortRoundTrip, AnswersRequestsInTurn) {
    // Two requests in one write are answered in order.
    Send("NOSUCH arg\nGETATTR STEM=x\n");
    ScriptAnswerReader first;
    ASSERT_EQ(Serve(first), ScriptAnswerReader::State::Done);
    EXPECT_EQ(first.Answer().rc, 10);
    ASSERT_TRUE(first.Answer().error);
    EXPECT_NE(first.Answer().error->find("NOSUCH"), std::string::npos);
    ScriptAnswerReader second;
    ASSERT_EQ(Serve(second), ScriptAnswerReader::State::Done);
    EXPECT_EQ(second.Answer().rc, 5);
    EXPECT_FALSE(second.Answer().error);

    EXPECT_EQ(Ask("GET").rc, 10);
    EXPECT_FALSE(ScriptQuitRequested());
    const ScriptAnswer quit = Ask("quit");
    EXPECT_EQ(quit.rc, 0);
    EXPECT_TRUE(ScriptQuitRequested());
}

TEST_F(ScriptPortRoundTrip, LineTooLongIsRefusedAndConnectionClosed) {
    Send(std::string(kMaxRequestLine + 1, 'A'));
    ScriptAnswerReader reader;
    ASSERT_EQ(Serve(reader), ScriptAnswerReader::State::Done);
    EXPECT_EQ(reader.Answer().rc, 10);
    EXPECT_TRUE(reader.Answer().error);
    ScriptAnswerReader after;
    EXPECT_EQ(Serve(after), ScriptAnswerReader::State::NeedMore);  // closed, nothing more
}

TEST_F(ScriptPortRoundTrip, ClientsThatHangUpAreDropped) {
    // A request followed at once by the hang-up is still run.
    Send("QUIT\n");
    close(client_);
    client_ = -1;
    for (int i = 0; i < 20 && !ScriptQuitRequested(); ++i) {
        if (Wait(SIG_SCRIPT, {}, 100).signals & SIG_SCRIPT) HandleScriptPort();
    }
    EXPECT_TRUE(ScriptQuitRequested());
    ClearScriptQuitRequest();
    // Once dropped, the closed connection no longer wakes the wait.
    for (int i = 0; i < 3; ++i) {
        if (Wait(SIG_SCRIPT, {}, 50).signals & SIG_SCRIPT) HandleScriptPort();
    }
    EXPECT_TRUE(Wait(SIG_SCRIPT, {}, 100).timedOut);

    // The port goes on serving new clients.
    client_ = test::ConnectTo(dir_.portPath("RT"));
    ASSERT_GE(client_, 0);
    EXPECT_EQ(Ask("ACTIVATE").rc, 5);
}

TEST_F(ScriptPortRoundTrip, ClientThatNeverReadsIsDroppedInBoundedTime) {
    // Each refusal names the unknown command, so every request below comes
    // back as a long answer that the client never reads.
    const std::string request = std::string(60000, 'Z') + "\n";
    std::string unsent;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto longestServe = Clock::duration::zero();
    bool dropped = false;
    while (!dropped && Clock::now() - start < std::chrono::seconds(30)) {
        if (unsent.empty()) unsent = request;
        const ssize_t n = send(client_, unsent.data(), unsent.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) unsent.erase(0, static_cast<size_t>(n));
        if (n < 0 && (errno == EPIPE || errno == ECONNRESET)) dropped = true;
        if (Wait(SIG_SCRIPT, {}, 20).signals & SIG_SCRIPT) {
            const auto before = Clock::now();
            HandleScriptPort();
            longestServe = std::max(longestServe, Clock::now() - before);
        }
    }
    EXPECT_TRUE(dropped);
    EXPECT_LT(longestServe, std::chrono::seconds(8));
}

}  // namespace
}  // namespace vorlix
