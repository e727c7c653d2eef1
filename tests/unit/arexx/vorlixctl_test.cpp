// Runs the real vorlixctl against the port of this process, against a
// stand-in program written here, and against nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ReadFile.h"
#include "ScriptTestDir.h"
#include "arexx/ScriptCommands.h"
#include "arexx/ScriptPort.h"
#include "arexx/ScriptProtocol.h"
#include "platform/Wait.h"

// Handed to posix_spawn so vorlixctl runs with this process's environment.
extern char** environ;

namespace vorlix {
namespace {

// What one vorlixctl run left behind: its exit status and everything it wrote to standard output
// and standard error.
struct RunResult {
    // Stays -1 when the spawn failed or the child was killed after the deadline.
    int status = -1;  // exit status, -1 when it did not exit normally
    std::string out;
    std::string err;
};

class VorlixctlTest : public ::testing::Test {
protected:
    // Closing the port and clearing the quit request keeps a QUIT served in one test from showing
    // up in the next.
    void TearDown() override {
        CloseScriptPort();
        ClearScriptQuitRequest();
    }

    // Starts vorlixctl with `args`; `whileRunning` is called repeatedly until
    // it has exited (it serves whatever the test stands in for).
    RunResult Run(const std::vector<std::string>& args, const std::function<void()>& whileRunning = [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }, const std::string& input = "") {
        // Output goes to files, not pipes, so nothing has to be drained while the child runs; the
        // files are read only after it has been reaped.
        const std::string inPath = dir_.runtimeDir() + "/in";
        const std::string outPath = dir_.runtimeDir() + "/out";
        const std::string errPath = dir_.runtimeDir() + "/err";
        // The input file is written before the spawn; an empty `input` leaves an empty file, so
        // the child reads end-of-file at once.
        std::ofstream(inPath, std::ios::binary | std::ios::trunc) << input;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // File descriptors 0, 1 and 2 are replaced in the child before vorlixctl starts, so the
        // test's own streams are never touched.
        posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<std::string> all{VORLIXCTL_PATH};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // The pointers point into `all`, which must not change until posix_spawn has returned.
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        RunResult result;
        // posix_spawn reports failure by its return value, not errno; on failure the result keeps
        // status -1.
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << argv[0];
            return result;
        }
        // Bounds the wait: after 20 seconds the child is killed and reaped, so no zombie is left,
        // and WIFEXITED is then false.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int wstatus = 0;
        for (;;) {
            // WNOHANG returns 0 while the child runs; between polls `whileRunning` does the
            // serving on this same thread, so a test's port or socket answers vorlixctl without a
            // second thread.
            const pid_t done = waitpid(pid, &wstatus, WNOHANG);
            if (done == pid) break;
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &wstatus, 0);
                ADD_FAILURE() << "vorlixctl did not end";
                break;
            }
            whileRunning();
        }
        // Only a normal exit sets the status; a signal death leaves -1.
        if (WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
        result.out = test::ReadFileOrEmpty(outPath);
        result.err = test::ReadFileOrEmpty(errPath);
        return result;
    }

    // Serves this process's port for a moment.
    static void ServePort() {
        // The port is handled only when the wait reports SIG_SCRIPT; otherwise this returns after
        // the wait's limit so Run can poll the child again.
        if (Wait(SIG_SCRIPT, {}, 10).signals & SIG_SCRIPT) HandleScriptPort();
    }

    test::ScriptTestDir dir_;
};

// Exit status 20 means nobody answered on the port; nothing is printed to standard output.
TEST_F(VorlixctlTest, NoProgramOnPortExits20) {
    const RunResult none = Run({"--port", "NOPE", "QUIT"});
    EXPECT_EQ(none.status, 20);
    EXPECT_NE(none.err.find("no program on port NOPE"), std::string::npos) << none.err;
    EXPECT_EQ(none.out, "");

    // A socket left by a program that has gone counts as no program.
    ASSERT_EQ(mkdir(dir_.portDir().c_str(), 0700), 0);
    // The port directory is made 0700 here because a directory others can enter is refused, as
    // DirectoryOthersCanEnterIsNotUsed shows; this run gives no --port and finds only this socket
    // with no listener behind it.
    ASSERT_TRUE(test::MakeStaleSocket(dir_.portPath("VORLIX")));
    EXPECT_EQ(Run({"QUIT"}).status, 20);
}

TEST_F(VorlixctlTest, UsageErrorsAndHelp) {
    const RunResult help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: vorlixctl [--port NAME] [--timeout SECONDS] COMMAND [ARG...]"), std::string::npos);
    EXPECT_NE(help.out.find("--stdin"), std::string::npos);
    // Every command of the port, with its template, one to a line.
    for (const ScriptCommand& command : ScriptCommands()) {
        // Worked example: "\n  QUIT" is 7 characters and gets 7 blanks to reach 14, then a blank
        // and the template; with an empty template the trailing blanks are stripped, so the
        // expected text is "\n  QUIT\n".
        std::string line = "\n  " + std::string(command.name);
        line.resize(std::max<size_t>(line.size(), 14), ' ');
        line += " " + std::string(command.argTemplate);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        EXPECT_NE(help.out.find(line + "\n"), std::string::npos) << line;
    }

    // Each set is a usage error, status 10: no command, --port with no name or no command, an
    // unknown option, a newline inside an argument, --stdin together with a command, and a
    // --timeout that is missing, not a number, zero, negative, nan or has a unit.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"--port"}, {"--port", "X"}, {"--bogus", "QUIT"}, {"GET", "two\nlines"}, {"--stdin", "QUIT"},
             {"--timeout"}, {"--timeout", "QUIT"}, {"--timeout", "0", "QUIT"}, {"--timeout=-1", "QUIT"},
             {"--timeout", "nan", "QUIT"}, {"--timeout", "2s", "QUIT"}}) {
        const RunResult r = Run(args);
        EXPECT_EQ(r.status, 10) << testing::PrintToString(args);
        EXPECT_NE(r.err, "") << testing::PrintToString(args);
    }
}

// Standard input must hold exactly one command line: empty, blank, two lines, a line one byte over
// kMaxRequestLine and a line holding a NUL all fail with status 10. The explicit length 8 keeps
// the NUL, which the const char* constructor would cut off.
TEST_F(VorlixctlTest, StdinMustHoldOneCommandLine) {
    for (const std::string& input : {std::string(), std::string("\n"), std::string("QUIT\nQUIT\n"),
                                     std::string(kMaxRequestLine + 1, 'A') + "\n", std::string("GET a\0b\n", 8)}) {
        // The default sleep is written out only to reach the `input` parameter.
        const RunResult r = Run({"--stdin"}, [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }, input);
        EXPECT_EQ(r.status, 10) << input.substr(0, 20);
        EXPECT_NE(r.err, "") << input.substr(0, 20);
    }
}

// The port is created in this process and `serve` handles its requests between waitpid polls, so
// vorlixctl talks to the real command handling.
TEST_F(VorlixctlTest, CommandsThroughTheRealPort) {
    std::string name = "CTL";
    ASSERT_TRUE(CreateScriptPort(name));
    const auto serve = [] { ServePort(); };

    const RunResult unknown = Run({"--port", "CTL", "NOSUCH", "x"}, serve);
    EXPECT_EQ(unknown.status, 10);
    EXPECT_NE(unknown.err.find("NOSUCH"), std::string::npos) << unknown.err;
    EXPECT_EQ(unknown.out, "");

    EXPECT_EQ(Run({"--port=CTL", "GET"}, serve).status, 10);  // FILE is required

    // A failure is the exit status, and says nothing on standard error.
    const RunResult failed = Run({"--port=CTL", "CD", "DIR=pub"}, serve);  // no connection
    EXPECT_EQ(failed.status, 5);
    EXPECT_EQ(failed.out, "");
    EXPECT_EQ(failed.err, "");

    // The command line may come on standard input instead.
    const RunResult fromStdin = Run({"--port=CTL", "--timeout", "15", "--stdin"}, serve, "GETATTR info\n");
    EXPECT_EQ(fromStdin.status, 0);
    EXPECT_EQ(fromStdin.err, "");
    // rfind at position 0 tests that the output starts with the variable's name and value.
    EXPECT_EQ(fromStdin.out.rfind("INFO.VERSION=Vorlix ", 0), 0u) << fromStdin.out;

    EXPECT_FALSE(ScriptQuitRequested());
    // QUIT only sets the quit request; the port stays open until TearDown closes it.
    const RunResult quit = Run({"--port", "CTL", "QUIT"}, serve);
    EXPECT_EQ(quit.status, 0);
    EXPECT_EQ(quit.out, "");
    EXPECT_EQ(quit.err, "");
    EXPECT_TRUE(ScriptQuitRequested());
}

// A stand-in program on port FAKE: accepts one client, checks its request
// and sends `answer` (then hangs up).
class FakeProgram {
public:
    // mkdir's result is ignored because tests in a loop build several of these in the same
    // directory, which then already exists. The listening socket is non-blocking, so Step's accept
    // returns at once when no client waits.
    FakeProgram(const test::ScriptTestDir& dir, std::string answer) : answer_(std::move(answer)) {
        mkdir(dir.portDir().c_str(), 0700);
        listenFd_ = test::ListenAt(dir.portPath("FAKE"));
        fcntl(listenFd_, F_SETFL, O_NONBLOCK);
    }
    // The socket file is not removed here; tests that make several of these unlink it before the
    // next one listens at the same name.
    ~FakeProgram() {
        if (clientFd_ >= 0) close(clientFd_);
        if (listenFd_ >= 0) close(listenFd_);
    }
    FakeProgram(const FakeProgram&) = delete;
    FakeProgram& operator=(const FakeProgram&) = delete;

    bool Listening() const { return listenFd_ >= 0; }
    const std::string& request() const { return request_; }

    // One call does a little of the work: try to accept, else sleep 5 ms; once connected, read
    // once (blocking, since the accepted socket has no O_NONBLOCK) and answer when a newline has
    // arrived or the client closed or failed.
    void Step() {
        if (clientFd_ < 0) {
            clientFd_ = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (clientFd_ < 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                return;
            }
        }
        if (answered_) return;
        char buf[256];
        const ssize_t n = recv(clientFd_, buf, sizeof buf, 0);
        if (n > 0) request_.append(buf, static_cast<size_t>(n));
        if (request_.find('\n') != std::string::npos || n <= 0) {
            // MSG_NOSIGNAL makes sending to a client that already left an error instead of a
            // SIGPIPE that would end the test.
            send(clientFd_, answer_.data(), answer_.size(), MSG_NOSIGNAL);
            close(clientFd_);
            clientFd_ = -1;
            answered_ = true;
        }
    }
    // True once any client was accepted, answered or not.
    bool Connected() const { return answered_ || clientFd_ >= 0; }

private:
    std::string answer_;
    std::string request_;
    int listenFd_ = -1;
    int clientFd_ = -1;
    // Set after the one answer; later Steps never read or answer again.
    bool answered_ = false;
};

// Arguments are joined with blanks: quoting for the command line keeps a
// name with a blank as one argument.
TEST_F(VorlixctlTest, QuotedArgumentStaysWhole) {
    FakeProgram fake(dir_, "RC 0\n");
    // The arguments reach the port joined by single blanks, quotes kept, with one newline added.
    EXPECT_EQ(Run({"--port", "FAKE", "GET", "\"my name\"", "dl"}, [&] { fake.Step(); }).status, 0);
    ASSERT_EQ(fake.request(), "GET \"my name\" dl\n");
    const ParsedScriptCommand parsed = ParseScriptCommandLine("GET \"my name\" dl");
    ASSERT_NE(parsed.command, nullptr) << parsed.error;
    EXPECT_EQ(parsed.args.Text("FILE"), "my name");
    EXPECT_EQ(parsed.args.Text("LOCAL"), "dl");
    // Unquoted, the name is two arguments and the line no longer fits.
    EXPECT_EQ(ParseScriptCommandLine("GET my name dl").command, nullptr);
}

TEST_F(VorlixctlTest, StdinKeepsThePasswordOffTheCommandLine) {
    // The line ends in a newline, in CR LF or in nothing; each time the port gets the same line
    // ending in a single newline.
    for (const std::string input : {"SETATTR PASSWORD=se cret\n", "SETATTR PASSWORD=se cret\r\n", "SETATTR PASSWORD=se cret"}) {
        FakeProgram once(dir_, "RC 0\n");
        const RunResult r = Run({"--port", "FAKE", "--stdin"}, [&] { once.Step(); }, input);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(once.request(), "SETATTR PASSWORD=se cret\n");
        // Frees the name FAKE before the next pass makes its own listener there.
        unlink(dir_.portPath("FAKE").c_str());
    }
}

// The listener never accepts, but the connection still completes, so vorlixctl waits for an answer
// that never comes.
TEST_F(VorlixctlTest, TimeoutEndsTheWaitForAnAnswer) {
    // A program that takes the connection but never answers.
    mkdir(dir_.portDir().c_str(), 0700);
    const int silent = test::ListenAt(dir_.portPath("SILENT"));
    ASSERT_GE(silent, 0);
    const auto start = std::chrono::steady_clock::now();
    const RunResult r = Run({"--port", "SILENT", "--timeout=0.5", "QUIT"});
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.status, 20);
    EXPECT_NE(r.err.find("no answer from port SILENT in time"), std::string::npos) << r.err;
    // The 0.5 second timeout is honoured: not much earlier, and well before Run's own 20 second
    // deadline.
    EXPECT_GE(took, std::chrono::milliseconds(450));
    EXPECT_LT(took, std::chrono::seconds(5));
    close(silent);
}

// Each VAR line is printed as NAME=VALUE in arrival order with its value byte for byte, including
// the backslash pairs; RC2 follows as "RC2=550" and the RC value 5 becomes the exit status.
TEST_F(VorlixctlTest, PrintsVariablesInOrderThenRc2AndExitsWithRc) {
    FakeProgram fake(dir_,
                     "VAR S.VERSION=Vorlix 0.1 (15.12.2026)\\r\\n\n"
                     "VAR S.HOST=\n"
                     "VAR S.REMOTEDIR=/a\\\\b=c\n"
                     "RC2 550\n"
                     "RC 5\n");
    ASSERT_TRUE(fake.Listening());
    const RunResult r = Run({"--port", "FAKE", "GETATTR", "STEM=s"}, [&] { fake.Step(); });
    EXPECT_EQ(fake.request(), "GETATTR STEM=s\n");
    EXPECT_EQ(r.status, 5);
    EXPECT_EQ(r.out,
              "S.VERSION=Vorlix 0.1 (15.12.2026)\\r\\n\n"
              "S.HOST=\n"
              "S.REMOTEDIR=/a\\\\b=c\n"
              "RC2=550\n");
    EXPECT_EQ(r.err, "");
}

// ERR text goes to standard error behind "vorlixctl: ", and RC 10 becomes the exit status.
TEST_F(VorlixctlTest, ErrorMessageGoesToStandardError) {
    FakeProgram fake(dir_, "ERR Required argument missing\nRC 10\n");
    const RunResult r = Run({"--port", "FAKE", "GET"}, [&] { fake.Step(); });
    EXPECT_EQ(r.status, 10);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "vorlixctl: Required argument missing\n");
}

TEST_F(VorlixctlTest, ControlBytesFromTheServerAreWrittenOut) {
    // A hostile server's directory name and error text carry terminal
    // escapes; they reach the terminal written out, never raw.
    FakeProgram fake(dir_,
                     "VAR S.REMOTEDIR=/pub\x1b]0;owned\x07\tx\x7f\\r\n"
                     "RC2 \x1b[2J\n"
                     "ERR bad\x1b[31m red\nRC 10\n");
    ASSERT_TRUE(fake.Listening());
    const RunResult r = Run({"--port", "FAKE", "GETATTR", "STEM=s"}, [&] { fake.Step(); });
    EXPECT_EQ(r.status, 10);
    // Escape, bell and delete bytes come out as \x and two hex digits; the tab and the backslash
    // pairs the program sent pass through unchanged.
    EXPECT_EQ(r.out, "S.REMOTEDIR=/pub\\x1b]0;owned\\x07\tx\\x7f\\r\nRC2=\\x1b[2J\n");
    EXPECT_EQ(r.err, "vorlixctl: bad\\x1b[31m red\n");
}

// Any fault in the answer gives status 20; variables that came before the fault have already been
// printed.
TEST_F(VorlixctlTest, NoOrBrokenAnswerExits20) {
    struct Case {
        const char* answer;
        const char* message;
        const char* out;  // variables are printed as they arrive
    };
    // An empty answer, no RC line and an RC without its newline all end "without an answer"; a
    // line of an unknown kind gives "cannot be read".
    for (const Case& c : {Case{"", "without an answer", ""}, Case{"VAR A=1\n", "without an answer", "A=1\n"},
                          Case{"RC 0", "without an answer", ""}, Case{"HELLO\nRC 0\n", "cannot be read", ""},
                          Case{"VAR A=1\nHELLO\nRC 0\n", "cannot be read", "A=1\n"}}) {
        FakeProgram fake(dir_, c.answer);
        const RunResult r = Run({"--port", "FAKE", "QUIT"}, [&] { fake.Step(); });
        EXPECT_EQ(r.status, 20) << c.answer;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, c.out) << c.answer;
        // Frees the name FAKE before the next case listens there.
        unlink(dir_.portPath("FAKE").c_str());
    }
}

// With the port directory opened to others, vorlixctl refuses before connecting; Connected staying
// false shows the password was never sent.
TEST_F(VorlixctlTest, DirectoryOthersCanEnterIsNotUsed) {
    FakeProgram fake(dir_, "RC 0\n");
    ASSERT_EQ(chmod(dir_.portDir().c_str(), 0755), 0);
    const RunResult r = Run({"--port", "FAKE", "SETATTR", "PASSWORD=secret"}, [&] { fake.Step(); });
    EXPECT_EQ(r.status, 20);
    EXPECT_NE(r.err.find("not a private directory"), std::string::npos) << r.err;
    EXPECT_FALSE(fake.Connected());
}

}  // namespace
}  // namespace vorlix
