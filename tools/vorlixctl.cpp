// vorlixctl: sends one command line to a running Vorlix through its
// scripting port, prints the variables the command set and exits with the
// command's RC.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "arexx/ScriptCommandTemplates.h"
#include "arexx/ScriptPortPath.h"
#include "arexx/ScriptProtocol.h"
#include "platform/TerminalText.h"
#include "platform/UniqueFd.h"

namespace {

using namespace vorlix;

// Exit statuses besides the command's own RC.
constexpr int kExitUsage = 10;
constexpr int kExitNoAnswer = 20;

constexpr const char* kUsage =
    "Usage: vorlixctl [--port NAME] [--timeout SECONDS] COMMAND [ARG...]\n"
    "       vorlixctl [--port NAME] [--timeout SECONDS] --stdin\n"
    "\n"
    "Sends COMMAND with its arguments, joined by blanks into one command line,\n"
    "to the scripting port of a running Vorlix (default port \"VORLIX\").\n"
    "With --stdin the command line is read from standard input instead (one\n"
    "line), so that a password in it never shows in the process list:\n"
    "    printf 'SETATTR PASSWORD=%s\\n' \"$pw\" | vorlixctl --stdin\n"
    "Prints each variable the command set as NAME=VALUE (backslash, carriage\n"
    "return and line feed in values written as \\\\, \\r and \\n, other control\n"
    "characters but tab as \\xNN), then\n"
    "RC2=VALUE when the command set RC2, and exits with the command's RC.\n"
    "The variables are printed as they arrive: an answer that breaks off\n"
    "leaves those already printed, and the exit status is 20.\n"
    "\n"
    "The arguments are joined as they are: to pass an argument that holds\n"
    "blanks, quote it for the command line as well as for the shell:\n"
    "    vorlixctl GET '\"my file\"'\n"
    "\n"
    "Messages from the program (why a command line was refused) are written\n"
    "on standard error.\n"
    "\n"
    "Exit status: the command's RC (0 success, 5 failure,\n"
    "10 unknown command or bad arguments), or 20 when no program answers on\n"
    "the port or the answer does not come whole in time.\n"
    "\n"
    "Options:\n"
    "  --port NAME         the port to send to (also --port=NAME)\n"
    "  --stdin             read the command line from standard input\n"
    "  --timeout SECONDS   give up when the answer has not come within this\n"
    "                      time (also --timeout=SECONDS; default: no limit)\n"
    "  --help              show this text\n";

constexpr const char* kCommandsIntro =
    "\n"
    "Commands and their argument templates (/A required, /K given with its\n"
    "keyword as KEY=value, /S a switch, /M several values, /F the rest of\n"
    "the line; keywords and command names in any letter case):\n";

void PrintHelp() {
    std::fputs(kUsage, stdout);
    std::fputs(kCommandsIntro, stdout);
    for (const ScriptCommandTemplate& command : kScriptCommandTemplates) {
        const std::string name(command.name);
        const std::string argTemplate(command.argTemplate);
        if (argTemplate.empty()) {
            std::printf("  %s\n", name.c_str());
        } else {
            std::printf("  %-11s %s\n", name.c_str(), argTemplate.c_str());
        }
    }
}

// The longest time --timeout takes; more is as good as no limit.
constexpr double kMaxTimeoutSeconds = 1e6;

struct Invocation {
    std::string port = "VORLIX";
    std::string commandLine;
    bool fromStdin = false;
    std::optional<std::chrono::steady_clock::time_point> deadline;
};

int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "vorlixctl: %s\n", message.c_str());
    return status;
}

// A positive number of seconds, fractions allowed.
std::optional<double> ParseSeconds(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(seconds) || seconds <= 0) return std::nullopt;
    return std::min(seconds, kMaxTimeoutSeconds);
}

// The value of an option given as "--name VALUE" or "--name=VALUE"; none
// when `argv[i]` is not that option. Moves `i` past what it took.
std::optional<std::string> OptionValue(std::string_view name, int argc, char** argv, int& i, bool& missing) {
    const std::string_view arg = argv[i];
    if (arg == name) {
        if (i + 1 == argc) {
            missing = true;
            return std::string();
        }
        return std::string(argv[++i]);
    }
    if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=')
        return std::string(arg.substr(name.size() + 1));
    return std::nullopt;
}

// Parses our own options; the command starts at the first other argument.
// Returns an exit status when the program is to end at once.
std::optional<int> ParseArguments(int argc, char** argv, Invocation& inv) {
    int i = 1;
    for (; i < argc; ++i) {
        const std::string_view arg = argv[i];
        bool missing = false;
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return 0;
        }
        if (const auto port = OptionValue("--port", argc, argv, i, missing)) {
            if (missing) return Fail(kExitUsage, "--port needs a name");
            inv.port = *port;
        } else if (const auto timeout = OptionValue("--timeout", argc, argv, i, missing)) {
            const auto seconds = ParseSeconds(*timeout);
            if (missing || !seconds) return Fail(kExitUsage, "--timeout needs a number of seconds greater than 0");
            inv.deadline = std::chrono::steady_clock::now() +
                           std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                               std::chrono::duration<double>(*seconds));
        } else if (arg == "--stdin") {
            inv.fromStdin = true;
        } else if (arg == "--") {
            ++i;
            break;
        } else if (arg.starts_with("--")) {
            return Fail(kExitUsage, "unknown option " + std::string(arg) + " (see --help)");
        } else {
            break;
        }
    }
    if (inv.fromStdin) {
        if (i != argc) return Fail(kExitUsage, "--stdin takes no command arguments (see --help)");
        return std::nullopt;
    }
    if (i == argc) return Fail(kExitUsage, "no command given (see --help)");
    for (; i < argc; ++i) {
        if (!inv.commandLine.empty()) inv.commandLine += ' ';
        inv.commandLine += argv[i];
    }
    return std::nullopt;
}

// Reads the one command line from standard input, up to its line feed or
// the end of the input; it need not wait for the end, so a line typed at a
// terminal is sent at once. More lines in the same input are refused
// rather than lost.
std::optional<int> ReadCommandLine(std::string& line) {
    std::string input;
    char buffer[4096];
    size_t eol = std::string::npos;
    // One byte more than a request may hold tells an over-long line apart.
    while (eol == std::string::npos && input.size() <= kMaxRequestLine + 1) {
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail(kExitUsage, std::string("cannot read standard input: ") + std::strerror(errno));
        if (n == 0) break;
        input.append(buffer, static_cast<size_t>(n));
        eol = input.find('\n');
    }
    if (eol != std::string::npos) {
        if (eol + 1 != input.size())
            return Fail(kExitUsage, "standard input holds more than one line; send one command at a time");
        input.pop_back();
    }
    if (input.ends_with('\r')) input.pop_back();
    if (input.empty()) return Fail(kExitUsage, "no command given on standard input");
    line = std::move(input);
    return std::nullopt;
}

// Milliseconds left before the deadline for poll(), -1 for none; 0 once it
// has passed.
int MillisLeft(const Invocation& inv) {
    if (!inv.deadline) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*inv.deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<int64_t>(left.count(), 0, 1 << 30));
}

// Waits until `fd` is ready for `events`; false once the deadline passed.
bool WaitReady(const Invocation& inv, int fd, short events) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int ready = poll(&p, 1, MillisLeft(inv));
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) return false;
    }
}

std::string TimeoutMessage(const Invocation& inv) {
    return "no answer from port " + inv.port + " in time (--timeout)";
}

// Connects the non-blocking `fd`. A program whose backlog is full is
// tried again until the deadline.
int Connect(const Invocation& inv, int fd, const sockaddr_un& addr) {
    for (;;) {
        if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) return 0;
        if (errno == EINTR) continue;
        if (errno != EAGAIN) return Fail(kExitNoAnswer, "no program on port " + inv.port);
        pollfd none{-1, 0, 0};
        const int pause = MillisLeft(inv);
        if (pause == 0) return Fail(kExitNoAnswer, TimeoutMessage(inv));
        poll(&none, 1, pause < 0 || pause > 50 ? 50 : pause);
    }
}

// A connected socket to the port, or an exit status.
int ConnectToPort(const Invocation& inv, UniqueFd& fd) {
    const std::string& portName = inv.port;
    const std::string noProgram = "no program on port " + portName;
    if (!IsSafeScriptPortName(portName)) return Fail(kExitNoAnswer, "not a port name: " + portName);
    const std::string dir = ScriptPortDirectory();
    if (access(dir.c_str(), F_OK) != 0) return Fail(kExitNoAnswer, noProgram);
    // Commands may carry passwords: never send them into a place others
    // could have prepared.
    std::string problem;
    if (!ScriptPortDirectoryUsable(dir, problem))
        return Fail(kExitNoAnswer, "refusing to use " + dir + ": not a private directory of this user (" + problem + ")");
    const auto path = ScriptPortSocketPath(dir, portName);
    if (!path) return Fail(kExitNoAnswer, noProgram);

    fd.Reset(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd.Valid()) return Fail(kExitNoAnswer, std::string("socket: ") + std::strerror(errno));
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path->c_str(), path->size() + 1);
    if (const int status = Connect(inv, fd.Get(), addr); status != 0) return status;
    if (!ScriptPeerIsUser(fd.Get(), geteuid()))
        return Fail(kExitNoAnswer, "the program on port " + portName + " runs as another user");
    return 0;
}

enum class Outcome { Done, Failed, TimedOut };

Outcome SendAll(const Invocation& inv, int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            if (!WaitReady(inv, fd, POLLOUT)) return Outcome::TimedOut;
        } else {
            return Outcome::Failed;
        }
    }
    return Outcome::Done;
}

// Reads until the answer is complete. Scripted transfers can take long, so
// only --timeout limits the wait; a program that goes away ends it.
Outcome ReadAnswer(const Invocation& inv, int fd, ScriptAnswerReader& reader) {
    char buffer[16384];
    for (;;) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            if (!WaitReady(inv, fd, POLLIN)) return Outcome::TimedOut;
            continue;
        }
        if (n <= 0) return Outcome::Failed;
        if (reader.Feed(std::string_view(buffer, static_cast<size_t>(n))) != ScriptAnswerReader::State::NeedMore)
            return Outcome::Done;
    }
}

// Values come from servers (names, directories, replies): no control byte
// reaches the terminal raw.
void PrintLine(std::string_view name, std::string_view value) {
    const std::string line = EscapeControlBytes(name) + "=" + EscapeControlBytes(value) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
}

// The variables were printed as they came; the rest of the answer follows.
void PrintAnswerEnd(const ScriptAnswer& answer) {
    if (answer.rc2) PrintLine("RC2", *answer.rc2);
    std::fflush(stdout);
    if (answer.error) {
        const std::string line = "vorlixctl: " + EscapeControlBytes(*answer.error) + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Invocation inv;
    if (const auto status = ParseArguments(argc, argv, inv)) return *status;
    if (inv.fromStdin) {
        if (const auto status = ReadCommandLine(inv.commandLine)) return *status;
    }
    const auto request = EncodeScriptRequest(inv.commandLine);
    if (!request) return Fail(kExitUsage, "the command line must be one line of at most " +
                                          std::to_string(kMaxRequestLine) + " bytes, without NUL");

    UniqueFd fd;
    if (const int status = ConnectToPort(inv, fd); status != 0) return status;
    ScriptAnswerReader reader;
    // Printed as they arrive: an answer of a million variables is never held.
    reader.SetVariableHandler(PrintLine);
    // Even when the request could not all be sent, an answer (a refusal) may
    // have come.
    Outcome outcome = SendAll(inv, fd.Get(), *request);
    if (outcome != Outcome::TimedOut) outcome = ReadAnswer(inv, fd.Get(), reader);
    fd.Reset();
    if (outcome == Outcome::TimedOut) return Fail(kExitNoAnswer, TimeoutMessage(inv));
    const auto state = reader.Current();
    if (state == ScriptAnswerReader::State::Malformed)
        return Fail(kExitNoAnswer, "the program on port " + inv.port + " sent an answer that cannot be read");
    if (state != ScriptAnswerReader::State::Done)
        return Fail(kExitNoAnswer, "the program on port " + inv.port + " closed the connection without an answer");
    PrintAnswerEnd(reader.Answer());
    return reader.Answer().rc;
}
