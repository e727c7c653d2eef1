#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "platform/Assign.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"
#include "platform/LogLine.h"
#include "settings/Settings.h"
#include "transfer/Viewing.h"

extern char** environ;

namespace vorlix {

namespace {

constexpr std::string_view kMultiView = "SYS:Utilities/MultiView";
constexpr const char* kDesktopViewer = "xdg-open";
constexpr const char* kDefaultScreen = "Workbench";

std::vector<std::string> SplitWords(std::string_view command) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (const char ch : command) {
        if (ch == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (ch == ' ' || ch == '\t')) {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word += ch;
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

std::string Expand(std::string_view word, std::string_view file, std::string_view screen) {
    std::string out;
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%' || i + 1 == word.size()) {
            out += word[i];
        } else if (word[i + 1] == 'F') {
            out += file;
            ++i;
        } else if (word[i + 1] == 'P') {
            out += screen;
            ++i;
        } else {
            out += word.substr(i, 2);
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

// The viewers started so far that have ended are reaped, so none is left
// as a zombie for longer than until the next view.
std::vector<pid_t> viewers;

void ReapViewers() {
    std::erase_if(viewers, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

void StartDetached(const std::vector<std::string>& args) {
    ReapViewers();
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return;
    for (int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) viewers.push_back(pid);
    posix_spawn_file_actions_destroy(&actions);
}

}  // namespace

std::optional<std::vector<std::string>> ViewArguments(std::string_view command, std::string_view file,
                                                      std::string_view screen) {
    std::vector<std::string> args;
    size_t length = 0;  // of the words joined with blanks
    for (const std::string& word : SplitWords(command)) {
        args.push_back(Expand(word, file, screen));
        length += (length != 0 ? 1 : 0) + args.back().size();
    }
    if (length >= kViewCommandSize) return std::nullopt;
    if (args.empty()) return args;
    if (EqualIgnoringCase(args[0], kMultiView)) {
        args[0] = kDesktopViewer;
    } else if (const size_t colon = args[0].find(':'); colon != std::string::npos && colon < args[0].find('/')) {
        if (std::optional<std::string> program = ResolvePath(args[0])) args[0] = std::move(*program);
    }
    return args;
}

void ViewFile(std::string_view path, const TransferContext& context) {
    const std::string shown(path);
    const std::optional<std::string> file = ResolvePath(path);
    if (!file || file->size() >= kViewPathSize) {
        const std::string text = FormatText(GetString(MSG_LOCAL_PATH_REFUSED), shown.c_str());
        LogLine(text);
        ShowBatchError(text);
        return;
    }
    if (GetBatchHooks().rememberViewedFile != nullptr) GetBatchHooks().rememberViewedFile(*file);
    const std::string screen = context.pubScreen.empty() ? kDefaultScreen : context.pubScreen;
    const std::optional<std::vector<std::string>> args =
        ViewArguments(settings.ViewCommand.value_or(""), *file, screen);
    if (!args) {
        const std::string text = FormatText(GetString(MSG_VIEW_COMMAND_REFUSED), shown.c_str());
        LogLine(text);
        ShowBatchError(text);
        return;
    }
    if (!args->empty()) StartDetached(*args);
}

}  // namespace vorlix
