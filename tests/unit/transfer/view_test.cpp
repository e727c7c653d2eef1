// Viewing: the file or readme fetched into "T:" and the view command
// started on it as one argument, quoted where the command hands it to a
// shell; a command that cannot start or fails at once is reported.
#include <gtest/gtest.h>

#include <unistd.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"

#include "BatchFixture.h"
#include "platform/ChildReaper.h"
#include "transfer/Viewing.h"

namespace vorlix {
namespace {

using test::ReadFile;
using test::Row;
using test::TaggedList;

TEST(ViewArgumentsTest, WordsAndPlaceholders) {
    using Args = std::vector<std::string>;
    struct Case {
        const char* command;
        Args args;
    };
    const Case cases[] = {
        {"SYS:Utilities/MultiView %F", {"xdg-open", "/t/a b"}},
        {"viewer --screen=%P %F", {"viewer", "--screen=Work bench", "/t/a b"}},
        {"viewer -x", {"viewer", "-x"}},
        {"viewer \"%F\"", {"viewer", "/t/a b"}},
        {"\"/opt/my viewer\"  %F%F", {"/opt/my viewer", "/t/a b/t/a b"}},
        {"viewer 100%% %x a%", {"viewer", "100%%", "%x", "a%"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ViewArguments(c.command, "/t/a b", "Work bench"), c.args) << c.command;
    EXPECT_EQ(ViewArguments("viewer %F", std::string(2041, 'f'), "W"), std::nullopt) << "too long is refused";
    EXPECT_TRUE(ViewArguments("viewer %F", std::string(2040, 'f'), "W").has_value());
}

// Inside a quoted stretch that a shell reads, the placeholders are quoted
// for it; a quoted placeholder alone only groups it.
TEST(ViewArgumentsTest, PlaceholdersForAShellAreQuoted) {
    using Args = std::vector<std::string>;
    struct Case {
        const char* command;
        const char* file;
        Args args;
    };
    const Case cases[] = {
        {"sh -c \"cat %F > out\"", "/t/$(touch x)", {"sh", "-c", "cat '/t/$(touch x)' > out"}},
        {"sh -c \"cat %F\"", "/t/it's", {"sh", "-c", "cat '/t/it'\\''s'"}},
        {"sh -c \"less %F; echo %P\"", "/t/`id`;x", {"sh", "-c", "less '/t/`id`;x'; echo 'Work bench'"}},
        {"viewer \"%F\"", "/t/$(x)", {"viewer", "/t/$(x)"}},
        {"viewer %F", "/t/'q'", {"viewer", "/t/'q'"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ViewArguments(c.command, c.file, "Work bench"), c.args) << c.command;
    EXPECT_EQ(ShellQuoted(""), "''");
    EXPECT_EQ(ShellQuoted("''"), "''\\'''\\'''");
}

class ViewTest : public test::BatchFixture {
protected:
    void SetUp() override {
        BatchFixture::SetUp();
        std::filesystem::create_directories(temp_ / "t");
        std::filesystem::permissions(temp_ / "t", std::filesystem::perms::owner_all);
        argvFile_ = temp_ / "argv";
        const std::string script = temp_.Write("viewer.sh",
            "#!/bin/sh\n"
            "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\n"
            "mv \"$0.tmp\" " + argvFile_ + "\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        settings.ViewCommand = script + " %F";
    }

    // The viewer's arguments, one a line, once it has run.
    std::string ViewerArguments() const {
        for (int i = 0; i < 200 && !std::filesystem::exists(argvFile_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        return ReadFile(argvFile_);
    }

    std::string argvFile_;
};

TEST_F(ViewTest, ARemoteNameWithQuotesAndCommandTextReachesTheViewerAsOneArgument) {
    const std::string hostile = "it's \"q\" $(touch pwned) a b.txt";
    RemoteFile(hostile, "shown");
    RemoteFile("second", "2");
    Serve();
    auto shown = TaggedList({{hostile}, {"second"}, {"third"}});
    shown->rows[2].tagged = false;
    fileList = shown.get();

    ViewEntries(false, 0, context);
    const std::string path = temp_ / ("t/" + hostile);
    EXPECT_EQ(ReadFile(path), "shown");
    EXPECT_EQ(ViewerArguments(), path + "\n");
    EXPECT_EQ(viewed, std::vector<std::string>{path});
    EXPECT_FALSE(shown->rows[0].tagged) << "the viewed row loses its tag";
    EXPECT_TRUE(shown->rows[1].tagged) << "the next tagged row waits for the next view";
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists(temp_ / "t/pwned"));

    std::filesystem::remove(argvFile_);
    ViewEntries(false, 0, context);
    EXPECT_EQ(ViewerArguments(), temp_ / "t/second\n");
    EXPECT_FALSE(shown->rows[1].tagged);
}

// While the file comes the user sorts the list (it now runs backwards)
// and tags "a" and "c" again.
TEST_F(ViewTest, TheViewedRowLosesItsTagWhereverTheListMovedIt) {
    RemoteFile("a", "A");
    Serve();
    auto shown = TaggedList({{"a"}, {"b"}, {"c"}});
    shown->rows[1].tagged = false;
    fileList = shown.get();
    whileFileShown = [&] { std::reverse(shown->rows.begin(), shown->rows.end()); };

    ViewEntries(false, 0, context);
    EXPECT_EQ(ViewerArguments(), temp_ / "t/a\n");
    EXPECT_EQ(shown->Entry(2)->name, "a");
    EXPECT_FALSE(shown->rows[2].tagged) << "the viewed entry";
    EXPECT_TRUE(shown->rows[0].tagged) << "c waits for the next view";
}

TEST_F(ViewTest, AReadmeComesFromTheArchiveDirectoryAndTheRowKeepsItsTag) {
    RemoteFile("game/misc/Blast.readme", "about Blast");
    Serve();
    auto shown = TaggedList({{"Blast.lha", MODE_FILE, 100}, {"Quiet.lha", MODE_FILE, 100}});
    for (size_t i = 0; i < 2; ++i) {
        shown->Entry(i)->owner = "game/misc";
        shown->Entry(i)->adtFlags = 0x10000000;
        shown->Entry(i)->readmeCut = 4;
    }
    shown->Entry(0)->readmeSize = 11;
    fileList = shown.get();

    ViewEntries(true, 0, context);
    EXPECT_EQ(ReadFile(temp_ / "t/Blast.readme"), "about Blast");
    EXPECT_EQ(ViewerArguments(), temp_ / "t/Blast.readme\n");
    EXPECT_TRUE(shown->rows[0].tagged);

    // An entry whose readme size is 0 fetches nothing.
    shown->rows[0].tagged = false;
    const size_t before = Commands().size();
    ViewEntries(true, 0, context);
    EXPECT_EQ(Commands().size(), before);
}

TEST_F(ViewTest, DirectoriesAndPathsThatDoNotFitAreRefused) {
    Serve();
    auto dir = TaggedList({{"pub", MODE_DIRECTORY}});
    fileList = dir.get();
    ViewEntries(false, 0, context);
    EXPECT_EQ(errors, std::vector<std::string>{"Cannot download entire directories!\n"});

    errors.clear();
    const std::string longName(200 - (temp_ / "t/").size(), 'n');
    RemoteFile(longName, "x");
    auto tooLong = TaggedList({{longName}});
    fileList = tooLong.get();
    const size_t before = Commands().size();
    ViewEntries(false, 0, context);
    EXPECT_EQ(errors, std::vector<std::string>{"The local path for " + longName + " is too long; it is skipped."});
    EXPECT_EQ(Commands().size(), before) << "nothing is fetched";
    EXPECT_TRUE(viewed.empty());
    EXPECT_TRUE(tooLong->rows[0].tagged);
}

// A server file named to run commands in a shell reaches a real
// `sh -c "cat %F > out"` as text: its content arrives, nothing runs.
TEST_F(ViewTest, AHostileNameIsQuotedForAShellCommand) {
    const std::string out = temp_ / "out";
    const std::string marker = "vorlix-view-pwned";
    const std::string names[] = {"$(touch " + marker + ")", "`touch " + marker + "`", "a'; touch " + marker + "; '"};
    Serve();
    settings.ViewCommand = "sh -c \"cat %F > " + out + "\"";
    for (const std::string& hostile : names) {
        std::filesystem::remove(out);
        RemoteFile(hostile, "content of " + hostile);
        auto shown = TaggedList({{hostile}});
        fileList = shown.get();
        ViewEntries(false, 0, context);
        EXPECT_EQ(ReadFile(out), "content of " + hostile) << hostile;
        EXPECT_TRUE(errors.empty()) << hostile;
        EXPECT_FALSE(std::filesystem::exists(marker)) << hostile;
        EXPECT_FALSE(std::filesystem::exists(temp_ / marker)) << hostile;
        EXPECT_FALSE(std::filesystem::exists(temp_ / ("t/" + marker))) << hostile;
    }
}

// A command that cannot start, or that fails at once, is reported with the
// command and the reason; one that works is not.
TEST_F(ViewTest, AViewCommandThatFailsAtOnceIsReported) {
    const std::string plain = temp_.Write("plain.txt", "not a program");
    const std::string file = temp_ / "t/a";
    struct Case {
        std::string command;
        std::string error;  // empty: none
    };
    const Case cases[] = {
        {"/nonexistent/viewer %F",
         FormatText(GetString(MSG_VIEW_COMMAND_NOT_STARTED), ("/nonexistent/viewer " + file).c_str(),
                    std::strerror(ENOENT))},
        {"vorlix-no-such-viewer %F",
         FormatText(GetString(MSG_VIEW_COMMAND_NOT_STARTED), ("vorlix-no-such-viewer " + file).c_str(),
                    std::strerror(ENOENT))},
        {plain + " %F",
         FormatText(GetString(MSG_VIEW_COMMAND_NOT_STARTED), (plain + " " + file).c_str(), std::strerror(EACCES))},
        {"sh -c \"exit 3\" %F",
         FormatText(GetString(MSG_VIEW_COMMAND_EXIT_STATUS), ("sh -c exit 3 " + file).c_str(), 3L)},
        {"sh -c \"kill -TERM $$\" %F",
         FormatText(GetString(MSG_VIEW_COMMAND_SIGNAL), ("sh -c kill -TERM $$ " + file).c_str(), 15L)},
        {"true %F", ""},
    };
    RemoteFile("a", "A");
    Serve();
    for (const Case& c : cases) {
        errors.clear();
        log.Clear();
        auto shown = TaggedList({{"a"}});
        fileList = shown.get();
        settings.ViewCommand = c.command;
        ViewEntries(false, 0, context);
        const std::vector<std::string> expected =
            c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error};
        EXPECT_EQ(errors, expected) << c.command;
        EXPECT_EQ(std::ranges::count(log.Lines(), c.error), c.error.empty() ? 0 : 1) << c.command;
    }
}

// Whether the viewer runs is told to the caller (the scripted VIEW answers
// with it): not when the command is refused, cannot start or fails at once.
TEST_F(ViewTest, ViewFileTellsWhetherTheViewerStarted) {
    temp_.Write("t/a", "A");
    struct Case {
        std::string command;
        bool started;
    };
    const Case cases[] = {
        {"/nonexistent/viewer %F", false},
        {"sh -c \"exit 3\" %F", false},
        {"sh -c \"kill -TERM $$\" %F", false},
        {"viewer " + std::string(kViewCommandSize, 'x'), false},
        {"true %F", true},
        {"", true},  // views nothing, and nothing failed
    };
    for (const Case& c : cases) {
        errors.clear();
        settings.ViewCommand = c.command;
        EXPECT_EQ(ViewFile("T:a", context), c.started) << c.command;
        EXPECT_EQ(errors.empty(), c.started) << c.command;
    }
}

// "T:" holds only copies fetched for viewing: a second view of a file
// replaces its copy without asking.
TEST_F(ViewTest, ViewingTheSameFileAgainReplacesTheCopyWithoutAsking) {
    Serve();
    for (const std::string content : {"first version", "second, longer version", "3rd"}) {
        RemoteFile("notes.txt", content);
        std::filesystem::remove(argvFile_);
        auto shown = TaggedList({{"notes.txt"}});
        fileList = shown.get();
        ViewEntries(false, 0, context);
        EXPECT_EQ(ReadFile(temp_ / "t/notes.txt"), content);
        EXPECT_EQ(ViewerArguments(), temp_ / "t/notes.txt\n");
    }
    EXPECT_TRUE(asked.empty()) << asked.front().body;
    EXPECT_TRUE(errors.empty());
}

// This process's children that have ended and not been reaped.
std::vector<pid_t> ZombieChildren() {
    std::vector<pid_t> zombies;
    DIR* proc = opendir("/proc");
    while (const dirent* entry = proc ? readdir(proc) : nullptr) {
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // pid (comm) state ppid ...: the name may hold blanks and parentheses.
        const size_t close = line.rfind(')');
        if (close == std::string::npos || close + 4 >= line.size()) continue;
        const char state = line[close + 2];
        const auto parent = static_cast<pid_t>(std::atol(line.c_str() + close + 4));
        if (parent == getpid() && state == 'Z') zombies.push_back(static_cast<pid_t>(std::atol(entry->d_name)));
    }
    if (proc) closedir(proc);
    return zombies;
}

// A viewer that outlives the start check and ends later is reaped, not
// left a zombie.
TEST_F(ViewTest, AViewerThatEndsLaterIsReaped) {
    const std::string fifo = temp_ / "go";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string script = temp_.Write("waiting.sh", "#!/bin/sh\nread line < \"$1\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    settings.ViewCommand = script + " " + fifo;
    RemoteFile("a", "A");
    Serve();
    auto shown = TaggedList({{"a"}});
    fileList = shown.get();
    ViewEntries(false, 0, context);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(ZombieChildren().empty());

    // The viewer ends once told to; the test waits until it has.
    const int writer = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, "go\n", 3), 3);
    close(writer);
    for (int i = 0; i < 500 && ZombieChildren().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(ZombieChildren().empty()) << "the viewer ended";
    ReapAdoptedChildren();
    EXPECT_TRUE(ZombieChildren().empty());
}

}  // namespace
}  // namespace vorlix

