// The requester functions over the headless toolkit: button numbers, text
// limits, the password prompt, and when error requesters stay silent.
#include <gtest/gtest.h>

#include "core/QuietMode.h"
#include "settings/Settings.h"
#include "ui/MainWindow.h"
#include "ui/Requesters.h"
#include "ui/toolkit/Backend.h"
#include "ui/toolkit/Window.h"
#include "ui/toolkit/headless/Headless.h"

namespace vorlix {
namespace {

namespace headless = toolkit::headless;

class RequestersTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::ClearQueuedAnswers();
        int argc = 0;
        ASSERT_TRUE(toolkit::InitToolkit(argc, nullptr));
        SetDefaultSettings(false);
        quiet = false;
        ::testing::internal::CaptureStderr();  // the headless requesters print there
    }
    void TearDown() override {
        ::testing::internal::GetCapturedStderr();
        CloseMainWindow();
        toolkit::ShutdownToolkit();
        headless::ClearQueuedAnswers();
        quiet = false;
    }
};

TEST_F(RequestersTest, ChoiceButtonsAreNumberedOneToZero) {
    headless::QueueRequesterAnswer(1);
    headless::QueueRequesterAnswer(2);
    EXPECT_EQ(ChoiceRequest("Vorlix Request", "Really?", "Delete|Skip|Cancel"), 1);
    EXPECT_EQ(ChoiceRequest("Vorlix Request", "Really?", "Delete|Skip|Cancel"), 2);
    // Nobody answers a headless requester: the last button, 0.
    EXPECT_EQ(ChoiceRequest("Vorlix Request", "Really?", "Delete|Skip|Cancel"), 0);
    const auto shown = headless::TakeShownRequesters();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].title, "Vorlix Request");
    EXPECT_EQ(shown[0].buttons, "Delete|Skip|Cancel");
}

TEST_F(RequestersTest, StringRequestAcceptsSizeMinusOneCharacters) {
    std::string buffer = "start";
    headless::QueueRequesterAnswer(1, std::string(60, 'x'));
    EXPECT_TRUE(StringRequest(buffer, 50, "Vorlix Request", "Enter FTP-Command:", false));
    EXPECT_EQ(buffer, std::string(49, 'x'));
    const auto shown = headless::TakeShownRequesters();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].maxChars, 49);
    EXPECT_EQ(shown[0].initial, "start");
    EXPECT_EQ(shown[0].buttons, "OK|Cancel");
    EXPECT_FALSE(shown[0].hiddenTyping);
}

TEST_F(RequestersTest, StringRequestCancelLeavesTheBuffer) {
    std::string buffer = "kept";
    headless::QueueRequesterAnswer(0, std::string("typed"));
    EXPECT_FALSE(StringRequest(buffer, 50, "T", "Text", false));
    EXPECT_EQ(buffer, "kept");
    EXPECT_FALSE(StringRequest(buffer, 50, "T", "Text", false));  // unanswered: Cancel
    EXPECT_EQ(buffer, "kept");
    EXPECT_FALSE(StringRequest(buffer, 0, "T", "Text", false));  // no room at all
}

TEST_F(RequestersTest, StringRequestCutsALongStartingText) {
    std::string buffer(30, 'a');
    headless::QueueRequesterAnswer(1);
    EXPECT_TRUE(StringRequest(buffer, 11, "T", "Text", false));
    EXPECT_EQ(buffer, std::string(10, 'a'));
}

TEST_F(RequestersTest, PasswordRequestIsHiddenAndHoldsTwentyThreeCharacters) {
    headless::QueueRequesterAnswer(1, std::string(40, 's'));
    const auto password = PasswordRequest("anonymous");
    ASSERT_TRUE(password);
    EXPECT_EQ(*password, std::string(23, 's'));
    const auto shown = headless::TakeShownRequesters();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Vorlix Password request");
    EXPECT_EQ(shown[0].body, "Enter password for user:\nanonymous");
    EXPECT_TRUE(shown[0].hiddenTyping);
    EXPECT_EQ(shown[0].initial, "");
    EXPECT_FALSE(PasswordRequest("anonymous"));  // Cancel
}

TEST_F(RequestersTest, PasswordPromptIsCutAndNeverAFormat) {
    headless::QueueRequesterAnswer(0);
    PasswordRequest(std::string(300, 'u') + "%s%n");
    const auto shown = headless::TakeShownRequesters();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].body.size(), 255u);
    EXPECT_EQ(shown[0].body, ("Enter password for user:\n" + std::string(300, 'u')).substr(0, 255));
    headless::QueueRequesterAnswer(0);
    PasswordRequest("%s%n%x");
    EXPECT_EQ(headless::TakeShownRequesters()[0].body, "Enter password for user:\n%s%n%x");
}

TEST_F(RequestersTest, ErrorRequestNeedsAnOpenWindowAndQuietOff) {
    ErrorRequest("Delete failed!");
    EXPECT_TRUE(headless::TakeShownRequesters().empty());  // no main window

    ASSERT_EQ(OpenMainWindow(false), 2);
    ErrorRequest("Error opening %s.", "50%s.txt");
    auto shown = headless::TakeShownRequesters();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].body, "Error opening 50%s.txt.");  // the argument is data
    EXPECT_EQ(shown[0].buttons, "OK");
    EXPECT_EQ(shown[0].title, "");

    quiet = true;
    ErrorRequest("Delete failed!");
    ErrorRequestText("Delete failed!");
    EXPECT_TRUE(headless::TakeShownRequesters().empty());
    quiet = false;

    ASSERT_TRUE(toolkit::IconifyWindow(MainWindowId()));
    EXPECT_FALSE(MainWindowOpen());
    ErrorRequest("Delete failed!");
    EXPECT_TRUE(headless::TakeShownRequesters().empty());
}

TEST_F(RequestersTest, FileRequestResolvesAssigns) {
    setenv("VORLIX_ASSIGN_WORK", "/tmp/vorlix-work", 1);
    headless::QueueFileRequestAnswer("/tmp", {"one", "two"});
    FileRequestOptions options;
    options.initialDrawer = "Work:sub";
    options.multiSelect = true;
    const auto result = FileRequest(options);
    unsetenv("VORLIX_ASSIGN_WORK");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->drawer, "/tmp");
    EXPECT_EQ(result->files, (std::vector<std::string>{"one", "two"}));
    const auto shown = headless::TakeShownRequesters();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].body, "/tmp/vorlix-work/sub");  // the drawer it started in
    EXPECT_FALSE(FileRequest(options));
}

}  // namespace
}  // namespace vorlix
