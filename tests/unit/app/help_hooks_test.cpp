// The Help key of the windows of the lower layers (connect window, transfer
// window) reaches the help window through the hooks the program installs,
// at the page of each window.
#include <gtest/gtest.h>

#include <string>

#include "app/SessionHooks.h"
#include "core/SessionWindowHooks.h"
#include "ftp/ConnectionEnd.h"
#include "platform/LogLine.h"
#include "ui/ConnectWindow.h"
#include "ui/HelpContext.h"
#include "ui/TransferWindow.h"
#include "ui/toolkit/Backend.h"
#include "ui/toolkit/headless/Headless.h"

namespace vorlix {
namespace {

namespace tk = toolkit;
namespace headless = toolkit::headless;

class HelpHooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        int argc = 0;
        ASSERT_TRUE(tk::InitToolkit(argc, nullptr));
        InstallSessionHooks();
    }
    void TearDown() override {
        CloseConnectWindow();
        CloseTransferWindow();
        tk::ShutdownToolkit();
        SetLostConnectionHandler(nullptr);
        SetLogSink({});
    }
};

TEST_F(HelpHooksTest, HelpKeyOpensTheWindowsOwnPage) {
    ASSERT_TRUE(SessionOpenConnectWindow("ftp.example.org"));
    ASSERT_TRUE(ConnectWindowOpen());
    EXPECT_TRUE(headless::InjectRawInput(ConnectWindowId(), {.key = tk::RawKey::Help}));
    EXPECT_FALSE(ConnectWindowInput());  // help does not cancel the connect
    EXPECT_EQ(headless::ShownHelpPage(), HelpPageUrl(37).value());
    EXPECT_TRUE(headless::ShownHelpPage().ends_with(".html#CONNECTWINDOW"));
    CloseConnectWindow();

    ASSERT_NE(OpenTransferWindow(), tk::kNoWindow);
    EXPECT_TRUE(headless::InjectRawInput(TransferWindowId(), {.key = tk::RawKey::Help}));
    EXPECT_FALSE(PollTransferWindow());
    EXPECT_EQ(headless::ShownHelpPage(), HelpPageUrl(36).value());
    EXPECT_TRUE(headless::ShownHelpPage().ends_with(".html#TRANSFERWINDOW"));
}

}  // namespace
}  // namespace vorlix
