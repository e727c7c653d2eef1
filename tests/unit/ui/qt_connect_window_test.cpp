// The connect window on the Qt backend: centred over the main window, its
// texts as the user sees and hears them, "Abort" and the close gadget
// cancelling, and a screenshot in the build directory.
#include <QDir>
#include <cstdlib>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include "QtTestSupport.h"
#include "ui/ConnectWindow.h"
#include "platform/Wait.h"
#include "ui/toolkit/Window.h"

namespace vorlix::toolkit::qt {
namespace {

WindowId mainWindow = kNoWindow;

class QtConnectWindowTest : public QtToolkitTest {
protected:
    void SetUp() override {
        QtToolkitTest::SetUp();
        mainWindow = OpenStandInMainWindow();
        ASSERT_NE(mainWindow, kNoWindow);
        ASSERT_TRUE(OpenConnectWindow("ftp.example.org & friends", mainWindow));
        Wait(0, {}, 0);
    }
    void TearDown() override {
        CloseConnectWindow();
        CloseWindow(mainWindow);
    }
    static QtWindow* Window() { return Qt().FindWindow(ConnectWindowId()); }
    static QtGadget* Gadget(GadgetId id) { return Window()->FindGadget(id); }
};

TEST_F(QtConnectWindowTest, ShowsTheSiteAndStatusOverTheMainWindow) {
    QtWindow* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vorlix Connect window"));
    const QRect main = Qt().FindWindow(mainWindow)->frameGeometry();
    // Centred to the pixel in each direction (odd sizes round).
    EXPECT_LE(std::abs(window->frameGeometry().center().x() - main.center().x()), 2);
    EXPECT_LE(std::abs(window->frameGeometry().center().y() - main.center().y()), 2);

    SetConnectStatus("Connecting...");
    Wait(0, {}, 0);
    QLabel* site = Gadget(GID_CONNECT_SITE)->label;
    QLabel* status = Gadget(GID_CONNECT_STATUS)->label;
    ASSERT_NE(site, nullptr);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(site->text(), QStringLiteral("ftp.example.org & friends"));
    EXPECT_EQ(site->textFormat(), Qt::PlainText);
    EXPECT_EQ(status->text(), QStringLiteral("Connecting..."));
    // The displays are named by the labels beside them.
    EXPECT_EQ(site->accessibleName(), QStringLiteral("Site:"));
    // The status line has room for 30 digits of its font.
    EXPECT_GE(status->width(), 30 * status->fontMetrics().horizontalAdvance(QLatin1Char('0')));

    QPushButton* abort = qobject_cast<QPushButton*>(Gadget(GID_CONNECT_ABORT)->button);
    ASSERT_NE(abort, nullptr);
    EXPECT_EQ(abort->text(), QStringLiteral("Abort"));
    EXPECT_EQ(abort->accessibleName(), QStringLiteral("Abort"));
    EXPECT_TRUE(abort->isEnabled());

    SaveScreenshot(window, QStringLiteral("connect_window.png"));

    DisableConnectAbort();
    EXPECT_FALSE(abort->isEnabled());
}

TEST_F(QtConnectWindowTest, AbortButtonAndCloseGadgetCancel) {
    QtWindow* window = Window();
    Later(30, [] { Gadget(GID_CONNECT_ABORT)->button->click(); });
    EXPECT_EQ(Wait(SIG_WINDOW, {}, 10000).signals, SIG_WINDOW);
    EXPECT_TRUE(ConnectWindowInput());

    Later(30, [window] { window->close(); });
    EXPECT_EQ(Wait(SIG_WINDOW, {}, 10000).signals, SIG_WINDOW);
    EXPECT_TRUE(ConnectWindowInput());
    EXPECT_TRUE(ConnectWindowOpen());  // the session closes it
}

}  // namespace
}  // namespace vorlix::toolkit::qt
