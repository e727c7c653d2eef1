/*
 * Tests how start-up chooses, loads and guards the settings file. With no name given,
 * LoadStartupSettings looks for Vorlix.xml in the working directory first, then in the config
 * folder under XDG_CONFIG_HOME. A named path is used as given. settingsPath is set even when no
 * file exists, and any load problem falls back to defaults, with TakeSettingsLoadProblem reporting
 * it once. A working-directory file is refused, and logged, when it is a link, a FIFO or writable
 * by group or others. Links in the config folder and named links are followed. Each test gets its
 * own folder, working directory and environment, and the guard members restore the globals
 * afterwards.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "ScopedEnvironment.h"
#include "SettingsGlobalsGuard.h"

#include "core/StartupSettings.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "settings/SiteList.h"
#include "CapturedLog.h"

using namespace vorlix;
namespace fs = std::filesystem;

namespace {

// A private config home and working directory for each test.
class StartupSettingsTest : public ::testing::Test {
protected:
    // The working directory is moved into the private tree, so the search for Vorlix.xml in the
    // current directory only sees files a test puts there.
    void SetUp() override {
        char tmpl[] = "/tmp/vorlix-core-XXXXXX";
        root = mkdtemp(tmpl);
        fs::create_directories(root / "config");
        fs::create_directories(root / "cwd");
        oldCwd = fs::current_path();
        fs::current_path(root / "cwd");
        environment.Set("XDG_CONFIG_HOME", (root / "config").string());
        environment.Unset("DBUS_SESSION_BUS_ADDRESS");
        environment.Unset("VORLIX_ASSIGN_PROGDIR");
        environment.Unset("VORLIX_ASSIGN_ENVARC");
        // Globals are reset so nothing a previous test loaded or changed leaks in;
        // anonymousDefault is the value later expected in AnonymousPW.
        settings = Settings{};
        settingsPath.clear();
        settingsChanged = false;
        anonymousDefault = "me@here";
        FreeSiteList(siteList);
    }
    void TearDown() override {
        fs::current_path(oldCwd);
        fs::remove_all(root);
    }
    void Write(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    // Where the search looks after the working directory, under the XDG_CONFIG_HOME set in SetUp.
    fs::path configFile() const { return root / "config" / "vorlix" / "Vorlix.xml"; }
    // Saves settings whose Width marks where they came from.
    void SaveMarked(const fs::path& p, int16_t width) {
        fs::create_directories(p.parent_path());
        SetDefaultSettings(false);
        settings.Width = width;
        ASSERT_TRUE(SaveSettings(p.string()));
        // Cleared, so a later load must actually read Width back from the file.
        settings = Settings{};
    }
    // Runs LoadStartupSettings, failing rather than hanging when it blocks.
    void LoadWithin5Seconds(const std::optional<std::string>& named, const fs::path& fifo) {
        // Runs on another thread, so an open that blocks on a FIFO stalls only that thread and the
        // test can notice after 5 seconds.
        auto done = std::async(std::launch::async, [&] { LoadStartupSettings(named, false); });
        if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << "start-up blocked on " << fifo;
            // A writer lets the blocked open return.
            const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            // Waited on before returning, because the lambda holds `named` by reference.
            done.wait();
            if (fd >= 0) close(fd);
        }
    }
    static std::string ReadAll(const fs::path& p) {
        std::ifstream in(p);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Plain substring search over every captured log line.
    bool LogMentions(const std::string& text) const {
        for (const std::string& line : log.Lines()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    // Declared first, so that they are put back last.
    test::SettingsGlobalsGuard globals;
    // Restores the variables set or unset in SetUp when the fixture ends.
    test::ScopedEnvironment environment;
    test::CapturedLog log;
    fs::path root, oldCwd;
};

}  // namespace

// With no file anywhere, the path still points at the config folder, so a later save goes there.
TEST_F(StartupSettingsTest, NoFileAnywhereGivesFreshDefaultsAndTheProgramFolder) {
    LoadStartupSettings(std::nullopt, false);
    EXPECT_EQ(settingsPath, (root / "config" / "vorlix" / "Vorlix.xml").string());
    EXPECT_EQ(settings.LeftEdge, 50);
    EXPECT_EQ(settings.Width, 0);  // no size yet: the window fits its contents
    EXPECT_EQ(settings.CacheSize, 1);
    EXPECT_EQ(settings.BufferSize, 8192u);
    EXPECT_EQ(settings.FontSize, 16);
    // Filled from anonymousDefault, which SetUp set.
    EXPECT_EQ(settings.AnonymousPW, "me@here");
    EXPECT_FALSE(settings.ToolBar);
}

// Both files exist with different widths; the working-directory one wins and its path stays
// relative.
TEST_F(StartupSettingsTest, CurrentDirectoryComesFirst) {
    SetDefaultSettings(false);
    settings.Width = 1234;
    ASSERT_TRUE(SaveSettings((root / "cwd" / "Vorlix.xml").string()));
    settings.Width = 999;
    ASSERT_TRUE(SaveSettings((root / "config" / "vorlix" / "Vorlix.xml").string()));
    settings = Settings{};
    LoadStartupSettings(std::nullopt, false);
    // Kept relative, so it refers to the start directory rather than an absolute copy of it.
    EXPECT_EQ(settingsPath, "Vorlix.xml");
    EXPECT_EQ(settings.Width, 1234);
}

TEST_F(StartupSettingsTest, NamedFileThatDoesNotExistKeepsItsPathWithDefaults) {
    const std::string named = (root / "elsewhere.xml").string();
    // The file is not created by loading. With true as the second argument, ToolBar comes out set,
    // unlike the runs with false.
    LoadStartupSettings(named, true);
    EXPECT_EQ(settingsPath, named);
    EXPECT_EQ(settings.Height, 0);
    EXPECT_TRUE(settings.ToolBar);
    EXPECT_FALSE(fs::exists(named));
}

TEST_F(StartupSettingsTest, UnreadableFileGivesDefaultsIsReportedAndIsNotSavedOver) {
    Write(configFile(), "this is not a settings file");
    log.Clear();
    LoadStartupSettings(std::nullopt, false);
    EXPECT_EQ(settingsPath, configFile().string());
    EXPECT_EQ(settings.Width, 0);  // no size yet: the window fits its contents
    const std::optional<std::string> problem = TakeSettingsLoadProblem();
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find(configFile().string()), std::string::npos) << *problem;
    EXPECT_TRUE(LogMentions(*problem));
    // A second call gives nothing: the problem is handed out only once.
    EXPECT_FALSE(TakeSettingsLoadProblem());  // said once

    std::string why;
    // Saving to a file that could not be read is refused, so the user's unreadable file survives
    // byte for byte.
    EXPECT_FALSE(SaveSettings(settingsPath, &why));
    EXPECT_EQ(ReadAll(configFile()), "this is not a settings file");
}

// An open on a FIFO would wait for a writer; LoadWithin5Seconds turns such a wait into a failure
// instead of a hang.
TEST_F(StartupSettingsTest, AFifoNeverHoldsStartUp) {
    // Found by the search and named by SETTINGS=: either way start-up goes
    // on with the defaults and says why.
    const fs::path searched = configFile();
    fs::create_directories(searched.parent_path());
    ASSERT_EQ(mkfifo(searched.c_str(), 0600), 0);
    LoadWithin5Seconds(std::nullopt, searched);
    EXPECT_EQ(settings.Width, 0);  // no size yet: the window fits its contents
    std::optional<std::string> problem = TakeSettingsLoadProblem();
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("not a regular file"), std::string::npos) << *problem;

    const fs::path named = root / "named-fifo";
    ASSERT_EQ(mkfifo(named.c_str(), 0600), 0);
    LoadWithin5Seconds(named.string(), named);
    EXPECT_EQ(settingsPath, named.string());
    problem = TakeSettingsLoadProblem();
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("not a regular file"), std::string::npos) << *problem;
    // Saving to the named FIFO is refused and leaves it a FIFO.
    EXPECT_FALSE(SaveSettings(settingsPath));
    EXPECT_TRUE(fs::is_fifo(named));
}

// Each refused case must fall back to the config file (Width 700) and give a logged reason, but no
// load problem. Only a plain file of the user's own (Width 1234) is taken.
TEST_F(StartupSettingsTest, StartDirectoryFileCountsOnlyWhenItIsTheUsersOwnPlainFile) {
    SaveMarked(configFile(), 700);
    SaveMarked(root / "elsewhere.xml", 1234);
    const fs::path here = root / "cwd" / "Vorlix.xml";
    struct Case {
        const char* title;
        void (*make)(const fs::path& here, const fs::path& root);
        // Catalog text that is formatted with the file name and looked for in the log.
        const CatalogEntry& reason;
    };
    const Case refused[] = {
        {"a link", [](const fs::path& h, const fs::path& r) { fs::create_symlink(r / "elsewhere.xml", h); },
         MSG_START_DIR_FILE_LINK},
        {"writable by the group",
         [](const fs::path& h, const fs::path& r) {
             fs::copy_file(r / "elsewhere.xml", h);
             ASSERT_EQ(chmod(h.c_str(), 0664), 0);
         },
         MSG_START_DIR_FILE_WRITABLE},
        {"writable by all",
         [](const fs::path& h, const fs::path& r) {
             fs::copy_file(r / "elsewhere.xml", h);
             ASSERT_EQ(chmod(h.c_str(), 0646), 0);
         },
         MSG_START_DIR_FILE_WRITABLE},
        {"a FIFO", [](const fs::path& h, const fs::path&) { ASSERT_EQ(mkfifo(h.c_str(), 0600), 0); },
         MSG_START_DIR_FILE_NOT_REGULAR},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.title);
        // Cleared each round, because every case creates the file afresh.
        fs::remove(here);
        c.make(here, root);
        log.Clear();
        LoadWithin5Seconds(std::nullopt, here);
        EXPECT_EQ(settingsPath, configFile().string());
        EXPECT_EQ(settings.Width, 700);
        EXPECT_TRUE(LogMentions(FormatText(GetString(c.reason), "Vorlix.xml")));
        EXPECT_FALSE(TakeSettingsLoadProblem());
    }

    // The user's own file, private or readable by others, is used.
    fs::remove(here);
    fs::copy_file(root / "elsewhere.xml", here);
    // Readable by others is fine; only being writable by others is refused.
    ASSERT_EQ(chmod(here.c_str(), 0644), 0);
    LoadStartupSettings(std::nullopt, false);
    EXPECT_EQ(settingsPath, "Vorlix.xml");
    EXPECT_EQ(settings.Width, 1234);
}

// After start-up picked the working-directory file, it is replaced by a link to another file.
// Saving must put a regular file in the link's place and leave the link's target untouched.
TEST_F(StartupSettingsTest, AStartDirectoryFileTurnedIntoALinkIsReplacedNotWrittenThrough) {
    SaveMarked(root / "cwd" / "Vorlix.xml", 1234);
    LoadStartupSettings(std::nullopt, false);
    ASSERT_EQ(settingsPath, "Vorlix.xml");
    // Swapped for a link after start-up (a checkout, an unpacked archive).
    const fs::path victim = root / "victim.txt";
    Write(victim, "not yours to overwrite");
    fs::remove(root / "cwd" / "Vorlix.xml");
    fs::create_symlink(victim, root / "cwd" / "Vorlix.xml");
    ASSERT_TRUE(SaveSettings(settingsPath));
    EXPECT_EQ(ReadAll(victim), "not yours to overwrite");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(root / "cwd" / "Vorlix.xml")));
}

// Unlike the working-directory file, links here are written through. The link stays in place and
// the target receives each save, which the final LoadSettings on the target shows by reading 3333.
TEST_F(StartupSettingsTest, LinksInTheConfigFolderAndNamedFilesAreFollowed) {
    const fs::path target = root / "dotfiles" / "Vorlix.xml";
    SaveMarked(target, 1111);
    fs::create_directories(configFile().parent_path());
    fs::create_symlink(target, configFile());
    LoadStartupSettings(std::nullopt, false);
    EXPECT_EQ(settings.Width, 1111);
    settings.Width = 2222;
    ASSERT_TRUE(SaveSettings(settingsPath));
    EXPECT_TRUE(fs::is_symlink(configFile()));

    const fs::path named = root / "named-link.xml";
    fs::create_symlink(target, named);
    LoadStartupSettings(named.string(), false);
    EXPECT_EQ(settings.Width, 2222);
    settings.Width = 3333;
    ASSERT_TRUE(SaveSettings(settingsPath));
    EXPECT_TRUE(fs::is_symlink(named));
    settings = Settings{};
    ASSERT_TRUE(LoadSettings(target.string()));
    EXPECT_EQ(settings.Width, 3333);
}

// ApplyStartupFixups fills a missing AnonymousPW from anonymousDefault, and a screen argument
// replaces PubScreen, without marking the settings changed. With nullopt, PubScreen and an
// existing password are left alone.
TEST_F(StartupSettingsTest, FixupsFillTheAnonymousPasswordAndTakeTheScreenArgument) {
    settings.AnonymousPW.reset();
    settings.PubScreen = "Workbench";
    ApplyStartupFixups(std::string("Other"));
    EXPECT_EQ(settings.AnonymousPW, "me@here");
    EXPECT_EQ(settings.PubScreen, "Other");
    EXPECT_FALSE(settingsChanged);

    settings.AnonymousPW = "user@example";
    ApplyStartupFixups(std::nullopt);
    EXPECT_EQ(settings.AnonymousPW, "user@example");
    EXPECT_EQ(settings.PubScreen, "Other");
}
