// vorlixctl: sends one command line to a running Vorlix through its
// scripting port, prints the variables the command set and exits with the
// command's RC.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "arexx/ScriptPortPath.h"
#include "arexx/ScriptProtocol.h"

namespace {

using namespace vorlix;

// Exit statuses besides the command's own RC.
constexpr int kExitUsage = 10;
constexpr int kExitNoAnswer = 20;

constexpr const char* kUsage =
    "Usage: vorlixctl [--port NAME] COMMAND [ARG...]\n"
    "\n"
    "Sends COMMAND with its arguments, joined by blanks into one command line,\n"
    "to the scripting port of a running Vorlix (default port \"VORLIX\").\n"
    "Prints each variable the command set as NAME=VALUE (backslash, carriage\n"
    "return and line feed in values written as \\\\, \\r and \\n), then\n"
    "RC2=VALUE when the command set RC2, and exits with the command's RC.\n"
    "\n"
    "The arguments are joined as they are: to pass an argument that holds\n"
    "blanks, quote it for the command line as well as for the shell:\n"
    "    vorlixctl GET '\"my file\"'\n"
    "\n"
    "Exit status: the command's RC (0 success, 5 failure, 10 unknown command\n"
    "or bad arguments), or 20 when no program answers on the port.\n"
    "\n"
    "Options:\n"
    "  --port NAME   the port to send to (also --port=NAME)\n"
    "  --help        show this text\n";

struct Invocation {
    std::string port = "VORLIX";
    std::string commandLine;
};

int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "vorlixctl: %s\n", message.c_str());
    return status;
}

// Parses our own options; the command starts at the first other argument.
// Returns an exit status when the program is to end at once.
std::optional<int> ParseArguments(int argc, char** argv, Invocation& inv) {
    int i = 1;
    for (; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--port") {
            if (++i == argc) return Fail(kExitUsage, "--port needs a name");
            inv.port = argv[i];
        } else if (arg.starts_with("--port=")) {
            inv.port = arg.substr(7);
        } else if (arg == "--") {
            ++i;
            break;
        } else if (arg.starts_with("--")) {
            return Fail(kExitUsage, "unknown option " + std::string(arg) + " (see --help)");
        } else {
            break;
        }
    }
    if (i == argc) return Fail(kExitUsage, "no command given (see --help)");
    for (; i < argc; ++i) {
        if (!inv.commandLine.empty()) inv.commandLine += ' ';
        inv.commandLine += argv[i];
    }
    return std::nullopt;
}

// A connected socket to the port, or an exit status.
int ConnectToPort(const std::string& portName, int& fd) {
    const std::string noProgram = "no program on port " + portName;
    if (!IsSafeScriptPortName(portName)) return Fail(kExitNoAnswer, "not a port name: " + portName);
    const std::string dir = ScriptPortDirectory();
    if (access(dir.c_str(), F_OK) != 0) return Fail(kExitNoAnswer, noProgram);
    // Commands may carry passwords: never send them into a place others
    // could have prepared.
    if (!ScriptPortDirectoryUsable(dir))
        return Fail(kExitNoAnswer, "refusing to use " + dir + ": not a private directory of this user");
    const auto path = ScriptPortSocketPath(dir, portName);
    if (!path) return Fail(kExitNoAnswer, noProgram);

    fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return Fail(kExitNoAnswer, std::string("socket: ") + std::strerror(errno));
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path->c_str(), path->size() + 1);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) return Fail(kExitNoAnswer, noProgram);
    if (!ScriptPeerIsUser(fd, geteuid()))
        return Fail(kExitNoAnswer, "the program on port " + portName + " runs as another user");
    return 0;
}

bool SendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Reads until the answer is complete. Scripted transfers can take long, so
// there is no time limit; a program that goes away ends the wait.
ScriptAnswerReader::State ReadAnswer(int fd, ScriptAnswerReader& reader) {
    char buffer[16384];
    for (;;) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return ScriptAnswerReader::State::NeedMore;
        const auto state = reader.Feed(std::string_view(buffer, static_cast<size_t>(n)));
        if (state != ScriptAnswerReader::State::NeedMore) return state;
    }
}

// Values may hold NUL bytes, so they are written by length.
void PrintLine(std::string_view name, std::string_view value) {
    const std::string line = std::string(name) + "=" + EscapeScriptValue(value) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
}

void PrintAnswer(const ScriptAnswer& answer) {
    for (const auto& v : answer.variables) PrintLine(v.name, v.value);
    if (answer.rc2) PrintLine("RC2", *answer.rc2);
    std::fflush(stdout);
    if (answer.error) {
        const std::string line = "vorlixctl: " + *answer.error + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Invocation inv;
    if (const auto status = ParseArguments(argc, argv, inv)) return *status;
    const auto request = EncodeScriptRequest(inv.commandLine);
    if (!request) return Fail(kExitUsage, "the command line must be one line of at most " +
                                          std::to_string(kMaxRequestLine) + " bytes, without NUL");

    int fd = -1;
    const int status = ConnectToPort(inv.port, fd);
    if (status != 0) {
        if (fd >= 0) close(fd);
        return status;
    }
    ScriptAnswerReader reader;
    const bool sent = SendAll(fd, *request);
    const auto state = sent ? ReadAnswer(fd, reader) : ScriptAnswerReader::State::NeedMore;
    close(fd);
    if (state == ScriptAnswerReader::State::Malformed)
        return Fail(kExitNoAnswer, "the program on port " + inv.port + " sent an answer that cannot be read");
    if (state != ScriptAnswerReader::State::Done)
        return Fail(kExitNoAnswer, "the program on port " + inv.port + " closed the connection without an answer");
    PrintAnswer(reader.Answer());
    return reader.Answer().rc;
}
