// The transfer window over the headless toolkit: its rows, what the batch
// and the engine set in them, its input, and the wait after a failed batch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/BreakSignals.h"
#include "platform/Wait.h"
#include "ui/TransferWindow.h"
#include "ui/toolkit/Backend.h"
#include "ui/toolkit/Events.h"
#include "ui/toolkit/Window.h"
#include "ui/toolkit/headless/Headless.h"

namespace vorlix {
namespace {

namespace tk = toolkit;
namespace headless = toolkit::headless;

// What the session would install: a main window and what the hooks saw.
tk::WindowId mainWindow = tk::kNoWindow;
int mainWindowServed = 0;
bool abortDisabledWhileWaiting = false;
std::vector<std::string> helpShown;

bool ServeMainWindow(uint32_t /*signals*/) {
    ++mainWindowServed;
    tk::InputEvent event;
    while (tk::NextEvent(mainWindow, event)) {
    }
    abortDisabledWhileWaiting = tk::GadgetDisabled(TransferWindowId(), GID_TRANSFER_ABORT);
    return false;
}

tk::InputEvent Iconify() {
    tk::InputEvent event;
    event.cls = tk::EventClass::Iconify;
    return event;
}

class TransferWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallBreakHandlers();
        int argc = 0;
        ASSERT_TRUE(tk::InitToolkit(argc, nullptr));
        tk::WindowSpec main;
        main.title = "Vorlix";
        main.geometry = {100, 50, 1000, 800};
        main.iconifyGadget = true;
        main.layout.children.push_back(tk::Child(tk::Label("main")));
        mainWindow = tk::OpenWindow(main);
        ASSERT_NE(mainWindow, tk::kNoWindow);
        mainWindowServed = 0;
        abortDisabledWhileWaiting = false;
        helpShown.clear();
        SetTransferWindowHooks({[] { return mainWindow; }, ServeMainWindow,
                                [](const char* node) { helpShown.emplace_back(node); }});
        window_ = OpenTransferWindow();
        ASSERT_NE(window_, tk::kNoWindow);
    }
    void TearDown() override {
        CloseTransferWindow();
        SetTransferWindowHooks({});
        tk::ShutdownToolkit();
        TakeBreaks(BREAK_C | BREAK_TERM);
    }
    std::string Text(tk::GadgetId gadget) const { return tk::GadgetText(window_, gadget); }
    void Press(tk::GadgetId gadget) const { headless::ClickGadget(window_, gadget); }

    tk::WindowId window_ = tk::kNoWindow;
};

TEST_F(TransferWindowTest, OpensCentredOverTheMainWindowWithItsInitialTexts) {
    EXPECT_EQ(OpenTransferWindow(), window_);  // the open one, not a second
    EXPECT_EQ(tk::WindowTitle(window_), "Vorlix - 0 file(s) left (0 kB)");
    EXPECT_EQ(Text(GID_TRANSFER_REMOTE), " ");
    EXPECT_EQ(Text(GID_TRANSFER_LOCAL), " ");
    EXPECT_EQ(Text(GID_TRANSFER_TIMELEFT), "00:00:00");
    EXPECT_EQ(Text(GID_TRANSFER_CPS), " ");
    EXPECT_EQ(Text(GID_TRANSFER_GAUGE), "0 B");
    EXPECT_EQ(tk::GadgetValue(window_, GID_TRANSFER_GAUGE), 0);
    EXPECT_EQ(Text(GID_TRANSFER_ABORT), "Abort transfer");
    EXPECT_FALSE(tk::GadgetDisabled(window_, GID_TRANSFER_ABORT));

    tk::Geometry main, shown;
    ASSERT_TRUE(tk::WindowGeometry(mainWindow, main));
    ASSERT_TRUE(tk::WindowGeometry(window_, shown));
    EXPECT_EQ(shown.left + shown.width / 2, main.left + main.width / 2);
    EXPECT_EQ(shown.top + shown.height / 2, main.top + main.height / 2);
}

TEST_F(TransferWindowTest, FilesAndSecondsFillTheRows) {
    SetTransferTitle({3, 1800000});
    EXPECT_EQ(tk::WindowTitle(window_), "Vorlix - 3 file(s) left (1 MB)");

    // Names are shown as they are: no character in them marks a shortcut.
    SetTransferFile("pub/a_b&c.lha", "/home/u/a_b&c.lha", 2000000);
    EXPECT_EQ(Text(GID_TRANSFER_REMOTE), "pub/a_b&c.lha");
    EXPECT_EQ(Text(GID_TRANSFER_LOCAL), "/home/u/a_b&c.lha");
    EXPECT_EQ(Text(GID_TRANSFER_CPS), "0 B/s");
    EXPECT_EQ(Text(GID_TRANSFER_GAUGE), "0% (0 B of 1.9 MB)");

    // A resume at 1000000 that reached 1500000 after ten seconds.
    UpdateTransferStats(1500000, 1000000, 2000000, 10);
    EXPECT_EQ(Text(GID_TRANSFER_CPS), "48.8 kB/s");
    EXPECT_EQ(Text(GID_TRANSFER_TIMELEFT), "00:00:10");
    EXPECT_EQ(tk::GadgetValue(window_, GID_TRANSFER_GAUGE), 75);
    EXPECT_EQ(Text(GID_TRANSFER_GAUGE), "75% (1.4 MB of 1.9 MB)");

    // The next file starts at rate 0 with an empty gauge; the time left
    // keeps the previous file's last value until its first update.
    SetTransferFile("b", "/tmp/b", 6 * (int64_t{1} << 30));
    EXPECT_EQ(Text(GID_TRANSFER_CPS), "0 B/s");
    EXPECT_EQ(Text(GID_TRANSFER_TIMELEFT), "00:00:10");
    EXPECT_EQ(tk::GadgetValue(window_, GID_TRANSFER_GAUGE), 0);
    EXPECT_EQ(Text(GID_TRANSFER_GAUGE), "0% (0 B of 6.0 GB)");

    // An update within the first second.
    UpdateTransferStats(4096, 0, 6 * (int64_t{1} << 30), 0);
    EXPECT_EQ(Text(GID_TRANSFER_CPS), "0 B/s");
    EXPECT_EQ(Text(GID_TRANSFER_TIMELEFT), "00:00:00");
}

// A long local path loses its middle, never half a character, so the
// window keeps its width and the drawer and the name stay readable.
TEST_F(TransferWindowTest, ALongLocalPathIsCutInTheMiddle) {
    const std::string drawer = "/home/user/" + std::string(40, 'd') + "/\xc3\xa4\xc3\xb6\xc3\xbc" + std::string(30, 'e');
    SetTransferFile("a", drawer + "/file.lha", 10);
    const std::string shown = Text(GID_TRANSFER_LOCAL);
    EXPECT_EQ(shown, "/home/user/dddddddddddddddddd\u2026eeeeeeeeeeeeeeeeeeeee/file.lha");

    auto umlauts = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += "\xc3\xa4";
        return text;
    };
    SetTransferFile("a", "/" + umlauts(100), 10);
    EXPECT_EQ(Text(GID_TRANSFER_LOCAL), "/" + umlauts(28) + "\u2026" + umlauts(30));

    SetTransferFile("a", "/tmp/short", 10);
    EXPECT_EQ(Text(GID_TRANSFER_LOCAL), "/tmp/short");
}

TEST_F(TransferWindowTest, AnnouncedTotalRefreshesTheGaugeText) {
    SetTransferFile("a", "/tmp/a", -1);
    UpdateTransferStats(3000, 0, -1, 1);
    EXPECT_EQ(Text(GID_TRANSFER_GAUGE), "2.9 kB");
    SetTransferTotal(123456789012);
    EXPECT_EQ(Text(GID_TRANSFER_GAUGE), "0% (0 B of 115.0 GB)");
}

TEST_F(TransferWindowTest, NothingIsSetWhileTheWindowIsClosed) {
    CloseTransferWindow();
    EXPECT_FALSE(TransferWindowOpen());
    SetTransferFile("a", "/tmp/a", 10);
    SetTransferTotal(10);
    UpdateTransferStats(5, 0, 10, 1);
    SetTransferTitle({1, 10});
    EXPECT_FALSE(PollTransferWindow());
    EXPECT_EQ(headless::OpenWindows(), std::vector<tk::WindowId>{mainWindow});

    // A new window starts from zero again.
    window_ = OpenTransferWindow();
    EXPECT_EQ(Text(GID_TRANSFER_GAUGE), "0 B");
}

TEST_F(TransferWindowTest, CloseGadgetAndAbortButtonAskToAbort) {
    EXPECT_FALSE(PollTransferWindow());
    headless::PressCloseGadget(window_);
    EXPECT_TRUE(PollTransferWindow());
    EXPECT_TRUE(TransferWindowOpen());  // the batch closes it
    Press(GID_TRANSFER_ABORT);
    EXPECT_TRUE(PollTransferWindow());
    headless::ClickGadget(window_, GID_TRANSFER_CPS);  // a release that is no button's
    EXPECT_FALSE(PollTransferWindow());
}

TEST_F(TransferWindowTest, IconifyGadgetHidesAndBringsBackTheMainWindow) {
    headless::InjectEvent(window_, Iconify());
    EXPECT_FALSE(PollTransferWindow());
    EXPECT_TRUE(tk::WindowIconified(mainWindow));
    EXPECT_FALSE(tk::WindowIconified(window_));

    headless::InjectEvent(window_, Iconify());
    EXPECT_FALSE(PollTransferWindow());
    EXPECT_FALSE(tk::WindowIconified(mainWindow));
}

TEST_F(TransferWindowTest, HelpKeyShowsTheTransferWindowNode) {
    EXPECT_TRUE(headless::InjectRawInput(window_, {.key = tk::RawKey::Help}));
    EXPECT_EQ(helpShown, std::vector<std::string>{"TRANSFERWINDOW"});
    EXPECT_FALSE(headless::InjectRawInput(window_, {.key = tk::RawKey::PageDown}));

    SetTransferWindowHooks({});  // no help system: the key does nothing
    EXPECT_TRUE(headless::InjectRawInput(window_, {.key = tk::RawKey::Help}));
    EXPECT_EQ(helpShown.size(), 1u);
}

TEST_F(TransferWindowTest, EngineInputServesBothWindows) {
    EXPECT_FALSE(ServeTransferInput(SIG_TIMER));
    EXPECT_EQ(mainWindowServed, 0);
    headless::PressCloseGadget(mainWindow);
    EXPECT_FALSE(ServeTransferInput(SIG_WINDOW));
    EXPECT_EQ(mainWindowServed, 1);
    Press(GID_TRANSFER_ABORT);
    EXPECT_TRUE(ServeTransferInput(SIG_WINDOW));
}

TEST_F(TransferWindowTest, FailedBatchWaitsUntilTheUserClosesTheWindow) {
    headless::PressCloseGadget(mainWindow);  // served during the wait
    headless::PressCloseGadget(window_);
    WaitAfterFailedBatch(false);
    EXPECT_FALSE(TransferWindowOpen());
    EXPECT_EQ(mainWindowServed, 1);
    EXPECT_TRUE(abortDisabledWhileWaiting);
}

TEST_F(TransferWindowTest, FailedBatchInQuietModeClosesAtOnce) {
    WaitAfterFailedBatch(true);
    EXPECT_FALSE(TransferWindowOpen());
    EXPECT_EQ(mainWindowServed, 0);
}

// Break C and the termination (SIGTERM) each end the wait, and stay
// pending for the main loop, which ends on them.
TEST_F(TransferWindowTest, BreakEndsTheWaitAndStaysPendingForTheMainLoop) {
    for (const uint32_t raised : {uint32_t{BREAK_C}, uint32_t{BREAK_TERM}}) {
        SCOPED_TRACE(raised);
        if (!TransferWindowOpen()) {
            ASSERT_NE(OpenTransferWindow(), tk::kNoWindow);
        }
        RaiseBreaks(raised);
        WaitAfterFailedBatch(false);
        EXPECT_FALSE(TransferWindowOpen());
        EXPECT_EQ(PeekBreaks(BREAK_C | BREAK_TERM), BREAK_C | (raised & BREAK_TERM));
        TakeBreaks(BREAK_C | BREAK_TERM);
    }
}

}  // namespace
}  // namespace vorlix
