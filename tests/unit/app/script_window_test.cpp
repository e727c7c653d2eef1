// ACTIVATE and DEACTIVATE of the scripting port reach the main window
// through the session's window hooks, as the program installs them.
#include <gtest/gtest.h>

#include "app/SessionHooks.h"
#include "arexx/ScriptCommands.h"
#include "ftp/ConnectionEnd.h"
#include "platform/LogLine.h"
#include "ui/MainWindow.h"
#include "ui/toolkit/Backend.h"
#include "ui/toolkit/Window.h"

namespace vorlix {
namespace {

namespace tk = toolkit;

class ScriptWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        int argc = 0;
        ASSERT_TRUE(tk::InitToolkit(argc, nullptr));
        InstallSessionHooks();
        ASSERT_EQ(OpenMainWindow(false), 2);
    }
    void TearDown() override {
        CloseMainWindow();
        tk::ShutdownToolkit();
        SetLostConnectionHandler(nullptr);
        SetLogSink({});
    }
};

TEST_F(ScriptWindowTest, DeactivateIconifiesTheMainWindowAndActivateBringsItBack) {
    EXPECT_EQ(RunScriptCommand("ACTIVATE").rc, 0);  // open already: stays so
    EXPECT_TRUE(MainWindowOpen());

    EXPECT_EQ(RunScriptCommand("DEACTIVATE").rc, 0);
    EXPECT_TRUE(tk::WindowIconified(MainWindowId()));
    EXPECT_FALSE(MainWindowOpen());
    EXPECT_EQ(RunScriptCommand("DEACTIVATE").rc, 0);
    EXPECT_TRUE(tk::WindowIconified(MainWindowId()));

    EXPECT_EQ(RunScriptCommand("ACTIVATE").rc, 0);
    EXPECT_FALSE(tk::WindowIconified(MainWindowId()));
    EXPECT_TRUE(MainWindowOpen());
}

}  // namespace
}  // namespace vorlix
