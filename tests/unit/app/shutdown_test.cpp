/*
 * Checks ShutDown(): whether it asks to save changed settings, what the requester says, how a
 * termination or a quiet run changes that, and how a failed save is reported. It also checks that
 * viewed temporary files are deleted only when asked. Each test works in its own temporary
 * directory, with the headless toolkit recording every requester shown. Answers are queued before
 * ShutDown() runs and the shown requesters are read back after it. settingsPath points into that
 * directory, so whether the file exists shows whether a save happened.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Shutdown.h"
#include "core/QuietMode.h"
#include "core/TempFiles.h"
#include "platform/BreakSignals.h"
#include "settings/Credentials.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "settings/SiteList.h"
#include "ui/toolkit/Backend.h"
#include "ui/toolkit/headless/Headless.h"

using namespace vorlix;
namespace fs = std::filesystem;
namespace headless = vorlix::toolkit::headless;

namespace {

class ShutdownTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, and root takes the directory it made.
        char tmpl[] = "/tmp/vorlix-shutdown-XXXXXX";
        root = mkdtemp(tmpl);
        setenv("VORLIX_UI", "headless", 1);
        // Unset so the run does not depend on a session bus in the environment.
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        int argc = 1;
        static char name[] = "core_tests";
        static char* argv[] = {name, nullptr};
        ASSERT_TRUE(toolkit::InitToolkit(argc, argv));
        // Leftover queued answers and recorded requesters are cleared, so every count below starts
        // from zero.
        headless::ClearQueuedAnswers();
        headless::TakeShownRequesters();
        SetDefaultSettings(false);
        settingsPath = (root / "Vorlix.xml").string();
        settingsChanged = false;
    }
    void TearDown() override {
        toolkit::ShutdownToolkit();
        SetSiteCredentials(nullptr);
        FreeSiteList(siteList);
        quiet = false;
        fs::remove_all(root);
    }
    fs::path root;
};

}  // namespace

TEST_F(ShutdownTest, UnchangedSettingsAskNothingAndWriteNothing) {
    ShutDown();
    EXPECT_TRUE(headless::TakeShownRequesters().empty());
    EXPECT_FALSE(fs::exists(settingsPath));
}

TEST_F(ShutdownTest, ChangedSettingsAreSavedOnYesOnly) {
    struct Case {
        int answer;
        bool saved;
    } cases[] = {{1, true}, {0, false}};
    // Answer 1 is "Yes" and 0 is "No" among the buttons "Yes|No". The file is removed first, so
    // its existence reflects this round's save alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        fs::remove(settingsPath);
        settingsChanged = true;
        headless::QueueRequesterAnswer(c.answer);
        ShutDown();
        const auto shown = headless::TakeShownRequesters();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, "Vorlix");
        EXPECT_EQ(shown[0].body, "Your prefs has changed and are not saved.\nSave them now?");
        EXPECT_EQ(shown[0].buttons, "Yes|No");
        EXPECT_EQ(fs::exists(settingsPath), c.saved);
    }
}

TEST_F(ShutdownTest, SilentSaveAsksNothing) {
    settings.SavePrefsSilently = true;
    settingsChanged = true;
    ShutDown();
    EXPECT_TRUE(headless::TakeShownRequesters().empty());
    EXPECT_TRUE(fs::exists(settingsPath));
}

// Told to end (SIGTERM) nobody is asked, even with a "Yes" queued: only a
// silent save saves, and otherwise standard error says nothing was saved.
TEST_F(ShutdownTest, TerminationAsksNothingAndSavesOnlySilently) {
    struct Case {
        bool silently;
        bool saved;
    };
    // The queued "Yes" goes unused because nobody is asked; it is cleared afterwards, together
    // with the breaks, so the next round and later tests start clean.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.silently);
        fs::remove(settingsPath);
        settings.SavePrefsSilently = c.silently;
        settingsChanged = true;
        headless::QueueRequesterAnswer(1);
        RaiseBreaks(BREAK_TERM);
        testing::internal::CaptureStderr();
        ShutDown();
        const std::string err = testing::internal::GetCapturedStderr();
        TakeBreaks(BREAK_C | BREAK_TERM);
        headless::ClearQueuedAnswers();
        EXPECT_TRUE(headless::TakeShownRequesters().empty());
        EXPECT_EQ(fs::exists(settingsPath), c.saved);
        EXPECT_EQ(err.find("the changed prefs were not saved") != std::string::npos, !c.saved) << err;
    }
}

TEST_F(ShutdownTest, ViewedFilesAreDeletedOnlyWhenAsked) {
    // Both rounds empty tempFileList, so only the DeleteFiles setting decides whether the file
    // itself survives.
    for (const bool deleteFiles : {true, false}) {
        SCOPED_TRACE(deleteFiles);
        const std::string viewed = (root / "viewed.txt").string();
        std::ofstream(viewed) << "x";
        RememberTempFile(viewed);
        settings.DeleteFiles = deleteFiles;
        ShutDown();
        EXPECT_EQ(fs::exists(viewed), !deleteFiles);
        EXPECT_TRUE(tempFileList.empty());
    }
}

namespace {

// A store that keeps passwords beyond the run, as a keyring does.
class KeyringStandIn final : public CredentialStore {
public:
    // Reports itself as persistent and accepts every call, which is all the save prompt looks at
    // here.
    bool Persistent() const override { return true; }
    bool Store(const CredentialKey&, std::string_view) override { return true; }
    CredentialLookup Lookup(const CredentialKey&) override { return {}; }
    bool Clear(const CredentialKey&) override { return true; }
};

}  // namespace

// The user is told before choosing that a save cannot keep the passwords.
TEST_F(ShutdownTest, TheSavePromptSaysWhenPasswordsCannotBeKept) {
    const std::string prompt = "Your prefs has changed and are not saved.\nSave them now?";
    // Added to the prompt only for the case with a store that is not persistent and a site that
    // has a password.
    const std::string lost = "\n\nSite passwords are not saved: no keyring answers, so they are forgotten when Vorlix ends.";
    struct Case {
        const char* label;
        bool keyring;
        bool password;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"no keyring, a password", false, true, prompt + lost},
        {"no keyring, no password", false, false, prompt},
        {"a keyring, a password", true, true, prompt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FreeSiteList(siteList);
        auto node = NewSiteNode();
        node->SiteName = "Mine";
        node->SiteAddress = "ftp.example.org";
        node->LoginName = "joe";
        if (c.password) node->Password = "secret";
        AddSiteNode(siteList, std::move(node));
        // Replaces the store for each case; TearDown sets it back with
        // SetSiteCredentials(nullptr).
        SetSiteCredentials(c.keyring ? std::unique_ptr<CredentialStore>(std::make_unique<KeyringStandIn>())
                                     : std::make_unique<RunOnlyCredentialStore>());
        settingsChanged = true;
        // "No" is queued, so nothing is saved and only the prompt text is checked.
        headless::QueueRequesterAnswer(0);

        ShutDown();
        const auto shown = headless::TakeShownRequesters();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].body, c.body);
        EXPECT_EQ(shown[0].buttons, "Yes|No");
    }
}

// The main window is closed when the program saves at exit: the reason a
// save failed still reaches the user in a requester of its own.
TEST_F(ShutdownTest, ASaveThatFailsAtExitShowsWhyInAnErrorRequester) {
    // Two paths that cannot be saved: a file that fails to load at start-up, and a path whose
    // parent is a plain file.
    const fs::path unreadable = root / "Unreadable.xml";
    std::ofstream(unreadable) << "not a settings file";
    const fs::path inFile = root / "plain-file";
    std::ofstream(inFile) << "x";
    struct Case {
        const char* label;
        fs::path path;
        bool loaded;  // read (and refused) at start-up
        std::string why;
    };
    const std::vector<Case> cases = {
        {"unreadable at start-up", unreadable, true,
         unreadable.string() + " could not be read, so it is left as it is; save the settings to another file"},
        {"its folder is a file", inFile / "Vorlix.xml", false, (inFile / "Vorlix.xml").string() + ": Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        settingsPath = c.path.string();
        if (c.loaded) {
            // LoadSettings refuses the text, and the later save then leaves that file untouched,
            // as the file_size check after the loop confirms.
            ASSERT_FALSE(LoadSettings(settingsPath));
        }
        settingsChanged = true;
        settings.SavePrefsSilently = true;

        testing::internal::CaptureStderr();
        ShutDown();
        const std::string errors = testing::internal::GetCapturedStderr();
        const auto shown = headless::TakeShownRequesters();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, "Vorlix");
        EXPECT_EQ(shown[0].body, c.why);
        EXPECT_EQ(shown[0].buttons, "OK");
        // Besides the requester, the same reason goes to standard error under an "[error] Vorlix"
        // line.
        EXPECT_NE(errors.find("[error] Vorlix\n" + c.why + "\n"), std::string::npos) << errors;
    }
    EXPECT_EQ(fs::file_size(unreadable), std::string("not a settings file").size());

    // A quiet run waits for nobody: the reason goes to standard error alone.
    quiet = true;
    settingsChanged = true;
    testing::internal::CaptureStderr();
    ShutDown();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(headless::TakeShownRequesters().empty());
    EXPECT_EQ(errors, settingsPath + ": Not a directory\n");
}
