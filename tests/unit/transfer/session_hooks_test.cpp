// The transfers as the program wires them: the questions come from the
// real requesters, the engine reports into the transfer window, and viewed
// files are deleted at exit when DeleteFiles is on.
#include <gtest/gtest.h>

#include <filesystem>

#include "ScopedEnvironment.h"
#include "TempDirectory.h"
#include "app/SessionHooks.h"
#include "app/Shutdown.h"
#include "ftp/ControlConnection.h"
#include "ftp/TransferHooks.h"
#include "settings/Settings.h"
#include "transfer/Downloads.h"
#include "transfer/Viewing.h"
#include "ui/TransferWindow.h"
#include "ui/toolkit/Backend.h"
#include "ui/toolkit/headless/Headless.h"

namespace vorlix {
namespace {

namespace headless = toolkit::headless;

// Each test runs against the headless toolkit with default settings and the session hooks
// installed. The engine's questions and reports therefore reach the program's requesters and the
// transfer window, which the tests inspect.
class SessionTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        int argc = 0;
        ASSERT_TRUE(toolkit::InitToolkit(argc, nullptr));
        // Answers queued and requesters shown by an earlier test are thrown away, so that the
        // counts checked below start at zero.
        headless::ClearQueuedAnswers();
        headless::TakeShownRequesters();
        SetDefaultSettings(false);
        settingsChanged = false;
        // The tests' remote names use "T:", and through this variable it resolves to the temporary
        // directory.
        environment_.Set("VORLIX_ASSIGN_T", temp_.path());
        InstallSessionHooks();
    }
    void TearDown() override {
        // The window is closed while the toolkit is still up.
        CloseTransferWindow();
        toolkit::ShutdownToolkit();
    }
    test::TempDir temp_;
    test::ScopedEnvironment environment_;
};

TEST_F(SessionTransferTest, ViewedFilesAreDeletedAtExitOnlyWithDeleteFiles) {
    // The view command is the shell's true, so viewing runs a command that returns at once, and
    // the test only watches what happens to the files at exit.
    settings.ViewCommand = "true %F";
    const std::string kept = temp_.Write("kept.txt", "k");
    const std::string deleted = temp_.Write("deleted.txt", "d");
    ViewFile("T:kept.txt", {});
    settings.DeleteFiles = false;
    // DeleteFiles is off at this exit, so kept.txt has to survive.
    ShutDown();
    EXPECT_TRUE(std::filesystem::exists(kept));

    ViewFile("T:deleted.txt", {});
    settings.DeleteFiles = true;
    ShutDown();
    EXPECT_FALSE(std::filesystem::exists(deleted));
    // Only deleted.txt was viewed after the first exit, so this second exit with DeleteFiles on
    // removes it alone.
    EXPECT_TRUE(std::filesystem::exists(kept)) << "a file is deleted only in the run that viewed it";
}

TEST_F(SessionTransferTest, TheExistsQuestionIsTheProgramsRequester) {
    temp_.Write("f", "old");
    // The expectation's message on the DownloadEntries result takes answer 0 as the cancel.
    headless::QueueRequesterAnswer(0);
    auto list = std::make_unique<DirList>();
    DirEntry entry;
    entry.name = "f";
    entry.mode = MODE_FILE;
    entry.size = 10;
    list->Append(std::move(entry)).tagged = true;
    // The connection is never connected. The exists question comes up because the 3-byte local "f"
    // already exists, and after the cancel nothing is fetched.
    ControlConnection notConnected;
    TransferContext context;
    context.localDir = temp_.path();
    context.connection = &notConnected;
    EXPECT_EQ(DownloadEntries(*list, nullptr, 0, context), BATCH_DONE) << "cancelled: nothing to fetch";
    const auto shown = headless::TakeShownRequesters();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Vorlix Request");
    EXPECT_EQ(shown[0].buttons, "Overwrite|Overwrite all|Resume transfer|Skip|Skip all|Cancel transfer");
    // Counting the buttons from 0, position 2 is "Resume transfer". The local file holds 3 bytes
    // against the listed 10.
    EXPECT_EQ(shown[0].defaultPosition, 2u) << "Return resumes the shorter local file";
}

TEST_F(SessionTransferTest, TheEngineReportsIntoTheTransferWindow) {
    const TransferHooks& hooks = GetTransferHooks();
    ASSERT_NE(hooks.windowOpen, nullptr);
    // windowOpen reports false until OpenTransferWindow has run.
    EXPECT_FALSE(hooks.windowOpen());
    ASSERT_NE(OpenTransferWindow(), toolkit::kNoWindow);
    EXPECT_TRUE(hooks.windowOpen());
    ASSERT_NE(hooks.updateStats, nullptr);
    // The expected texts fit 1500000 − 1000000 = 500000 bytes moved in 10 seconds. That rate is
    // 50000 B/s, shown as 48.8 with 1024-byte kilobytes, and the 2000000 − 1500000 = 500000 bytes
    // left take 10 more seconds at that rate.
    hooks.updateStats(1500000, 1000000, 2000000, 10);
    EXPECT_EQ(toolkit::GadgetText(TransferWindowId(), GID_TRANSFER_CPS), "48.8 kB/s");
    EXPECT_EQ(toolkit::GadgetText(TransferWindowId(), GID_TRANSFER_TIMELEFT), "00:00:10");
}

}  // namespace
}  // namespace vorlix
