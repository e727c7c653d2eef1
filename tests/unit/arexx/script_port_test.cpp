/*
 * Drives the scripting port over real UNIX sockets inside a ScriptTestDir: opening it under a free
 * name, replacing stale sockets, refusing unsafe folders with a message on standard error, and
 * closing it again. ScriptPortRoundTrip plays a client in the same thread, alternating Wait on
 * SIG_SCRIPT and HandleScriptPort with nonblocking reads until each answer is complete; later
 * tests use this to check ordering, streaming of long answers, dropped, slow and stalled clients
 * and the client limit. The last test forks a child with few descriptors to check the port rests
 * instead of spinning on connections it cannot accept.
 */
#include "arexx/ScriptPort.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include "ScriptTestDir.h"
#include "arexx/ScriptProtocol.h"
#include "listing/DirList.h"
#include "listing/FileListView.h"
#include "platform/Wait.h"

namespace vorlix {
namespace {

// lstat does not follow links, so a symlink or socket file counts as present.
bool Exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

class ScriptPortTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The port is closed before the other programs' sockets, and the quit flag cleared for the
        // next test.
        CloseScriptPort();
        ClearScriptQuitRequest();
        for (const int fd : others_) close(fd);
    }

    // Another program listening on `name`.
    void Occupy(const std::string& name) {
        // The descriptor stays open in others_ until TearDown, so connects to the name succeed and
        // the port treats it as taken.
        const int fd = test::ListenAt(dir_.portPath(name));
        ASSERT_GE(fd, 0) << name;
        others_.push_back(fd);
    }

    // With the folder made beforehand, Occupy can bind inside it before the port exists.
    void PrepareDir() { ASSERT_EQ(mkdir(dir_.portDir().c_str(), 0700), 0); }

    // Declared first, the directory outlives others_ and is removed only after TearDown has closed
    // the port.
    test::ScriptTestDir dir_;
    std::vector<int> others_;
};

TEST_F(ScriptPortTest, EmptyNameBecomesDefaultAndFileIsRemovedAtClose) {
    std::string name;
    // An empty name is replaced by the default and written back through the reference.
    ASSERT_TRUE(CreateScriptPort(name));
    EXPECT_EQ(name, "VORLIX");
    EXPECT_EQ(ScriptPortName(), "VORLIX");
    struct stat st {};
    ASSERT_EQ(lstat(dir_.portDir().c_str(), &st), 0);
    // The port created its folder with owner-only access.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    ASSERT_EQ(lstat(dir_.portPath("VORLIX").c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));

    CloseScriptPort();
    EXPECT_FALSE(Exists(dir_.portPath("VORLIX")));
    EXPECT_EQ(ScriptPortName(), "");
}

// X and X.1 answer, so the port counts on to the first free suffix, 2.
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
    // X still accepts connections, so the port neither removed nor stole it.
    const int probe = test::ConnectTo(dir_.portPath("X"));
    EXPECT_GE(probe, 0);
    if (probe >= 0) close(probe);
}

TEST_F(ScriptPortTest, AllHundredNamesTakenFails) {
    // Capture begins first, so every message written during setup and the attempt is caught.
    testing::internal::CaptureStderr();
    PrepareDir();
    Occupy("X");
    // With X and X.1 to X.99 all live there is no free name; X.100 is never tried and `name` is
    // left as given.
    for (int n = 1; n <= 99; ++n) Occupy("X." + std::to_string(n));
    std::string name = "X";
    EXPECT_FALSE(CreateScriptPort(name));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "vorlix: cannot open the scripting port: the names X and X.1 to X.99 are all taken\n");
    EXPECT_EQ(name, "X");
    EXPECT_EQ(ScriptPortName(), "");
    EXPECT_FALSE(Exists(dir_.portPath("X.100")));
}

TEST_F(ScriptPortTest, StaleSocketIsReplaced) {
    PrepareDir();
    // Nothing listens on this file, so the port takes the name X itself and a client can then
    // connect to it.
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
    // A plain file at X is neither a live port nor a stale socket: it is left in place and the
    // next suffix, X.1, is used.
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
    // CloseScriptPort removed nothing here: the replacement socket survives.
    EXPECT_TRUE(Exists(dir_.portPath("X")));
}

TEST_F(ScriptPortTest, LongestNameIsTaken) {
    // A name of exactly kMaxScriptPortNameLength is used unchanged; one more character is refused
    // in the case table below.
    std::string name(kMaxScriptPortNameLength, 'N');
    ASSERT_TRUE(CreateScriptPort(name));
    EXPECT_EQ(name, std::string(kMaxScriptPortNameLength, 'N'));
}

// Every way the port cannot be opened says on standard error what is wrong.
TEST(ScriptPortFailure, SaysWhatIsWrong) {
    using Dir = test::ScriptTestDir;
    // `arrange` prepares each fresh folder and `message` builds the expected text from it, since
    // the paths differ per case.
    struct Case {
        const char* what;
        std::function<void(const Dir&)> arrange;
        std::string name;
        std::function<std::string(const Dir&)> message;
    };
    // Makes a message function that ignores the folder and returns fixed text.
    const auto fixed = [](std::string text) { return [text](const Dir&) { return text; }; };
    const auto nothing = [](const Dir&) {};
    // A 100-character folder name, so the runtime dir, this name, /vorlix/X together pass the
    // 107-byte limit.
    const auto longFolder = [](const Dir& d) { return d.runtimeDir() + "/" + std::string(100, 'd'); };
    const Case cases[] = {
        {"name too long", nothing, std::string(kMaxScriptPortNameLength + 1, 'N'),
         fixed("the port name is longer than 49 characters")},
        {"name leaves the folder", nothing, "../X", fixed("not a usable port name: ../X")},
        {"folder cannot be made",
         [](const Dir& d) { setenv("XDG_RUNTIME_DIR", (d.runtimeDir() + "/gone").c_str(), 1); },
         "X",
         [](const Dir& d) {
             // The parent "gone" does not exist, and the port creates only the last folder, so
             // creation fails with ENOENT.
             return "the socket folder " + d.runtimeDir() +
                    "/gone/vorlix is refused: cannot create it: No such file or directory";
         }},
        {"others may enter",
         [](const Dir& d) {
             mkdir(d.portDir().c_str(), 0700);
             // chmod after mkdir keeps the umask from hiding the group bits being tested.
             chmod(d.portDir().c_str(), 0770);
         },
         "X", fixed("is refused: other users have access to it (mode 0770)")},
        {"squatted by a link",
         [](const Dir& d) {
             mkdir((d.runtimeDir() + "/elsewhere").c_str(), 0700);
             // The port folder is a link to a private folder of ours, and is still refused.
             symlink((d.runtimeDir() + "/elsewhere").c_str(), d.portDir().c_str());
         },
         "X", fixed("is refused: it is a symbolic link")},
        {"socket path too long",
         [longFolder](const Dir& d) {
             // The long folder exists, so only the socket path's length can fail.
             mkdir(longFolder(d).c_str(), 0700);
             setenv("XDG_RUNTIME_DIR", longFolder(d).c_str(), 1);
         },
         "X",
         [longFolder](const Dir& d) {
             return "the socket path " + longFolder(d) + "/vorlix/X is too long (at most 107 bytes)";
         }},
    };
    for (const Case& c : cases) {
        // Each ScriptTestDir restores XDG_RUNTIME_DIR when destroyed, undoing what `arrange` set
        // for the next case.
        const Dir dir;  // every case starts from an empty folder
        c.arrange(dir);
        std::string name = c.name;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(CreateScriptPort(name)) << c.what;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("vorlix: cannot open the scripting port: "), std::string::npos) << c.what << ": " << err;
        // The fragment is searched for, since the full line also carries the common prefix and the
        // folder path.
        EXPECT_NE(err.find(c.message(dir)), std::string::npos) << c.what << ": " << err;
        EXPECT_EQ(ScriptPortName(), "");
    }
}

TEST_F(ScriptPortTest, FolderOfAnotherUserIsRefused) {
    // Only root may chown the folder to user 12345.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give the folder away";
    PrepareDir();
    ASSERT_EQ(chown(dir_.portDir().c_str(), 12345, 12345), 0);
    std::string name = "X";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(CreateScriptPort(name));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("it belongs to user 12345"), std::string::npos) << err;
    // After refusing the folder the port made no socket in it.
    EXPECT_FALSE(Exists(dir_.portPath("X")));
}

// A client of the port in the same process: it sends, then the test drives
// the one wait and the port until the answer is complete.
class ScriptPortRoundTrip : public ScriptPortTest {
protected:
    void SetUp() override {
        std::string name = "RT";
        // The connect succeeds before the port accepts, as the socket is already listening;
        // HandleScriptPort accepts it on a later round.
        ASSERT_TRUE(CreateScriptPort(name));
        client_ = test::ConnectTo(dir_.portPath("RT"));
        ASSERT_GE(client_, 0);
    }
    void TearDown() override {
        // The client closes first, then the base TearDown closes the port.
        if (client_ >= 0) close(client_);
        ScriptPortTest::TearDown();
    }

    void Send(const std::string& bytes) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE failure here instead of a SIGPIPE that
        // would end the test run.
        ASSERT_EQ(send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }

    // Serves the port until one answer arrived; bytes after it stay for the
    // next call. Returns the reader's state (NeedMore when the port closed
    // the connection or nothing came within the limit).
    ScriptAnswerReader::State Serve(ScriptAnswerReader& reader) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            // Bytes are fed one at a time so the reader stops exactly at the end of one answer. If
            // one recv brought two answers, the second stays in leftover_ for the next Serve.
            while (!leftover_.empty()) {
                const char c = leftover_.front();
                leftover_.erase(0, 1);
                if (reader.Feed(std::string_view(&c, 1)) != ScriptAnswerReader::State::NeedMore)
                    return reader.Current();
            }
            // The port is served only when the wait reports SIG_SCRIPT; after at most 100 ms the
            // loop reads anyway.
            const auto woke = Wait(SIG_SCRIPT, {}, 100);
            if (woke.signals & SIG_SCRIPT) HandleScriptPort();
            char buf[4096];
            // Nonblocking: nothing available (-1) just goes round again, while 0 means the port
            // closed the connection.
            const ssize_t n = recv(client_, buf, sizeof buf, MSG_DONTWAIT);
            if (n == 0) return reader.Current();
            if (n > 0) leftover_.append(buf, static_cast<size_t>(n));
        }
        return reader.Current();
    }

    ScriptAnswer Ask(const std::string& line) {
        // A line feed ends each request.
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
    // The unknown command is refused with rc 10 and named in the message, and the second request
    // is still answered after it.
    EXPECT_EQ(first.Answer().rc, 10);
    ASSERT_TRUE(first.Answer().error);
    EXPECT_NE(first.Answer().error->find("NOSUCH"), std::string::npos);
    ScriptAnswerReader second;
    ASSERT_EQ(Serve(second), ScriptAnswerReader::State::Done);
    EXPECT_EQ(second.Answer().rc, 0);
    ASSERT_FALSE(second.Answer().variables.empty());
    // GETATTR's first variable is the version, under the stem given in lower case and returned in
    // upper case.
    EXPECT_EQ(second.Answer().variables.front().name, "X.VERSION");

    EXPECT_EQ(Ask("GET").rc, 10);
    EXPECT_FALSE(ScriptQuitRequested());
    const ScriptAnswer quit = Ask("quit");
    EXPECT_EQ(quit.rc, 0);
    EXPECT_TRUE(ScriptQuitRequested());
}

TEST_F(ScriptPortRoundTrip, LineTooLongIsRefusedAndConnectionClosed) {
    // The line is one byte over kMaxRequestLine and has no line feed; it is refused before it
    // ends.
    Send(std::string(kMaxRequestLine + 1, 'A'));
    ScriptAnswerReader reader;
    ASSERT_EQ(Serve(reader), ScriptAnswerReader::State::Done);
    EXPECT_EQ(reader.Answer().rc, 10);
    EXPECT_TRUE(reader.Answer().error);
    ScriptAnswerReader after;
    // After the refusal the port closed the connection: recv gives 0 and the reader gets nothing
    // more.
    EXPECT_EQ(Serve(after), ScriptAnswerReader::State::NeedMore);  // closed, nothing more
}

// A list far larger than the port's queue goes out whole, in pieces as the
// client takes them, and a request sent with it waits for its end.
TEST_F(ScriptPortRoundTrip, LongFileListIsStreamedWholeAndInTurn) {
    constexpr size_t kEntries = 100000;
    DirList list;
    for (size_t i = 0; i < kEntries; ++i) {
        // Every tenth entry is a directory, so entry 0 is one and entry 99999 (ending in 9) is a
        // file.
        const uint32_t mode = i % 10 == 0 ? MODE_DIRECTORY : MODE_FILE;
        // Entry 7's name carries a backslash, CR and LF to show values go out escaped and come
        // back whole.
        list.Append(MakeDirEntry("entry " + std::to_string(i) + (i == 7 ? "\\back\r\n" : ""), "Jan  5 12:34", {}, {},
                        mode, static_cast<int64_t>(i) * 1000));
    }
    fileList = &list;
    // Both requests go in one write; the second answer must follow the whole first.
    Send("GETATTR s FILELIST\nGETATTR t\n");
    std::string bytes;
    size_t answers = 0;
    size_t scanned = 0;  // complete lines before this were looked at
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (answers < 2 && std::chrono::steady_clock::now() < deadline) {
        if (Wait(SIG_SCRIPT, {}, 100).signals & SIG_SCRIPT) HandleScriptPort();
        char buf[65536];
        // Each round drains everything readable, so the port's queue empties and it can send the
        // next piece.
        for (ssize_t n; (n = recv(client_, buf, sizeof buf, MSG_DONTWAIT)) > 0;) {
            bytes.append(buf, static_cast<size_t>(n));
            // A line that begins with "RC " ends an answer; values never
            // hold a raw line feed.
            for (size_t eol; (eol = bytes.find('\n', scanned)) != std::string::npos; scanned = eol + 1)
                if (bytes.compare(scanned, 3, "RC ") == 0) ++answers;
        }
    }
    fileList = nullptr;
    ASSERT_EQ(answers, 2u);
    // firstEnd is where the first RC line starts; split is just past its line feed, the end of the
    // first answer.
    const size_t firstEnd = bytes.find("\nRC ") + 1;
    const size_t split = bytes.find('\n', firstEnd) + 1;

    size_t count = 0;
    std::vector<std::pair<std::string, std::string>> picked;
    std::string last;
    ScriptAnswerReader reader;
    // The handler sees each variable as it is parsed; only the S.FILELIST ones are counted.
    reader.SetVariableHandler([&](std::string_view name, std::string_view value) {
        if (!name.starts_with("S.FILELIST.")) return;
        ++count;
        last = name;
        for (const char* wanted : {"S.FILELIST.0.TYPE", "S.FILELIST.7.NAME", "S.FILELIST.99999.NAME",
                                   "S.FILELIST.99999.SIZE", "S.FILELIST.99999.TYPE", "S.FILELIST.COUNT"})
            if (name == wanted) picked.emplace_back(name, value);
    });
    ASSERT_EQ(reader.Feed(std::string_view(bytes).substr(0, split)), ScriptAnswerReader::State::Done);
    EXPECT_EQ(reader.Answer().rc, 0);
    // NAME, SIZE and TYPE for each of the 100000 entries plus COUNT make 300001, with COUNT last.
    EXPECT_EQ(count, kEntries * 3 + 1);
    EXPECT_EQ(last, "S.FILELIST.COUNT");
    // Entry 99999's size is 99999 * 1000 = 99999000; entry 7's name comes back with its backslash,
    // CR and LF intact.
    EXPECT_EQ(picked, (std::vector<std::pair<std::string, std::string>>{
                          {"S.FILELIST.0.TYPE", "DIR"},
                          {"S.FILELIST.7.NAME", "entry 7\\back\r\n"},
                          {"S.FILELIST.99999.NAME", "entry 99999"},
                          {"S.FILELIST.99999.SIZE", "99999000"},
                          {"S.FILELIST.99999.TYPE", "FILE"},
                          {"S.FILELIST.COUNT", "100000"}}));
    ScriptAnswerReader second;
    ASSERT_EQ(second.Feed(std::string_view(bytes).substr(split)), ScriptAnswerReader::State::Done);
    ASSERT_FALSE(second.Answer().variables.empty());
    // Everything after split is the second answer, whose stem t gives T.VERSION first.
    EXPECT_EQ(second.Answer().variables.front().name, "T.VERSION");
}

TEST_F(ScriptPortRoundTrip, ClientsThatHangUpAreDropped) {
    // A request followed at once by the hang-up is still run.
    Send("QUIT\n");
    // The hang-up follows the request at once; client_ is set to -1 so TearDown does not close it
    // again.
    close(client_);
    client_ = -1;
    // Up to 20 rounds of 100 ms for the port to read QUIT before noticing the end.
    for (int i = 0; i < 20 && !ScriptQuitRequested(); ++i) {
        if (Wait(SIG_SCRIPT, {}, 100).signals & SIG_SCRIPT) HandleScriptPort();
    }
    EXPECT_TRUE(ScriptQuitRequested());
    ClearScriptQuitRequest();
    // Once dropped, the closed connection no longer wakes the wait.
    for (int i = 0; i < 3; ++i) {
        if (Wait(SIG_SCRIPT, {}, 50).signals & SIG_SCRIPT) HandleScriptPort();
    }
    // Nothing is left to wake the wait, so 100 ms pass with no signal.
    EXPECT_TRUE(Wait(SIG_SCRIPT, {}, 100).timedOut);

    // The port goes on serving new clients.
    client_ = test::ConnectTo(dir_.portPath("RT"));
    ASSERT_GE(client_, 0);
    const ScriptAnswer served = Ask("ACTIVATE");
    EXPECT_EQ(served.rc, 0);
    EXPECT_FALSE(served.error);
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
        // Nonblocking send: a partial send leaves the rest in `unsent`, and a full socket just
        // tries again next round.
        const ssize_t n = send(client_, unsent.data(), unsent.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) unsent.erase(0, static_cast<size_t>(n));
        // EPIPE or ECONNRESET means the port has closed this client.
        if (n < 0 && (errno == EPIPE || errno == ECONNRESET)) dropped = true;
        if (Wait(SIG_SCRIPT, {}, 20).signals & SIG_SCRIPT) {
            const auto before = Clock::now();
            HandleScriptPort();
            // The longest single HandleScriptPort call is kept, to show no call blocked on the
            // unread client.
            longestServe = std::max(longestServe, Clock::now() - before);
        }
    }
    EXPECT_TRUE(dropped);
    EXPECT_LT(longestServe, std::chrono::seconds(8));
}

// Requests whose answers (each naming the long unknown command) together
// exceed what a socket holds, but not what the port keeps for one client.
std::string ManyLongRequests(int count) {
    std::string requests;
    // Six such requests are 6 * 60001 = 360006 bytes, with answers of about the same size.
    for (int i = 0; i < count; ++i) requests += std::string(60000, 'Z') + "\n";
    return requests;
}

// Sends what the socket takes now; false when the port closed it.
bool SendSome(int fd, std::string& unsent) {
    // Nothing left to send counts as still open, and a full socket (EAGAIN) is not a closure.
    if (unsent.empty()) return true;
    const ssize_t n = send(fd, unsent.data(), unsent.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) unsent.erase(0, static_cast<size_t>(n));
    return !(n < 0 && (errno == EPIPE || errno == ECONNRESET));
}

// Another client asks in turn and times every answer.
class TimedClient {
public:
    // The thread starts in the constructor body, after every member is initialised.
    explicit TimedClient(const std::string& path) : fd_(test::ConnectTo(path)) {
        thread_ = std::thread([this] { Run(); });
    }
    // The thread can be blocked in recv waiting for an answer only HandleScriptPort will send, so
    // Stop with serving should run before this.
    ~TimedClient() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) close(fd_);
    }
    TimedClient(const TimedClient&) = delete;
    TimedClient& operator=(const TimedClient&) = delete;

    // Ends the client; `serve` keeps the port going until it has.
    void Stop(const std::function<void()>& serve) {
        stop_ = true;
        while (!finished_) serve();
        thread_.join();
    }
    // Once stopped: the answers it had and the longest it waited for one.
    int answers() const { return answers_; }
    std::chrono::milliseconds longest() const { return longest_; }

private:
    void Run() {
        Ask();
        // Set only after Ask has returned, so Stop knows the thread is done with the socket.
        finished_ = true;
    }

    void Ask() {
        using Clock = std::chrono::steady_clock;
        // Each round sends one ACTIVATE, reads its answer and records the time it took.
        while (!stop_ && fd_ >= 0) {
            const auto start = Clock::now();
            if (send(fd_, "ACTIVATE\n", 9, MSG_NOSIGNAL) != 9) return;
            ScriptAnswerReader reader;
            char c;
            // One byte at a time with a blocking recv, so nothing after the answer is taken; a
            // close or error ends the wait.
            while (reader.Current() == ScriptAnswerReader::State::NeedMore && recv(fd_, &c, 1, 0) == 1)
                reader.Feed(std::string_view(&c, 1));
            if (reader.Current() != ScriptAnswerReader::State::Done) return;
            longest_ = std::max(longest_, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start));
            ++answers_;
            // With this pause, four seconds allow at most about 40 requests; the test wants at
            // least 10.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    int fd_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> finished_{false};
    // Written only by the thread and read after Stop has joined it, so no lock is needed.
    int answers_ = 0;
    std::chrono::milliseconds longest_{0};
    std::thread thread_;
};

TEST_F(ScriptPortRoundTrip, SlowReaderDelaysNoOtherClient) {
    using Clock = std::chrono::steady_clock;
    // The slow client has six long requests whose answers it will barely read.
    std::string unsent = ManyLongRequests(6);
    auto other = std::make_unique<TimedClient>(dir_.portPath("RT"));
    const auto start = Clock::now();
    auto nextByte = start;
    size_t slowRead = 0;
    while (Clock::now() - start < std::chrono::seconds(4)) {
        // The port must keep the slow client connected throughout, as long as it takes a byte a
        // second.
        ASSERT_TRUE(SendSome(client_, unsent));
        if (Wait(SIG_SCRIPT, {}, 50).signals & SIG_SCRIPT) HandleScriptPort();
        // The slow client takes one byte a second.
        if (Clock::now() >= nextByte) {
            char c;
            if (recv(client_, &c, 1, MSG_DONTWAIT) == 1) ++slowRead;
            // The schedule moves by exactly one second each time, so reads stay one per second
            // even if a round runs late.
            nextByte += std::chrono::seconds(1);
        }
    }
    // Serving goes on until the timed client leaves, so it is never left waiting for an answer.
    other->Stop([] {
        if (Wait(SIG_SCRIPT, {}, 50).signals & SIG_SCRIPT) HandleScriptPort();
    });
    std::printf("slow reader connected: the other client's longest wait was %lld ms over %d answers\n",
                static_cast<long long>(other->longest().count()), other->answers());
    // The other client got at least 10 answers, none taking a second or more.
    EXPECT_GE(other->answers(), 10);
    EXPECT_LT(other->longest(), std::chrono::seconds(1));
    // The slow client was served all along, a byte a second.
    EXPECT_GE(slowRead, 3u);
}

// True once the port has closed its end of `fd`; nothing is read.
bool ClosedByPort(int fd) {
    // No events are asked for, since POLLHUP is reported regardless; a timeout of 0 means poll
    // only checks.
    pollfd p{fd, 0, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & POLLHUP) != 0;
}

TEST_F(ScriptPortRoundTrip, ClientsThatOweBytesAreDroppedAtTheStallLimit) {
    // The stall limit drops to 300 ms here and is put back to kScriptClientStallMs at the end of
    // the test.
    SetScriptClientStallMs(300);
    // One stops in the middle of a request, one never takes its answers,
    // one is merely idle between requests.
    ASSERT_EQ(send(client_, "QUI", 3, MSG_NOSIGNAL), 3);
    const int reluctant = test::ConnectTo(dir_.portPath("RT"));
    const int idle = test::ConnectTo(dir_.portPath("RT"));
    ASSERT_GE(reluctant, 0);
    ASSERT_GE(idle, 0);
    std::string unsent = ManyLongRequests(6);

    // Only the port's own alarm wakes it once the clients are quiet.
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    bool partialGone = false;
    bool reluctantGone = false;
    while (!(partialGone && reluctantGone) && Clock::now() - start < std::chrono::seconds(10)) {
        // More long requests keep reaching `reluctant`, whose answers pile up unread.
        SendSome(reluctant, unsent);
        if (Wait(SIG_SCRIPT, {}, 100).signals & SIG_SCRIPT) HandleScriptPort();
        partialGone = ClosedByPort(client_);
        reluctantGone = ClosedByPort(reluctant);
    }
    EXPECT_TRUE(partialGone);
    EXPECT_TRUE(reluctantGone);
    // Both were dropped within 5 s, well inside the loop's 10.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));

    close(client_);
    // The idle client, owing nothing, was kept and is served; it becomes client_ so TearDown
    // closes it.
    client_ = idle;
    close(reluctant);
    EXPECT_EQ(Ask("ACTIVATE").rc, 0);
    SetScriptClientStallMs(kScriptClientStallMs);
}

TEST_F(ScriptPortRoundTrip, ClientsBeyondTheLimitAreToldAndClosed) {
    std::vector<int> more;
    // With client_ and these, kMaxScriptClients connections are open; `extra` is one past the
    // limit.
    for (size_t i = 1; i < kMaxScriptClients; ++i) more.push_back(test::ConnectTo(dir_.portPath("RT")));
    const int extra = test::ConnectTo(dir_.portPath("RT"));
    ASSERT_GE(extra, 0);
    ScriptAnswerReader refusal;
    // Up to 100 rounds of 50 ms for the refusal to arrive.
    for (int i = 0; i < 100 && refusal.Current() == ScriptAnswerReader::State::NeedMore; ++i) {
        if (Wait(SIG_SCRIPT, {}, 50).signals & SIG_SCRIPT) HandleScriptPort();
        char buf[256];
        const ssize_t n = recv(extra, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) refusal.Feed(std::string_view(buf, static_cast<size_t>(n)));
    }
    ASSERT_EQ(refusal.Current(), ScriptAnswerReader::State::Done);
    EXPECT_EQ(refusal.Answer().rc, 10);
    ASSERT_TRUE(refusal.Answer().error);
    // The refusal is an ordinary answer, rc 10 with a message, sent before the connection is
    // closed.
    EXPECT_NE(refusal.Answer().error->find("Too many clients"), std::string::npos);
    EXPECT_TRUE(ClosedByPort(extra));
    close(extra);

    // Those within the limit are served; once one leaves, a newcomer is too.
    EXPECT_EQ(Ask("QUIT").rc, 0);
    ClearScriptQuitRequest();
    // Closing client_ frees a slot; the next client is one of those already connected.
    close(client_);
    client_ = more.back();
    more.pop_back();
    EXPECT_EQ(Ask("ACTIVATE").rc, 0);
    close(client_);
    // After one more closes, a newcomer is taken and served.
    client_ = test::ConnectTo(dir_.portPath("RT"));
    EXPECT_EQ(Ask("ACTIVATE").rc, 0);
    for (const int fd : more) close(fd);
}

// Runs in a child process with few descriptors, all in use: the port must
// rest rather than spin while connections wait that it cannot take.
// Writes the CPU time of two seconds of serving (microseconds) to `report`,
// then serves until a client sends QUIT.
[[noreturn]] void ServeWithoutDescriptors(int report, int go) {
    std::string name = "FD";
    // 128 descriptors, fewer than the 300 connections the parent will make.
    const rlimit limit{128, 128};
    // Each failing step exits with its own code, so the parent's status shows where the child
    // stopped.
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0 || !CreateScriptPort(name)) _exit(2);
    std::vector<int> fillers;
    // Duplicating `report` until it fails fills every free descriptor; errno must then be EMFILE
    // and not another error.
    for (int fd; (fd = dup(report)) >= 0;) fillers.push_back(fd);
    if (errno != EMFILE) _exit(3);
    char byte;
    // The child tells the parent it is ready, then waits for the go after the parent has
    // connected.
    if (write(report, "r", 1) != 1 || read(go, &byte, 1) != 1) _exit(4);

    const auto cpu = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        // User plus system time in microseconds.
        return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL + usage.ru_utime.tv_usec +
               usage.ru_stime.tv_usec;
    };
    using Clock = std::chrono::steady_clock;
    const long long before = cpu();
    // Two seconds of normal serving while every descriptor is in use; a port retrying accept on
    // every wake would use the CPU the whole time.
    for (const auto start = Clock::now(); Clock::now() - start < std::chrono::seconds(2);) {
        if (Wait(SIG_SCRIPT, {}, 100).signals & SIG_SCRIPT) HandleScriptPort();
    }
    const long long used = cpu() - before;
    if (write(report, &used, sizeof used) != sizeof used) _exit(5);

    // Descriptors free again: the waiting connections are taken.
    for (const int fd : fillers) close(fd);
    for (const auto start = Clock::now(); !ScriptQuitRequested() && Clock::now() - start < std::chrono::seconds(20);) {
        if (Wait(SIG_SCRIPT, {}, 100).signals & SIG_SCRIPT) HandleScriptPort();
    }
    for (int i = 0; i < 5; ++i) HandleScriptPort();  // the answer to QUIT leaves
    CloseScriptPort();
    // Exit code 0 only when a client's QUIT got through once descriptors were free.
    _exit(ScriptQuitRequested() ? 0 : 6);
}

TEST(ScriptPortDescriptors, ConnectionsItCannotTakeCostNoCpu) {
    test::ScriptTestDir dir;
    int toParent[2];
    int toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(toParent[0]);
        close(toChild[1]);
        // ServeWithoutDescriptors never returns, so the child never runs the parent's code below.
        ServeWithoutDescriptors(toParent[1], toChild[0]);
    }
    // Closing the unused ends makes a read return 0 if the child dies, instead of blocking
    // forever.
    close(toParent[1]);
    close(toChild[0]);
    char ready = 0;
    ASSERT_EQ(read(toParent[0], &ready, 1), 1);

    std::vector<int> clients;
    // 300 connections, more than the child's 128 descriptors can hold.
    for (int i = 0; i < 300; ++i) {
        const int fd = test::ConnectTo(dir.portPath("FD"));
        ASSERT_GE(fd, 0) << i;
        clients.push_back(fd);
    }
    ASSERT_EQ(write(toChild[1], "g", 1), 1);
    long long cpuMicros = -1;
    ASSERT_EQ(read(toParent[0], &cpuMicros, sizeof cpuMicros), static_cast<ssize_t>(sizeof cpuMicros));
    std::printf("300 connections, 128 descriptors: %lld ms of CPU in 2 s of serving\n", cpuMicros / 1000);
    // The limit is 200000 µs, a tenth of the two seconds.
    EXPECT_LT(cpuMicros, 200000);  // a spinning port burns the whole 2 s

    // The first connection, waiting all along, is now served.
    ASSERT_EQ(send(clients.front(), "QUIT\n", 5, MSG_NOSIGNAL), 5);
    ScriptAnswerReader reader;
    pollfd p{clients.front(), POLLIN, 0};
    // Each poll waits up to 20 s, giving the child time to accept once it has closed its fillers.
    while (reader.Current() == ScriptAnswerReader::State::NeedMore && poll(&p, 1, 20000) == 1) {
        char buf[256];
        const ssize_t n = recv(clients.front(), buf, sizeof buf, 0);
        if (n <= 0) break;
        reader.Feed(std::string_view(buf, static_cast<size_t>(n)));
    }
    EXPECT_EQ(reader.Current(), ScriptAnswerReader::State::Done);
    EXPECT_EQ(reader.Answer().rc, 0);

    // Closing every client before waitpid lets the child finish its last rounds and exit.
    for (const int fd : clients) close(fd);
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    close(toParent[0]);
    close(toChild[1]);
}

}  // namespace
}  // namespace vorlix
