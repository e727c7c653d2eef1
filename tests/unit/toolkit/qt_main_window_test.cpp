// The main window on the Qt backend: title, welcome rows, log view, the
// close gadget, and a screenshot in the build directory.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdlib>

#include "QtTestSupport.h"
#include "core/Version.h"
#include "settings/Settings.h"
#include "ui/LogList.h"
#include "ui/MainWindow.h"
#include "platform/Wait.h"

namespace vorlix::toolkit::qt {
namespace {

class QtMainWindowTest : public QtToolkitTest {
protected:
    // The temporary directory can fail to be created; without a valid path the logo and PROGDIR
    // set below would point nowhere.
    void SetUp() override {
        QtToolkitTest::SetUp();
        ASSERT_TRUE(data_.isValid());
        // PROGDIR: with a logo the welcome list can show.
        QDir(data_.path()).mkpath(QStringLiteral("Images"));
        QImage logo(64, 32, QImage::Format_ARGB32);
        logo.fill(QColor(30, 90, 160));
        // The welcome list's first row is expected to carry this image as its decoration, so the
        // save must succeed before the window opens.
        ASSERT_TRUE(logo.save(data_.path() + QStringLiteral("/Images/Vorlix.png")));
        setenv("VORLIX_ASSIGN_PROGDIR", data_.path().toUtf8().constData(), 1);
        SetDefaultSettings(false);
        settings.LocalDir = "/tmp";
        // GeometryComesFromTheSettings expects exactly this 700 by 450 back from the opened
        // window.
        settings.Width = 700;
        settings.Height = 450;
        quitRequested = false;
    }
    void TearDown() override {
        CloseMainWindow();
        // The log rows appended by a test are cleared so the next test starts from an empty log.
        ClearLog();
        unsetenv("VORLIX_ASSIGN_PROGDIR");
    }

    // Looks the main window up anew on each call; List depends on it, so both need the window to
    // be open.
    static QtWindow* Window() { return Qt().FindWindow(MainWindowId()); }
    // Returns nullptr when the window has no such gadget (the log when it is off) or the gadget
    // holds no list.
    static ListTable* List(GadgetId id) {
        QtGadget* g = Window()->FindGadget(id);
        return g ? g->list : nullptr;
    }

    // A member, so the directory lives through the whole test and is removed when the fixture is
    // destroyed, after TearDown.
    QTemporaryDir data_;
};

TEST_F(QtMainWindowTest, OpensWithTitleWelcomeListAndLog) {
    ASSERT_EQ(OpenMainWindow(false), 2);
    EXPECT_TRUE(MainWindowOpen());
    EXPECT_EQ(Window()->windowTitle(), QStringLiteral("Vorlix"));
    EXPECT_EQ(MainWindowState(), MainState::NotConnected);

    ListTable* files = List(GID_FILELIST);
    ASSERT_NE(files, nullptr);
    QAbstractItemModel* model = files->model();
    ASSERT_EQ(model->rowCount(), 4);  // logo, version line, two notice lines
    EXPECT_FALSE(model->index(0, 0).data(Qt::DecorationRole).isNull());
    EXPECT_EQ(model->index(1, 0).data().toString().toStdString(), VersionLine());
    EXPECT_EQ(model->index(2, 0).data().toString(), QStringLiteral("A graphical FTP client."));
    EXPECT_EQ(model->index(1, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
    // The version line is centred text only: it takes no selection.
    EXPECT_FALSE(model->flags(model->index(1, 0)) & Qt::ItemIsSelectable);

    EXPECT_EQ(GadgetText(MainWindowId(), GID_LOCALDRAWER), "/tmp");
    EXPECT_TRUE(GadgetDisabled(MainWindowId(), GID_DRAWER));
    EXPECT_FALSE(GadgetDisabled(MainWindowId(), GID_SITE));
    EXPECT_EQ(Window()->FindGadget(GID_SITE)->line->maxLength(), 98);

    ListTable* log = List(GID_LOG);
    ASSERT_NE(log, nullptr);
    // The log view must leave room for at least five lines.
    EXPECT_GE(log->height(), log->HeightForLines(5));
    for (int i = 0; i < 40; ++i) AppendLogRow("230 line " + std::to_string(i));
    // A zero-timeout wait lets pending work run, so the forty rows reach the view and it scrolls
    // before the checks below.
    Wait(0, {}, 0);
    EXPECT_EQ(log->model()->rowCount(), 40);
    EXPECT_EQ(log->verticalScrollBar()->value(), log->verticalScrollBar()->maximum());
    // Without a positive maximum the check above would pass trivially at zero, with nothing to
    // scroll.
    EXPECT_GT(log->verticalScrollBar()->maximum(), 0);

    SaveScreenshot(Window(), QStringLiteral("main_window.png"));
}

TEST_F(QtMainWindowTest, GeometryComesFromTheSettings) {
    settings.LeftEdge = 30;
    settings.TopEdge = 40;
    ASSERT_EQ(OpenMainWindow(false), 2);
    // The edges are set, but only the width and height are compared with the settings.
    vorlix::WindowGeometry g;
    ASSERT_TRUE(MainWindowGeometry(g));
    EXPECT_EQ(g.width, 700);
    EXPECT_EQ(g.height, 450);
}

TEST_F(QtMainWindowTest, NoLogViewWhenTheLogIsOff) {
    settings.Log = false;
    ASSERT_EQ(OpenMainWindow(false), 2);
    EXPECT_EQ(List(GID_LOG), nullptr);
    EXPECT_NE(List(GID_FILELIST), nullptr);
}

TEST_F(QtMainWindowTest, CloseGadgetAsksToQuitAndTheWaitStaysLive) {
    ASSERT_EQ(OpenMainWindow(false), 2);
    QtWindow* window = Window();
    // The close comes 50 ms later, while the wait below is blocking, so it shows that the wait
    // still wakes on window input.
    Later(50, [window] { window->close(); });
    // Only SIG_WINDOW may come back, not SIG_BREAK_C, and well within the 10 second limit.
    EXPECT_EQ(Wait(SIG_WINDOW | SIG_BREAK_C, {}, 10000).signals, SIG_WINDOW);
    EXPECT_TRUE(HandleMainWindowInput(true));
    EXPECT_TRUE(MainWindowOpen());  // the main loop closes it
}

TEST_F(QtMainWindowTest, BusyPointerShowsOnTheWindow) {
    ASSERT_EQ(OpenMainWindow(false), 2);
    BusyPointerOn();
    EXPECT_EQ(Window()->cursor().shape(), Qt::BusyCursor);
    BusyPointerOff();
    EXPECT_EQ(Window()->cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
}  // namespace vorlix::toolkit::qt
