// The Qt backend under the offscreen platform: the wait serving Qt, list
// views over large row lists, requesters without exec(), menus, gadgets.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSystemTrayIcon>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "AdoptedChildCheck.h"
#include "QtTestSupport.h"
#include "ui/toolkit/qt/QtDisplay.h"
#include "ui/MenuTemplate.h"
#include "ui/ToolkitMenu.h"
#include "platform/Wait.h"

namespace vorlix::toolkit::qt {
namespace {

// Saves a variable's value on construction and, on destruction, puts it back or unsets it if it
// had none, so a test can clear display variables without leaving the process changed. Only the
// name pointer is kept, so it must outlive the object; the callers pass string literals.
class ScopedEnv {
public:
    explicit ScopedEnv(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) saved_ = v;
    }
    ~ScopedEnv() {
        if (saved_) {
            setenv(name_, saved_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

// First in the file: it needs a process in which Qt has not started yet.
TEST(QtDisplayCheck, NoDisplayFailsWithoutEndingTheProcess) {
    // Once a QCoreApplication exists, Qt has already picked its platform, so this check can only
    // be made in a process where Qt has not started.
    if (QCoreApplication::instance()) GTEST_SKIP() << "Qt already runs in this process";
    ScopedEnv platform("QT_QPA_PLATFORM"), display("DISPLAY"), wayland("WAYLAND_DISPLAY");
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("DISPLAY");
    // With no platform, X or Wayland variable set, there is nothing to show windows on.
    EXPECT_FALSE(DisplayAvailable());
    setenv("DISPLAY", ":9999", 1);  // no such local X server
    EXPECT_FALSE(DisplayAvailable());
    RegisterQtBackend();
    int argc = 0;
    // InitToolkit has to report failure and return here, and the process goes on to the next
    // checks.
    EXPECT_FALSE(InitToolkit(argc, nullptr));
    EXPECT_FALSE(ToolkitRunning());
    // The offscreen platform needs no display, so it counts as available.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    EXPECT_TRUE(DisplayAvailable());
}

// A private X server (Xvfb) on a display number it picks itself, reported
// through -displayfd; stopped by Stop() or with the object.
class PrivateXServer {
public:
    // Starts Xvfb with -displayfd pointing at a pipe, then reads the display number the server
    // writes there. The read end is close-on-exec, so the child holds only the write end, and the
    // child's output goes to /dev/null.
    PrivateXServer() {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return;
        fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
        const std::string writeFd = std::to_string(pipeFds[1]);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::string program = "Xvfb", displayFd = "-displayfd", noListen = "-nolisten", tcp = "tcp";
        char* argv[] = {program.data(), displayFd.data(), const_cast<char*>(writeFd.c_str()), noListen.data(),
                        tcp.data(), nullptr};
        if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // Closing the parent's write end leaves the child's as the only one, so read sees end of
        // file when the server exits without writing a number.
        close(pipeFds[1]);
        // The number arrives once the server listens; a server that cannot
        // start closes the pipe instead.
        std::string number;
        pollfd ready{pipeFds[0], POLLIN, 0};
        // Digits are read one at a time until a newline, end of file, or 30 s without data. A
        // failed spawn leaves pid_ at -1 and skips the loop. For example, "7\n" gives the number
        // "7" and the display ":7".
        while (pid_ > 0 && poll(&ready, 1, 30000) == 1) {
            char c = 0;
            if (read(pipeFds[0], &c, 1) != 1 || c == '\n') break;
            number.push_back(c);
        }
        close(pipeFds[0]);
        // An empty number leaves Display() empty, which the test takes to mean the server did not
        // start.
        display_ = number.empty() ? std::string() : ":" + number;
        number_ = number;
    }
    ~PrivateXServer() { Stop(); }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // ":N", empty when the server did not start.
    const std::string& Display() const { return display_; }
    // Gives the path of the socket file local clients use for display N, e.g. /tmp/.X11-unix/X7
    // for ":7".
    std::string SocketFile() const { return "/tmp/.X11-unix/X" + number_; }
    // Sends SIGTERM and waits for the child so none is left behind. Setting pid_ to -1 makes a
    // later call, such as the destructor's, do nothing.
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string number_;
};

// A local X server answers on the abstract socket "@/tmp/.X11-unix/XN" as
// well as on the file of that name; the probe must find it on either.
TEST(QtDisplayCheck, ALocalXServerIsFoundOnItsAbstractSocket) {
    PrivateXServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    const std::string& display = server.Display();
    // The probe must accept the display as ":N", with a screen number as ":N.0", and with the unix
    // prefix.
    for (const std::string& name : {display, display + ".0", "unix" + display})
        EXPECT_TRUE(XServerReachable(name)) << name;
    // With the file gone, only the abstract socket is left to answer.
    ASSERT_EQ(unlink(server.SocketFile().c_str()), 0);
    EXPECT_TRUE(XServerReachable(display));
    server.Stop();
    // Once the server has ended, neither socket answers.
    EXPECT_FALSE(XServerReachable(display));
}

// Gives each wait test a connected socket pair: writing a byte to pair_[1] makes pair_[0] readable
// on demand. TearDown closes both ends.
class QtWaitTest : public QtToolkitTest {
protected:
    void SetUp() override {
        QtToolkitTest::SetUp();
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair_), 0);
    }
    void TearDown() override {
        close(pair_[0]);
        close(pair_[1]);
    }
    int pair_[2] = {-1, -1};
};

TEST_F(QtWaitTest, SleepWakesWhenASocketBecomesReadable) {
    const int writer = pair_[1];
    // The write runs from a Qt timer, so the wait can only see it if it keeps Qt's events flowing
    // while it sleeps; otherwise it would run out its 10 s.
    Later(100, [writer] { ASSERT_EQ(write(writer, "x", 1), 1); });
    WaitFd fd{.fd = pair_[0], .wantRead = true};
    const auto start = std::chrono::steady_clock::now();
    const WaitResult r = Wait(SIG_BREAK_C, std::span(&fd, 1), 10000);
    EXPECT_TRUE(r.fdReady);
    EXPECT_TRUE(fd.readable);
    // The 90 ms lower bound shows the wait did not end before the write. The 3000 ms upper bound
    // shows it ended on the write rather than on the timeout.
    EXPECT_GE(MillisSince(start), 90);
    EXPECT_LT(MillisSince(start), 3000);
    // A descriptor that is ready at once ends the wait at once.
    EXPECT_TRUE(Wait(SIG_BREAK_C, std::span(&fd, 1), 10000).fdReady);
}

TEST_F(QtWaitTest, SleepTimesOutAndWakesOnBreaks) {
    const auto start = std::chrono::steady_clock::now();
    // With no descriptors and no breaks, a 150 ms wait ends by timing out, after at least 140 ms.
    EXPECT_TRUE(Wait(SIG_BREAK_C, {}, 150).timedOut);
    EXPECT_GE(MillisSince(start), 140);
    Later(50, [] { RaiseBreaks(BREAK_C); });
    // A break raised during the wait ends it with that break's signal mask.
    EXPECT_EQ(Wait(SIG_BREAK_C, {}, 10000).signals, SIG_BREAK_C);
}

TEST_F(QtWaitTest, AnAdoptedChildIsReapedAtOnceAndEndsNoWait) {
    vorlix::test::ExpectAdoptedChildReapedInTheWait();
}

TEST_F(QtWaitTest, CloseGadgetBecomesTheWindowSignal) {
    const WindowId w = OpenWindow({});
    QtWindow* window = Qt().FindWindow(w);
    ASSERT_NE(window, nullptr);
    // Closing the Qt window from inside the wait stands for the user pressing the close gadget.
    Later(50, [window] { window->close(); });
    EXPECT_EQ(Wait(SIG_WINDOW, {}, 10000).signals, SIG_WINDOW);
    InputEvent e;
    ASSERT_TRUE(NextEvent(w, e));
    EXPECT_EQ(e.cls, EventClass::Close);
    EXPECT_TRUE(WindowExists(w));  // the program decides
    CloseWindow(w);
    EXPECT_FALSE(WindowExists(w));
}

// The offscreen desktop has no system tray: iconifying minimises, and the
// user restoring the window is reported for the program to decide.
TEST_F(QtWaitTest, WithoutATrayIconifyMinimisesAndRestoringIsReported) {
    WindowSpec spec;
    spec.iconifyGadget = true;
    const WindowId w = OpenWindow(spec);
    QtWindow* window = Qt().FindWindow(w);
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());

    // With no tray, iconifying minimises the Qt window. A second call reports false because the
    // state is unchanged.
    ASSERT_TRUE(IconifyWindow(w));
    EXPECT_TRUE(window->isMinimized());
    EXPECT_TRUE(WindowIconified(w));
    EXPECT_FALSE(IconifyWindow(w));  // already iconified

    // The timer restores the window as the user would, so the wait ends with SIG_WINDOW and the
    // event says Uniconify.
    Later(50, [window] { window->setWindowState(Qt::WindowNoState); });
    EXPECT_EQ(Wait(SIG_WINDOW, {}, 10000).signals, SIG_WINDOW);
    InputEvent e;
    ASSERT_TRUE(NextEvent(w, e));
    EXPECT_EQ(e.cls, EventClass::Uniconify);
    EXPECT_TRUE(WindowIconified(w));  // until the program takes it back
    // Taking the window back clears the iconified state and shows the window.
    EXPECT_TRUE(UniconifyWindow(w));
    EXPECT_FALSE(WindowIconified(w));
    EXPECT_TRUE(window->isVisible());
    CloseWindow(w);
}

// A close left pending while the program waits only on a socket must neither wake that wait nor
// keep it busy.
TEST_F(QtWaitTest, InputLeftWaitingDoesNotWakeAWaitThatIgnoresIt) {
    const WindowId w = OpenWindow({});
    QtWindow* window = Qt().FindWindow(w);
    window->close();  // queued; a reply being read does not take it
    const int writer = pair_[1];
    Later(200, [writer] { ASSERT_EQ(write(writer, "x", 1), 1); });
    WaitFd fd{.fd = pair_[0], .wantRead = true};
    const std::clock_t cpuBefore = std::clock();
    const WaitResult r = Wait(SIG_BREAK_D, std::span(&fd, 1), 10000);
    EXPECT_TRUE(r.fdReady);
    // Less than a tenth of a second of CPU over the 200 ms wait shows the wait slept until the
    // write instead of turning over the pending close.
    EXPECT_LT(std::clock() - cpuBefore, CLOCKS_PER_SEC / 10);
    // The close is still there for a wait that asks for SIG_WINDOW, which with a timeout of 0
    // returns at once.
    EXPECT_EQ(Wait(SIG_WINDOW, {}, 0).signals, SIG_WINDOW);
    CloseWindow(w);
}

// Opens a 600 by 400 window with list gadget 9 and keeps its Qt table in table_, so tests can look
// at the model, scroller and widgets directly.
class QtListTest : public QtToolkitTest {
protected:
    WindowId OpenList(int columns, bool multiSelect) {
        WindowSpec spec;
        spec.geometry = {0, 0, 600, 400};
        GadgetSpec list = ListView(9, std::vector<ListColumn>(static_cast<size_t>(columns)));
        list.multiSelect = multiSelect;
        spec.layout.children.push_back(Child(list, {}, 1, 6));
        const WindowId w = OpenWindow(spec);
        table_ = Qt().FindWindow(w)->FindGadget(9)->list;
        return w;
    }
    // Cells read "row i col c", so a model index's text tells which program row and column it
    // shows.
    static RowList Rows(size_t count, size_t columns) {
        RowList rows(count);
        for (size_t i = 0; i < count; ++i) {
            rows[i].cells.reserve(columns);
            for (size_t c = 0; c < columns; ++c) {
                rows[i].cells.emplace_back();
                rows[i].cells.back().text = "row " + std::to_string(i) + " col " + std::to_string(c);
            }
        }
        return rows;
    }
    ListTable* table_ = nullptr;
};

// The file list's layout: a name column that takes the room left over,
// five right-aligned columns.
std::vector<ListColumn> DirectoryColumns() {
    // Makes every column right-aligned at first, then replaces the name column with one of weight
    // 100 and the default left alignment; as the width test shows, that column takes the room the
    // others leave.
    std::vector<ListColumn> columns(6, ListColumn{.alignRight = true});
    columns[0] = ListColumn{.weight = 100};
    return columns;
}

TEST_F(QtListTest, HundredThousandRowsNeedNoWidgetPerRow) {
    const WindowId w = OpenList(6, true);
    RowList rows = Rows(100000, 6);
    rows[10].hidden = true;
    for (size_t i = 0; i < rows.size(); i += 7) rows[i].emphasised = true;
    // The count is taken before attaching, so any widget made per row would show as a difference.
    const size_t widgetsBefore = static_cast<size_t>(table_->findChildren<QWidget*>().size());
    const auto start = std::chrono::steady_clock::now();
    AttachList(w, 9, &rows, DirectoryColumns());
    Wait(0, {}, 0);  // let the view lay itself out and paint
    const long long took = MillisSince(start);
    // 100,000 rows less the hidden row 10 gives 99,999 model rows.
    EXPECT_EQ(table_->model()->rowCount(), 99999);
    EXPECT_EQ(table_->model()->columnCount(), 6);
    EXPECT_EQ(table_->findChildren<QWidget*>().size(), widgetsBefore);
    // No index widget sits on a cell; the view paints its rows from the model.
    EXPECT_EQ(table_->indexWidget(table_->model()->index(500, 3)), nullptr);
    EXPECT_LT(took, 5000) << "attaching 100,000 rows took " << took << " ms";
    // Model row 10 shows program row 11, because hidden row 10 is skipped.
    EXPECT_EQ(table_->model()->index(10, 0).data().toString(), QStringLiteral("row 11 col 0"));

    TagAllRows(w, 9, true);
    EXPECT_TRUE(rows[99999].tagged);
    // TagAllRows passes over the hidden row.
    EXPECT_FALSE(rows[10].tagged);
    // Program row 99999 is model row 99998, one lower because of the hidden row.
    EXPECT_TRUE(table_->selectionModel()->isRowSelected(99998, {}));
    ScrollList(w, 9, ScrollStep::Bottom);
    // Bottom scrolls to the scroller's maximum, which is above 0 since the rows overflow the view.
    EXPECT_EQ(table_->verticalScrollBar()->value(), table_->verticalScrollBar()->maximum());
    EXPECT_GT(table_->verticalScrollBar()->maximum(), 0);
    DetachList(w, 9);
    // Detaching leaves the view with an empty model.
    EXPECT_EQ(table_->model()->rowCount(), 0);
    CloseWindow(w);
}

TEST_F(QtListTest, ColumnsAlignWeighAndEmphasise) {
    const WindowId w = OpenList(6, true);
    RowList rows = Rows(200, 6);  // enough for a vertical scroller, which narrows the room
    for (ListRow& row : rows)
        for (size_t c = 1; c < row.cells.size(); ++c) row.cells[c].text = "7";
    rows[1].emphasised = true;
    AttachList(w, 9, &rows, DirectoryColumns());
    Wait(0, {}, 0);
    const QAbstractItemModel* model = table_->model();
    const auto alignment = [&](int row, int column) {
        // Only the horizontal bits are compared, as the role may carry a vertical alignment too.
        return model->index(row, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(alignment(0, 0), Qt::AlignLeft);
    for (int column = 1; column < 6; ++column) EXPECT_EQ(alignment(0, column), Qt::AlignRight) << column;
    // An emphasised row is bold in every column, not just in the name.
    EXPECT_TRUE(model->index(1, 0).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(model->index(1, 4).data(Qt::FontRole).value<QFont>().bold());
    // A plain row gives no font at all, which leaves the view's own.
    EXPECT_FALSE(model->index(0, 0).data(Qt::FontRole).isValid());

    // The name column fills what the others leave, and follows the view's width.
    const auto columnsWidth = [&] {
        int sum = 0;
        for (int column = 0; column < 6; ++column) sum += table_->columnWidth(column);
        return sum;
    };
    ASSERT_TRUE(table_->verticalScrollBar()->isVisible());
    // The columns together fill the viewport exactly, which is the part left after the vertical
    // scroller.
    EXPECT_EQ(columnsWidth(), table_->viewport()->width());
    EXPECT_GT(table_->columnWidth(0), 2 * table_->columnWidth(1));
    const int nameBefore = table_->columnWidth(0);
    QWidget* window = table_->window();
    // The 200 extra pixels should all go to the name column, while the sum still matches the
    // viewport.
    window->resize(window->width() + 200, window->height());
    Wait(0, {}, 0);
    EXPECT_EQ(columnsWidth(), table_->viewport()->width());
    EXPECT_GT(table_->columnWidth(0), nameBefore);
    CloseWindow(w);
}

TEST_F(QtListTest, AttachingAgainCanKeepThePlace) {
    const WindowId w = OpenList(1, true);
    RowList rows = Rows(500, 1);
    AttachList(w, 9, &rows, {ListColumn{}});
    Wait(0, {}, 0);
    // Scrolls 100 lines down from the top.
    ScrollList(w, 9, ScrollStep::LineDown, 100);
    const int place = table_->verticalScrollBar()->value();
    ASSERT_GT(place, 0);
    // keepPosition brings back the scroller's value after the rows are attached again; without it,
    // as below, the view starts at the top.
    AttachList(w, 9, &rows, {ListColumn{}}, {.keepPosition = true});
    Wait(0, {}, 0);
    EXPECT_EQ(table_->verticalScrollBar()->value(), place);
    AttachList(w, 9, &rows, {ListColumn{}});
    Wait(0, {}, 0);
    EXPECT_EQ(table_->verticalScrollBar()->value(), 0);
    CloseWindow(w);
}

TEST_F(QtListTest, ClicksTagRowsAndReportThem) {
    const WindowId w = OpenList(1, true);
    RowList rows = Rows(20, 1);
    rows[5].readOnly = true;
    AttachList(w, 9, &rows, {ListColumn{}});
    Wait(0, {}, 0);
    // Centre of row 3's cell, in viewport coordinates.
    const QPoint third = table_->visualRect(table_->model()->index(3, 0)).center();
    QTest::mouseClick(table_->viewport(), Qt::LeftButton, {}, third);
    InputEvent e;
    ASSERT_TRUE(NextEvent(w, e));
    EXPECT_EQ(e.cls, EventClass::GadgetUp);
    EXPECT_EQ(e.gadget, 9);
    EXPECT_EQ(e.row, 3);
    EXPECT_FALSE(e.doubleClick);
    // A click tags the row it hits and reports it as a GadgetUp of gadget 9 with the row number.
    EXPECT_TRUE(rows[3].tagged);
    QTest::mouseDClick(table_->viewport(), Qt::LeftButton, {}, third);
    // A double click also delivers single-click events, so all events are drained and any double
    // click on row 3 counts.
    bool sawDoubleClick = false;
    while (NextEvent(w, e)) sawDoubleClick = sawDoubleClick || (e.doubleClick && e.row == 3);
    EXPECT_TRUE(sawDoubleClick);
    // A read-only row is never tagged.
    QTest::mouseClick(table_->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      table_->visualRect(table_->model()->index(5, 0)).center());
    // Clicking row 5 with Control held still leaves the read-only row untagged.
    EXPECT_FALSE(rows[5].tagged);
    CloseWindow(w);
}

// Each appended line is followed by a scroll to the bottom, and removing the first line afterwards
// must not move the view off the end.
TEST_F(QtListTest, AppendedLinesKeepTheEndInView) {
    const WindowId w = OpenList(1, false);
    RowList rows;
    AttachOptions end;
    end.showLast = true;
    AttachList(w, 9, &rows, {ListColumn{}}, end);
    for (int i = 0; i < 200; ++i) {
        ListRow row;
        row.cells.emplace_back();
        row.cells.back().text = "line " + std::to_string(i);
        AppendRow(w, 9, std::move(row));
        ScrollList(w, 9, ScrollStep::Bottom);
    }
    RemoveRow(w, 9, 0);
    EXPECT_EQ(rows.size(), 199u);
    EXPECT_EQ(table_->model()->rowCount(), 199);
    EXPECT_EQ(table_->model()->index(0, 0).data().toString(), QStringLiteral("line 1"));
    EXPECT_GT(table_->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(table_->verticalScrollBar()->value(), table_->verticalScrollBar()->maximum());
    CloseWindow(w);
}

class QtRequesterTest : public QtToolkitTest {
protected:
    // Returns the requester opened by the call under test, found as Qt's active modal widget.
    static QWidget* Modal() { return QApplication::activeModalWidget(); }
    // Clicks the push button in the open requester whose text equals label exactly, and fails the
    // test if there is none. It is meant to run from a Later action, while the requester is
    // waiting.
    static void PressButton(const QString& label) {
        QWidget* modal = Modal();
        ASSERT_NE(modal, nullptr);
        for (QPushButton* b : modal->findChildren<QPushButton*>())
            if (b->text() == label) return b->click();
        FAIL() << "no button " << label.toStdString();
    }
};

TEST_F(QtRequesterTest, ButtonsAnswerWithTheirNumbers) {
    RequestSpec spec;
    spec.body = "<b>not markup</b>";
    spec.buttons = "Yes|No|Cancel";
    // Buttons are numbered 1, 2 and onwards from the left, except the last, which is 0: Yes is 1,
    // No is 2, Cancel is 0.
    for (const auto& [label, number] : {std::pair{"Yes", 1}, std::pair{"No", 2}, std::pair{"Cancel", 0}}) {
        const QString text = QString::fromLatin1(label);
        // The action is scheduled before ShowRequest, since that call does not return until a
        // button answers.
        Later(50, [text] {
            for (QLabel* l : Modal()->findChildren<QLabel*>()) {
                if (l->text() == QStringLiteral("<b>not markup</b>")) {
                    // The body is set as plain text, so the tags show as written instead of making
                    // the text bold.
                    EXPECT_EQ(l->textFormat(), Qt::PlainText);
                }
            }
            PressButton(text);
        });
        EXPECT_EQ(ShowRequest(kNoWindow, spec), number) << label;
    }
}

// Return presses the button at the default position, and that button has
// the keyboard when the requester opens.
TEST_F(QtRequesterTest, ReturnPressesTheDefaultButton) {
    RequestSpec spec;
    spec.body = "Overwrite?";
    spec.buttons = "Yes|No|Cancel";
    for (const auto& [position, number] : {std::pair{size_t{0}, 1}, std::pair{size_t{1}, 2}, std::pair{size_t{2}, 0}}) {
        // defaultPosition counts from 0 over the labels, so at position 2 the default is Cancel
        // and Return answers 0.
        spec.defaultPosition = position;
        QString focused;
        Later(50, [&focused] {
            // Records which button holds the keyboard before Return is sent.
            if (auto* b = qobject_cast<QPushButton*>(Modal()->focusWidget())) focused = b->text();
            QTest::keyClick(Modal(), Qt::Key_Return);
        });
        EXPECT_EQ(ShowRequest(kNoWindow, spec), number) << position;
        EXPECT_EQ(focused.toStdString(), SplitButtons(spec.buttons)[position]) << position;
    }
}

TEST_F(QtRequesterTest, BreakCCancelsAnOpenRequester) {
    RequestSpec spec;
    spec.body = "waiting";
    spec.buttons = "Yes|No";
    Later(50, [] { RaiseBreaks(BREAK_C); });
    // Break C ends the requester with 0, as Cancel would.
    EXPECT_EQ(ShowRequest(kNoWindow, spec), 0);
    // The break stays for the main loop, which ends the program.
    EXPECT_EQ(TakeBreaks(BREAK_C), BREAK_C);
}

TEST_F(QtRequesterTest, TextRequesterLimitsAndHidesTyping) {
    TextRequestSpec spec;
    spec.body = "Enter password for user:\nanonymous";
    spec.buttons = "OK|Cancel";
    // 23 characters are allowed, so typing 40 below leaves exactly 23.
    spec.maxChars = 23;
    spec.hiddenTyping = true;
    bool hidden = false;
    Later(50, [&hidden] {
        auto* field = Modal()->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        // Hidden typing shows as password echo in the line edit.
        hidden = field->echoMode() == QLineEdit::Password;
        QTest::keyClicks(field, QString(40, u'p'));
        QTest::keyClick(field, Qt::Key_Return);
    });
    std::string text;
    EXPECT_EQ(TextRequest(kNoWindow, spec, text), 1);
    EXPECT_EQ(text, std::string(23, 'p'));
    EXPECT_TRUE(hidden);
    // Cancel answers 0 and leaves the caller's text as it was.
    Later(50, [] { PressButton(QStringLiteral("Cancel")); });
    text = "kept";
    EXPECT_EQ(TextRequest(kNoWindow, spec, text), 0);
    EXPECT_EQ(text, "kept");
}

// The drawer requester is a QFileDialog. Accepting it returns the directory it shows, with no file
// names, as drawersOnly is set.
TEST_F(QtRequesterTest, DrawerRequesterReturnsTheChosenDrawer) {
    Later(100, [] {
        auto* dialog = qobject_cast<QFileDialog*>(Modal());
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(QStringLiteral("/usr"));  // the user went into /usr
        static_cast<QDialog*>(dialog)->accept();  // as the "Choose" button does
    });
    FileRequestSpec spec;
    spec.title = "Select download path";
    spec.drawer = "/";
    spec.drawersOnly = true;
    const auto answer = FileRequest(kNoWindow, spec);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->drawer, "/usr");
    EXPECT_TRUE(answer->files.empty());
    // Closing the dialog instead of accepting it counts as a cancel and gives no answer.
    Later(100, [] { Modal()->close(); });
    EXPECT_FALSE(FileRequest(kNoWindow, spec));
}

// A hook set on the window is given some keys and wheel turns before the list is; returning true
// keeps the list from acting on them.
TEST_F(QtListTest, RawInputHookSeesKeysAndTheWheelFirst) {
    const WindowId w = OpenList(1, false);
    RowList rows = Rows(100, 1);
    AttachList(w, 9, &rows, {ListColumn{}});
    Wait(0, {}, 0);
    std::vector<RawInput> seen;
    SetRawInputHook(w, [&seen](const RawInput& input) {
        seen.push_back(input);
        return true;
    });
    table_->setFocus();
    // PageDown is one of the keys passed to the hook.
    QTest::keyClick(table_, Qt::Key_PageDown);
    QTest::keyClick(table_, Qt::Key_B);  // not a key the hook is given
    QWidget* viewport = table_->viewport();
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    // An angle delta of -240 is two standard notches of 120 each, downwards.
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].key, RawKey::PageDown);
    EXPECT_EQ(seen[1].wheelNotches, 2);  // two notches down
    // underPointer names the gadget under the pointer, here the list's number 9.
    EXPECT_EQ(seen[1].underPointer, 9);
    EXPECT_EQ(table_->verticalScrollBar()->value(), 0);  // the hook took both
    CloseWindow(w);
}

TEST_F(QtToolkitTest, MenuPicksAndCheckMarks) {
    const WindowId w = OpenWindow({});
    QtWindow* window = Qt().FindWindow(w);
    // The program's menu template becomes the toolkit's entries, with Binary checked at the start.
    auto entries = ToolkitMenuEntries(std::span(menuTemplate));
    entries[*TemplateIndexOf(MenuCommand::Binary)].checked = true;
    ASSERT_TRUE(SetMenuStrip(w, entries));
    auto action = [window](const QString& text) -> QAction* {
        for (QAction* a : window->menuBar()->findChildren<QAction*>())
            if (a->text() == text) return a;
        return nullptr;
    };
    ASSERT_NE(action(QStringLiteral("ASCII")), nullptr);
    // Triggering ASCII checks it at {1,4,1}, and the entry at {1,4,0} is no longer checked.
    action(QStringLiteral("ASCII"))->trigger();
    EXPECT_TRUE(MenuChecked(w, {1, 4, 1}));
    EXPECT_FALSE(MenuChecked(w, {1, 4, 0}));
    action(QStringLiteral("Quit"))->trigger();
    InputEvent e;
    ASSERT_TRUE(NextEvent(w, e));
    // Each pick is queued as an event carrying the menu, item and sub-item numbers, in the order
    // picked.
    EXPECT_EQ((MenuNumber{e.menu, e.item, e.sub}), (MenuNumber{1, 4, 1}));
    ASSERT_TRUE(NextEvent(w, e));
    // Quit has no sub-item, which shows as -1.
    EXPECT_EQ((MenuNumber{e.menu, e.item, e.sub}), (MenuNumber{0, 12, -1}));
    // "Untag all" and "Put" share U: the first in menu order owns it.
    EXPECT_EQ(action(QStringLiteral("Untag all"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+U")));
    EXPECT_TRUE(action(QStringLiteral("Put"))->shortcut().isEmpty());
    CloseWindow(w);
}

TEST_F(QtToolkitTest, GadgetsReportOnRelease) {
    WindowSpec spec;
    // The field takes at most 5 characters.
    spec.layout.children.push_back(Child(TextField(1, "", 5), "_Name"));
    spec.layout.children.push_back(Child(Chooser(2, {"UNIX", "VMS", "DOS"}, 0)));
    spec.layout.children.push_back(Child(Checkbox(3, "_Log", false)));
    std::vector<ToolbarButton> buttons(2);
    buttons[0].label = "Connect";
    buttons[1].label = "Settings";
    spec.layout.children.push_back(Child(Toolbar(4, buttons)));
    const WindowId w = OpenWindow(spec);
    QtWindow* window = Qt().FindWindow(w);
    // Of the eight characters typed into the 5-character field, only "abcde" are kept.
    QTest::keyClicks(window->FindGadget(1)->line, QStringLiteral("abcdefgh"));
    QTest::keyClick(window->FindGadget(1)->line, Qt::Key_Return);
    window->FindGadget(3)->button->click();
    window->FindGadget(4)->toolButtons[1]->click();
    SetGadgetValue(w, 2, 2);  // the program's own change is not reported
    InputEvent e;
    ASSERT_TRUE(NextEvent(w, e));
    EXPECT_EQ(e.gadget, 1);
    EXPECT_EQ(GadgetText(w, 1), "abcde");
    ASSERT_TRUE(NextEvent(w, e));
    EXPECT_EQ(e.gadget, 3);
    // The checkbox reports its new state, 1 for checked.
    EXPECT_EQ(e.code, 1);
    ASSERT_TRUE(NextEvent(w, e));
    EXPECT_EQ(e.gadget, 4);
    // A toolbar reports the index of the button pressed, here 1 for the second.
    EXPECT_EQ(e.code, 1);
    EXPECT_FALSE(NextEvent(w, e));
    EXPECT_EQ(GadgetValue(w, 2), 2);
    SetToolbarButtonDisabled(w, 4, 0, true);
    // Disabling a toolbar button disables its Qt widget.
    EXPECT_FALSE(window->FindGadget(4)->toolButtons[0]->isEnabled());
    CloseWindow(w);
}

// Screen readers name each control by the text the user sees beside or on it.
TEST_F(QtToolkitTest, ControlsCarryTheirVisibleTextAsAccessibleName) {
    // The names are the visible labels without the underscore before the shortcut letter.
    WindowSpec spec;
    spec.layout.children.push_back(Child(TextField(1, "", 5), "_Name"));
    spec.layout.children.push_back(Child(DrawerChooser(2, "/tmp", "Pick a drawer"), "_Local drawer"));
    spec.layout.children.push_back(Child(Checkbox(3, "_Log", false)));
    spec.layout.children.push_back(Child(Button(4, "_Connect")));
    std::vector<ToolbarButton> buttons(1);
    buttons[0].label = "Settings";
    spec.layout.children.push_back(Child(Toolbar(5, buttons)));
    const WindowId w = OpenWindow(spec);
    QtWindow* window = Qt().FindWindow(w);
    EXPECT_EQ(window->FindGadget(1)->line->accessibleName(), QStringLiteral("Name"));
    // Both the drawer chooser's whole control and its line take the label beside it.
    EXPECT_EQ(window->FindGadget(2)->widget->accessibleName(), QStringLiteral("Local drawer"));
    EXPECT_EQ(window->FindGadget(2)->line->accessibleName(), QStringLiteral("Local drawer"));
    EXPECT_EQ(window->FindGadget(3)->button->accessibleName(), QStringLiteral("Log"));
    EXPECT_EQ(window->FindGadget(4)->button->accessibleName(), QStringLiteral("Connect"));
    EXPECT_EQ(window->FindGadget(5)->toolButtons[0]->accessibleName(), QStringLiteral("Settings"));
    // Changing a button's text renames it for screen readers as well.
    SetGadgetText(w, 4, "_Disconnect");
    EXPECT_EQ(window->FindGadget(4)->button->accessibleName(), QStringLiteral("Disconnect"));
    CloseWindow(w);
}

}  // namespace
}  // namespace vorlix::toolkit::qt
