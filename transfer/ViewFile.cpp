/*
 * Shows a downloaded file with the viewer command from the settings. ViewFile resolves the path
 * and records it through the batch hooks. ViewArguments then splits the command into words, fills
 * in %F (the file) and %P (the public screen), and turns MultiView or an AmigaDOS program path
 * into a Linux program. StartViewer spawns the program with its standard streams on /dev/null and
 * watches it for a short while. One still running is handed to AdoptChild; one that ended with a
 * nonzero status or a signal is logged and shown through ShowBatchError.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <span>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/Assign.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/ChildReaper.h"
#include "platform/FormatText.h"
#include "platform/LogLine.h"
#include "platform/UniqueFd.h"
#include "platform/Wait.h"
#include "settings/Settings.h"
#include "transfer/Viewing.h"

extern char** environ;

namespace vorlix {

namespace {

// A command naming this program, in any letter case, is run as xdg-open instead.
constexpr std::string_view kMultiView = "SYS:Utilities/MultiView";
constexpr const char* kDesktopViewer = "xdg-open";
// Used for %P when the context names no public screen.
constexpr const char* kDefaultScreen = "Workbench";

// One stretch of a word: inside double quotes or not.
struct Piece {
    std::string text;
    bool quoted = false;
};
using Word = std::vector<Piece>;

// Words split at blanks and tabs outside double quotes, and each quote opens or closes a stretch.
// So `a"b c"d` is one word of three pieces: "a", the quoted "b c", and "d". An empty pair "" still
// makes an empty word.
std::vector<Word> SplitWords(std::string_view command) {
    std::vector<Word> words;
    Word word;
    bool inWord = false;
    bool quoted = false;
    for (const char ch : command) {
        if (ch == '"') {
            quoted = !quoted;
            inWord = true;
            word.push_back({.text = {}, .quoted = quoted});
        } else if (!quoted && (ch == ' ' || ch == '\t')) {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            if (word.empty() || word.back().quoted != quoted) word.push_back({.text = {}, .quoted = quoted});
            word.back().text += ch;
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

// A quoted stretch that is nothing but one placeholder only groups it;
// one with more in it is text for a shell ("sh -c \"cat %F\"").
bool ForAShell(const Piece& piece) { return piece.quoted && piece.text != "%F" && piece.text != "%P"; }

std::string Expand(std::string_view text, std::string_view file, std::string_view screen, bool forShell) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A '%' at the very end stays as it is. Any %x other than %F and %P is kept with both
        // characters, so "%%" stays "%%".
        if (text[i] != '%' || i + 1 == text.size()) {
            out += text[i];
        } else if (text[i + 1] == 'F' || text[i + 1] == 'P') {
            const std::string_view value = text[i + 1] == 'F' ? file : screen;
            // Inside a shell's text the value is single-quoted so the shell reads it as one word;
            // elsewhere it is its own argument and goes in bare.
            out += forShell ? ShellQuoted(value) : std::string(value);
            ++i;
        } else {
            out += text.substr(i, 2);
            ++i;
        }
    }
    return out;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// How long a viewer is watched after its start: one that fails ends at
// once (xdg-open without a handler, a shell's missing program).
constexpr int kStartCheckMs = 600;
constexpr int kStartCheckStepMs = 50;

UniqueFd OpenPidFd(pid_t pid) { return UniqueFd(static_cast<int>(syscall(SYS_pidfd_open, pid, 0))); }

// Whether `pid` ended within the start check; its wait status then in
// `status` (and it is reaped). Sleeps in the one wait, so the windows are
// redrawn meanwhile.
bool EndedAtOnce(pid_t pid, int& status) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kStartCheckMs);
    // Readable once the process has ended; without it, short naps.
    const UniqueFd pidFd = OpenPidFd(pid);
    bool ended = false;
    for (;;) {
        const pid_t reaped = waitpid(pid, &status, WNOHANG);
        // Any error other than EINTR ends the watch as "not ended", so the caller treats the
        // viewer as running.
        if (reaped == pid || (reaped < 0 && errno != EINTR)) {
            ended = reaped == pid;
            break;
        }
        // Rounded up, so a remainder under a millisecond is still waited for instead of ending the
        // loop early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        WaitFd end{.fd = pidFd.Get(), .wantRead = true};
        // Without a pidfd the loop naps in steps of at most 50 ms between waitpid polls.
        if (pidFd.Valid()) {
            Wait(0, std::span(&end, 1), static_cast<int>(left));
        } else {
            Wait(0, {}, static_cast<int>(std::min<long>(left, kStartCheckStepMs)));
        }
    }
    return ended;
}

std::string CommandText(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args) text.append(text.empty() ? "" : " ").append(arg);
    return text;
}

void ReportViewFailure(const std::string& text) {
    LogLine(text);
    ShowBatchError(text);
}

// Whether the viewer started and did not fail at once.
bool StartViewer(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    if (const int error = posix_spawn_file_actions_init(&actions); error != 0) {
        ReportViewFailure(
            FormatText(GetString(MSG_VIEW_COMMAND_NOT_STARTED), CommandText(args).c_str(), std::strerror(error)));
        return false;
    }
    // The viewer's standard streams go to /dev/null, so it neither reads from nor writes to this
    // program's terminal.
    for (int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    const std::string command = CommandText(args);
    if (error != 0) {
        ReportViewFailure(FormatText(GetString(MSG_VIEW_COMMAND_NOT_STARTED), command.c_str(), std::strerror(error)));
        return false;
    }
    int status = 0;
    // A viewer still running after the start check was not reaped, so it counts as started and is
    // handed to AdoptChild.
    if (!EndedAtOnce(pid, status)) {
        AdoptChild(pid);
        return true;
    }
    // A viewer that ended at once is a success with exit status 0. A nonzero status or a signal is
    // reported with the command text.
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        ReportViewFailure(FormatText(GetString(MSG_VIEW_COMMAND_EXIT_STATUS), command.c_str(),
                                     static_cast<long>(WEXITSTATUS(status))));
        return false;
    }
    if (WIFSIGNALED(status)) {
        ReportViewFailure(
            FormatText(GetString(MSG_VIEW_COMMAND_SIGNAL), command.c_str(), static_cast<long>(WTERMSIG(status))));
        return false;
    }
    return true;
}

}  // namespace

std::string ShellQuoted(std::string_view text) {
    std::string quoted = "'";
    // Each ' becomes '\'' (close, escaped quote, reopen): "it's" gives 'it'\''s'.
    for (const char ch : text) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return quoted + "'";
}

std::optional<std::vector<std::string>> ViewArguments(std::string_view command, std::string_view file,
                                                      std::string_view screen) {
    std::vector<std::string> args;
    size_t length = 0;  // of the words joined with blanks
    for (const Word& word : SplitWords(command)) {
        std::string arg;
        for (const Piece& piece : word) arg += Expand(piece.text, file, screen, ForAShell(piece));
        args.push_back(std::move(arg));
        // The length counts one blank between words, as CommandText joins them, and must stay
        // below kViewCommandSize.
        length += (length != 0 ? 1 : 0) + args.back().size();
    }
    if (length >= kViewCommandSize) return std::nullopt;
    // An empty or all-blank command gives no arguments, which ViewFile treats as nothing to view.
    if (args.empty()) return args;
    if (EqualIgnoringCase(args[0], kMultiView)) {
        args[0] = kDesktopViewer;
    } else if (const size_t colon = args[0].find(':'); colon != std::string::npos && colon < args[0].find('/')) {
        if (std::optional<std::string> program = ResolvePath(args[0])) args[0] = std::move(*program);
    }
    return args;
}

bool ViewFile(std::string_view path, const TransferContext& context) {
    const std::string shown(path);
    const std::optional<std::string> file = ResolvePath(path);
    if (!file || file->size() >= kViewPathSize) {
        const std::string text = FormatText(GetString(MSG_LOCAL_PATH_REFUSED), shown.c_str());
        LogLine(text);
        ShowBatchError(text);
        return false;
    }
    // Recorded before the command is checked, so the file is noted even when the command is then
    // refused.
    if (GetBatchHooks().rememberViewedFile != nullptr) GetBatchHooks().rememberViewedFile(*file);
    const std::string screen = context.pubScreen.empty() ? kDefaultScreen : context.pubScreen;
    // An unset ViewCommand is the empty command.
    const std::optional<std::vector<std::string>> args =
        ViewArguments(settings.ViewCommand.value_or(""), *file, screen);
    if (!args) {
        const std::string text = FormatText(GetString(MSG_VIEW_COMMAND_REFUSED), shown.c_str());
        LogLine(text);
        ShowBatchError(text);
        return false;
    }
    // An empty command views nothing, and nothing failed.
    return args->empty() || StartViewer(*args);
}

}  // namespace vorlix
