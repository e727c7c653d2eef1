/*
 * Checks what ShutDown does at exit, using the headless toolkit. Each test starts from default
 * settings, a settings path inside a fresh temporary folder and settingsChanged cleared. It then
 * reads back which requesters were shown and which files exist. Answers are queued before
 * ShutDown, so the requester can take them without waiting. TakeShownRequesters hands over the
 * record and empties it, so SetUp calls it once to drop anything left from an earlier test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/Shutdown.h"
#include "core/TempFiles.h"
#include "settings/Settings.h"
#include "ui/toolkit/Backend.h"
#include "ui/toolkit/headless/Headless.h"

using namespace vorlix;
namespace fs = std::filesystem;
namespace headless = vorlix::toolkit::headless;

namespace {

class ShutdownTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place, so the template must be a writable array, not a
        // string literal.
        char tmpl[] = "/tmp/vorlix-shutdown-XXXXXX";
        root = mkdtemp(tmpl);
        // Set before InitToolkit, so the toolkit starts with it already in place.
        setenv("VORLIX_UI", "headless", 1);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        int argc = 1;
        // Static, so the argument array handed to InitToolkit outlives SetUp.
        static char name[] = "core_tests";
        static char* argv[] = {name, nullptr};
        ASSERT_TRUE(toolkit::InitToolkit(argc, argv));
        headless::ClearQueuedAnswers();
        headless::TakeShownRequesters();
        SetDefaultSettings(false);
        settingsPath = (root / "Vorlix.xml").string();
        settingsChanged = false;
    }
    void TearDown() override {
        toolkit::ShutdownToolkit();
        // Removes the folder and any settings file or viewed file a test left in it.
        fs::remove_all(root);
    }
    fs::path root;
};

}  // namespace

// With settingsChanged false, ShutDown must neither ask nor create the settings file.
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Removed first, so the check below shows only what this round wrote.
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

// SavePrefsSilently skips the question but still writes the changed settings.
TEST_F(ShutdownTest, SilentSaveAsksNothing) {
    settings.SavePrefsSilently = true;
    settingsChanged = true;
    ShutDown();
    EXPECT_TRUE(headless::TakeShownRequesters().empty());
    EXPECT_TRUE(fs::exists(settingsPath));
}

TEST_F(ShutdownTest, ViewedFilesAreDeletedOnlyWhenAsked) {
    for (const bool deleteFiles : {true, false}) {
        SCOPED_TRACE(deleteFiles);
        const std::string viewed = (root / "viewed.txt").string();
        std::ofstream(viewed) << "x";
        RememberTempFile(viewed);
        settings.DeleteFiles = deleteFiles;
        ShutDown();
        EXPECT_EQ(fs::exists(viewed), !deleteFiles);
        // The list is emptied whether or not the files themselves were deleted.
        EXPECT_TRUE(tempFileList.empty());
    }
}
