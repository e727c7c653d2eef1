// The transfer window on the Qt backend: a real window over the main
// window, its rows as the user sees and hears them, and a screenshot in the
// build directory.
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "QtTestSupport.h"
#include "platform/Wait.h"
#include "ui/TransferWindow.h"
#include "ui/toolkit/Window.h"

namespace vorlix::toolkit::qt {
namespace {

// Kept at namespace scope so the capture-less lambda given as the first transfer window hook can
// return it; each SetUp sets it and each TearDown closes it.
WindowId mainWindow = kNoWindow;

class QtTransferWindowTest : public QtToolkitTest {
protected:
    // The main window opens first and the hooks are set before OpenTransferWindow, so the first
    // hook already has a window to return when the transfer window opens over it.
    void SetUp() override {
        QtToolkitTest::SetUp();
        mainWindow = OpenStandInMainWindow();
        ASSERT_NE(mainWindow, kNoWindow);
        SetTransferWindowHooks({[] { return mainWindow; }, nullptr, nullptr});
        ASSERT_NE(OpenTransferWindow(), kNoWindow);
        Wait(0, {}, 0);
    }
    // Undoes SetUp in reverse: the transfer window closes while its hooks still return the main
    // window, then the hooks are emptied and the main window closed.
    void TearDown() override {
        CloseTransferWindow();
        SetTransferWindowHooks({});
        CloseWindow(mainWindow);
    }
    // Looked up by id on every call rather than kept, so lambdas run later through Later reach the
    // window as it is then.
    static QtWindow* Window() { return Qt().FindWindow(TransferWindowId()); }
    static QtGadget* Gadget(GadgetId id) { return Window()->FindGadget(id); }

    static void SaveScreenshot(const QString& name) { QtToolkitTest::SaveScreenshot(Window(), name); }
};

TEST_F(QtTransferWindowTest, ShowsAFileInProgressOverTheMainWindow) {
    QtWindow* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    const QRect main = Qt().FindWindow(mainWindow)->frameGeometry();
    // A Manhattan distance of up to 2 pixels between the two centres still counts as over the main
    // window, which leaves room for rounding.
    EXPECT_LE((window->frameGeometry().center() - main.center()).manhattanLength(), 2);

    // The expected texts below fit these numbers: 1800000 bytes is about 1.7 MB in units of
    // 1048576, shown as 1 MB; (1500000 - 1000000) bytes in 10 s is 50000 B/s, 48.8 kB/s in units
    // of 1024; the 500000 bytes still to go take 10 s at that rate; 1500000 of 2000000 is 75%, 1.4
    // MB of 1.9 MB.
    SetTransferTitle({3, 1800000});
    SetTransferFile("pub/demo/a_b&c.lha", "/home/user/Downloads/a_b&c.lha", 2000000);
    UpdateTransferStats(1500000, 1000000, 2000000, 10);
    Wait(0, {}, 0);

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vorlix - 3 file(s) left (1 MB)"));
    // The names appear as they are, with no shortcut letter taken from them.
    EXPECT_EQ(Gadget(GID_TRANSFER_REMOTE)->label->text(), QStringLiteral("pub/demo/a_b&c.lha"));
    EXPECT_EQ(Gadget(GID_TRANSFER_REMOTE)->label->textFormat(), Qt::PlainText);
    EXPECT_EQ(Gadget(GID_TRANSFER_LOCAL)->label->text(), QStringLiteral("/home/user/Downloads/a_b&c.lha"));
    EXPECT_EQ(Gadget(GID_TRANSFER_CPS)->label->text(), QStringLiteral("48.8 kB/s"));
    EXPECT_EQ(Gadget(GID_TRANSFER_TIMELEFT)->label->text(), QStringLiteral("00:00:10"));
    QProgressBar* gauge = Gadget(GID_TRANSFER_GAUGE)->gauge;
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->text(), QStringLiteral("75% (1.4 MB of 1.9 MB)"));
    EXPECT_EQ(gauge->accessibleName(), QStringLiteral("Data transferred"));
    // The value is measured against the bar's own range, so 0.75 holds whatever minimum and
    // maximum the gauge was given.
    EXPECT_DOUBLE_EQ(static_cast<double>(gauge->value() - gauge->minimum()) / (gauge->maximum() - gauge->minimum()),
                     0.75);

    // The fields are wide enough for their texts: 35 digits for a name.
    const int digit = Gadget(GID_TRANSFER_REMOTE)->label->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // Widths are counted in advances of the digit 0 in the label's own font, so the check holds at
    // any font size.
    EXPECT_GE(Gadget(GID_TRANSFER_REMOTE)->label->width(), 35 * digit);
    EXPECT_GE(gauge->width(), 25 * digit);

    QPushButton* abort = qobject_cast<QPushButton*>(Gadget(GID_TRANSFER_ABORT)->button);
    ASSERT_NE(abort, nullptr);
    EXPECT_EQ(abort->accessibleName(), QStringLiteral("Abort transfer"));
    EXPECT_TRUE(abort->isEnabled());
    SaveScreenshot(QStringLiteral("transfer_window.png"));
}

// Later schedules each action 30 ms ahead, to run while Wait blocks for up to 10 s; the window has
// to raise SIG_WINDOW for each of the two inputs.
TEST_F(QtTransferWindowTest, AbortButtonAndCloseGadgetAbort) {
    QtWindow* window = Window();
    Later(30, [] { Gadget(GID_TRANSFER_ABORT)->button->click(); });
    EXPECT_EQ(Wait(SIG_WINDOW, {}, 10000).signals, SIG_WINDOW);
    EXPECT_TRUE(ServeTransferInput(SIG_WINDOW));

    Later(30, [window] { window->close(); });
    EXPECT_EQ(Wait(SIG_WINDOW, {}, 10000).signals, SIG_WINDOW);
    // The close gadget is served as an abort request too, yet the window stays open afterwards.
    EXPECT_TRUE(PollTransferWindow());
    EXPECT_TRUE(TransferWindowOpen());
}

TEST_F(QtTransferWindowTest, AfterAFailureTheAbortButtonIsDisabledUntilTheWindowCloses) {
    QtWindow* window = Window();
    // Runs 50 ms into WaitAfterFailedBatch: the abort button must already be disabled, and closing
    // the window is what lets the wait return.
    Later(50, [window] {
        EXPECT_FALSE(Gadget(GID_TRANSFER_ABORT)->button->isEnabled());
        window->close();
    });
    WaitAfterFailedBatch(false);
    EXPECT_FALSE(TransferWindowOpen());
}

}  // namespace
}  // namespace vorlix::toolkit::qt
