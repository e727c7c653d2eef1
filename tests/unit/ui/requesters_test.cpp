// The requester functions over the headless toolkit: button numbers, text
// limits, the password and certificate prompts, and when error requesters
// stay silent.
#include <gtest/gtest.h>

#include <optional>

#include "core/QuietMode.h"
#include "ftp/TlsPeer.h"
#include "settings/Settings.h"
#include "ui/MainWindow.h"
#include "ui/Requesters.h"
#include "ui/TrustRequester.h"
#include "ui/toolkit/Backend.h"
#include "ui/toolkit/Window.h"
#include "ui/toolkit/headless/Headless.h"

namespace vorlix {
namespace {

namespace headless = toolkit::headless;

// Each test starts with no queued answers, default settings, quiet off and stderr captured; every
// main window a test opens is closed before the toolkit shuts down.
class RequestersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared before InitToolkit as well as in TearDown, so answers left over from an earlier
        // test are not consumed here.
        headless::ClearQueuedAnswers();
        // InitToolkit gets an argument count of 0 and no argument vector.
        int argc = 0;
        ASSERT_TRUE(toolkit::InitToolkit(argc, nullptr));
        SetDefaultSettings(false);
        quiet = false;
        ::testing::internal::CaptureStderr();  // the headless requesters print there
    }
    // The captured stderr is read and thrown away; reading it ends the capture SetUp began.
    void TearDown() override {
        ::testing::internal::GetCapturedStderr();
        CloseMainWindow();
        toolkit::ShutdownToolkit();
        headless::ClearQueuedAnswers();
        quiet = false;
    }
};

TEST_F(RequestersTest, ChoiceButtonsAreNumberedOneToZero) {
    // Queued answers are taken first in, first out, one for each requester.
    headless::QueueRequesterAnswer(1);
    headless::QueueRequesterAnswer(2);
    EXPECT_EQ(ChoiceRequest("Vorlix Request", "Really?", "Delete|Skip|Cancel"), 1);
    EXPECT_EQ(ChoiceRequest("Vorlix Request", "Really?", "Delete|Skip|Cancel"), 2);
    // Nobody answers a headless requester: the last button, 0.
    EXPECT_EQ(ChoiceRequest("Vorlix Request", "Really?", "Delete|Skip|Cancel"), 0);
    // All three requesters are recorded, answered or not, with their title and button string.
    const auto shown = headless::TakeShownRequesters();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].title, "Vorlix Request");
    EXPECT_EQ(shown[0].buttons, "Delete|Skip|Cancel");
}

// A buffer size of 50 leaves room for 49 characters: the requester is limited to 49, and of the 60
// typed characters only 49 reach the buffer.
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

// Answer 0 is Cancel: the queued text is dropped and the buffer keeps its old text.
TEST_F(RequestersTest, StringRequestCancelLeavesTheBuffer) {
    std::string buffer = "kept";
    headless::QueueRequesterAnswer(0, std::string("typed"));
    EXPECT_FALSE(StringRequest(buffer, 50, "T", "Text", false));
    EXPECT_EQ(buffer, "kept");
    EXPECT_FALSE(StringRequest(buffer, 50, "T", "Text", false));  // unanswered: Cancel
    EXPECT_EQ(buffer, "kept");
    EXPECT_FALSE(StringRequest(buffer, 0, "T", "Text", false));  // no room at all
}

// The starting text is cut to the buffer size less one, 11 - 1 = 10 characters, and OK with no
// typed text stores that cut text.
TEST_F(RequestersTest, StringRequestCutsALongStartingText) {
    std::string buffer(30, 'a');
    headless::QueueRequesterAnswer(1);
    EXPECT_TRUE(StringRequest(buffer, 11, "T", "Text", false));
    EXPECT_EQ(buffer, std::string(10, 'a'));
}

// Of 40 typed characters 23 come back; the prompt starts empty with hidden typing, and the second
// call, with no answer queued, returns no password.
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

// The body is cut at 255 characters: the 25-character prefix with its line break leaves room for
// 230 of the 300 u's, so the trailing %s%n never appears; the second prompt shows %s%n%x as given,
// not formatted.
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

// Each button is its answer; one nobody answers (the headless toolkit
// without a queued answer) is Cancel, which Return presses too.
TEST_F(RequestersTest, TrustRequesterShowsTheCertificateAndMapsItsButtons) {
    // No verifyError is set: the reason in the text comes from the third argument of
    // AskTrustRequester.
    TlsPeer peer;
    peer.subject = "CN = ftp.example.org";
    peer.issuer = "CN = Example CA";
    peer.notBefore = "2026-01-01 00:00:00 UTC";
    peer.notAfter = "2027-01-01 00:00:00 UTC";
    peer.fingerprint = "AB:CD:%s:EF";  // data, never a format
    // Buttons are numbered as in ChoiceRequest, 1 and 2 from the left and 0 for the last; an empty
    // optional queues nothing.
    const struct {
        std::optional<int> button;
        TrustAnswer answer;
    } cases[] = {{1, TrustAnswer::Always}, {2, TrustAnswer::Once}, {0, TrustAnswer::Cancel}, {{}, TrustAnswer::Cancel}};
    for (const auto& c : cases) {
        if (c.button) headless::QueueRequesterAnswer(*c.button);
        // value_or(-1) labels the unanswered case in a failure message.
        EXPECT_EQ(AskTrustRequester(peer, "ftp.example.org", "self-signed certificate"), c.answer)
            << c.button.value_or(-1);
        const auto shown = headless::TakeShownRequesters();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, "Vorlix Certificate");
        EXPECT_EQ(shown[0].body,
                  "The certificate of ftp.example.org cannot be trusted without you: self-signed certificate\n\n"
                  "Subject: CN = ftp.example.org\nIssuer: CN = Example CA\n"
                  "Valid from: 2026-01-01 00:00:00 UTC\nValid until: 2027-01-01 00:00:00 UTC\n"
                  "SHA-256 fingerprint:\nAB:CD:%s:EF\n\nConnect to this server anyway?");
        EXPECT_EQ(shown[0].buttons, "Trust always|Once|Cancel");
        // defaultPosition counts the three buttons from 0, so 2 is Cancel.
        EXPECT_EQ(shown[0].defaultPosition, 2u) << "Return must not trust";
    }
}

// ErrorRequest shows nothing without an open main window, with quiet on, or with the main window
// iconified; otherwise it shows a requester with one OK button and no title.
TEST_F(RequestersTest, ErrorRequestNeedsAnOpenWindowAndQuietOff) {
    ErrorRequest("Delete failed!");
    EXPECT_TRUE(headless::TakeShownRequesters().empty());  // no main window

    ASSERT_EQ(OpenMainWindow(false), 2);
    // The format is printf-style: its %s takes the argument, while the %s inside the argument
    // stays as written.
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
    // An iconified main window counts as not open, so the requester stays silent just as when no
    // window exists.
    EXPECT_FALSE(MainWindowOpen());
    ErrorRequest("Delete failed!");
    EXPECT_TRUE(headless::TakeShownRequesters().empty());
}

// VORLIX_ASSIGN_WORK makes Work: stand for /tmp/vorlix-work, so the drawer Work:sub opens as
// /tmp/vorlix-work/sub; the answer's drawer and files come back unchanged, and with no answer
// queued the second call returns nothing.
TEST_F(RequestersTest, FileRequestResolvesAssigns) {
    setenv("VORLIX_ASSIGN_WORK", "/tmp/vorlix-work", 1);
    headless::QueueFileRequestAnswer("/tmp", {"one", "two"});
    FileRequestOptions options;
    options.initialDrawer = "Work:sub";
    options.multiSelect = true;
    const auto result = FileRequest(options);
    // Removed right after the call, before the ASSERT below can end the test, so the assign does
    // not reach later tests.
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
