// The main window on the Qt backend (offscreen): the three states as the
// user sees them (a screenshot of each under the build directory), the keys
// and the wheel on the real widgets, and what a screen reader is told.
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <memory>
#include <string>
#include <vector>

#include "QtMainWindowFixture.h"
#include "core/SessionState.h"
#include "ftp/ControlConnection.h"
#include "listing/FileListView.h"
#include "platform/Wait.h"
#include "settings/Settings.h"
#include "settings/SortMode.h"
#include "ui/LogList.h"
#include "ui/MainWindow.h"
#include "ui/SettingsCommands.h"

namespace vorlix::toolkit::qt {
namespace {

class QtMainWindowTest : public QtMainWindowFixture {
protected:
    void TearDown() override {
        QtMainWindowFixture::TearDown();
        sortMode = 0;
    }
    void SetUp() override {
        QtToolkitTest::SetUp();
        SetDefaultSettings(false);
        settings.LocalDir = "/tmp";
        settings.Log = true;
        ASSERT_EQ(OpenMainWindow(false), 2);
        Wait(0, {}, 0);
    }
    static QtGadget* Gadget(GadgetId id) { return Window()->FindGadget(id); }

    // A listing of `count` files shown in the file list, connected.
    void ShowListing(size_t count) {
        ShowEntries("file", count, 4096);
        SetMainWindowState(MainState::Connected);
        Wait(0, {}, 0);
    }

    static void SaveScreenshot(const QString& name) { QtToolkitTest::SaveScreenshot(Window(), name); }

    static void Wheel(QWidget* over, int angle) {
        const QPointF at(over->width() / 2.0, over->height() / 2.0);
        QWheelEvent wheel(at, over->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &wheel);
    }
};

TEST_F(QtMainWindowTest, EachStateEnablesItsPartsAndIsSavedAsAScreenshot) {
    struct Case {
        MainState state;
        bool aminet;
        const char* shot;
    };
    const Case cases[] = {{MainState::NotConnected, false, "main_window_not_connected.png"},
                          {MainState::Connected, false, "main_window_connected.png"},
                          {MainState::RowsTagged, false, "main_window_rows_tagged.png"},
                          {MainState::RowsTagged, true, "main_window_aminet.png"}};
    for (const Case& c : cases) {
        sessionState.aminetMode = c.aminet;
        if (c.state == MainState::NotConnected) {
            SetMainWindowState(MainState::NotConnected);
        } else {
            ShowListing(40);
            if (c.state == MainState::RowsTagged) {
                list_->rows[2].tagged = list_->rows[3].tagged = true;
                ShowDirList(false);
                SetMainWindowState(MainState::RowsTagged);
            }
        }
        Wait(0, {}, 0);
        const bool directoryGadgets = c.state != MainState::NotConnected && !c.aminet;
        EXPECT_EQ(Gadget(GID_DRAWER)->widget->isEnabled(), directoryGadgets) << c.shot;
        EXPECT_EQ(Gadget(GID_DIRCHOOSER)->widget->isEnabled(), directoryGadgets) << c.shot;
        EXPECT_TRUE(Gadget(GID_SITE)->widget->isEnabled()) << c.shot;
        ListTable* files = Gadget(GID_FILELIST)->list;
        EXPECT_EQ(files->model()->columnCount(), c.state == MainState::NotConnected ? 1 : 6) << c.shot;
        // The welcome list's logo row leaves no tall row behind in a listing.
        if (c.state != MainState::NotConnected) {
            EXPECT_EQ(files->rowHeight(0), files->rowHeight(1)) << c.shot;
        }
        SaveScreenshot(QString::fromUtf8(c.shot));
    }
}

TEST_F(QtMainWindowTest, TheWheelScrollsThreeLinesInTheFileListAndOneInTheLog) {
    ShowListing(300);
    for (int i = 0; i < 100; ++i) AppendLogRow("200 line " + std::to_string(i));
    Wait(0, {}, 0);
    ListTable* files = Gadget(GID_FILELIST)->list;
    ListTable* log = Gadget(GID_LOG)->list;
    const int fileTop = files->verticalScrollBar()->value();
    Wheel(files->viewport(), -120);  // one notch down
    EXPECT_EQ(files->verticalScrollBar()->value(), fileTop + 3);
    Wheel(files->viewport(), -240);
    EXPECT_EQ(files->verticalScrollBar()->value(), fileTop + 9);

    const int logTop = log->verticalScrollBar()->value();
    ASSERT_GT(logTop, 0);  // the log shows its newest line
    Wheel(log->viewport(), 120);
    EXPECT_EQ(log->verticalScrollBar()->value(), logTop - 1);
    EXPECT_EQ(files->verticalScrollBar()->value(), fileTop + 9);
}

// On the real widgets: the keys move the current row (the view's current
// index, drawn with the focus frame) and scroll only to keep it in view;
// Space tags it; Tab leaves the list after one press, through the Local
// drawer to the log; the Site field keeps Home and End.
TEST_F(QtMainWindowTest, KeysWalkTheFileListAndTabLeavesIt) {
    ShowListing(300);
    ListTable* files = Gadget(GID_FILELIST)->list;
    QScrollBar* bar = files->verticalScrollBar();
    files->setFocus();
    const int page = files->PageRows();
    ASSERT_GT(page, 3);
    const struct {
        Qt::Key key;
        int current;
    } steps[] = {{Qt::Key_End, 299}, {Qt::Key_Home, 0}, {Qt::Key_PageDown, page - 1},
                 {Qt::Key_Down, page}, {Qt::Key_Up, page - 1}};
    for (const auto& s : steps) {
        QTest::keyClick(files, s.key);
        EXPECT_EQ(files->currentIndex().row(), s.current) << s.key;
        const QRect shown = files->visualRect(files->model()->index(s.current, 0));
        EXPECT_TRUE(files->viewport()->rect().contains(shown)) << s.key;
        EXPECT_FALSE(files->selectionModel()->hasSelection()) << s.key;
    }
    EXPECT_EQ(bar->value(), 1) << "scrolled one row to show the row below the first page";
    QTest::keyClick(files, Qt::Key_Space);
    EXPECT_TRUE(list_->rows[static_cast<size_t>(page - 1)].tagged);
    EXPECT_TRUE(files->selectionModel()->isRowSelected(page - 1));
    EXPECT_EQ(MainWindowState(), MainState::RowsTagged);

    // Tab goes on to the Local drawer's field and its button, then the log;
    // Shift+Tab comes back.
    std::vector<QWidget*> walk;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walk.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(walk, (std::vector<QWidget*>{Gadget(GID_LOCALDRAWER)->line, Gadget(GID_LOCALDRAWER)->button,
                                           Gadget(GID_LOG)->list}));
    for (QWidget* stop : {walk[0], walk[1]}) EXPECT_EQ(stop->accessibleName(), QStringLiteral("Local drawer"));
    for (int i = 0; i < 4 && QApplication::focusWidget() != files; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), files);
    EXPECT_EQ(files->currentIndex().row(), page - 1);
    EXPECT_EQ(list_->rows.size(), 300u);
    size_t tagged = 0;
    for (const ListRow& row : list_->rows) tagged += row.tagged ? 1 : 0;
    EXPECT_EQ(tagged, 1u) << "Tab tags nothing";

    QLineEdit* site = Gadget(GID_SITE)->line;
    site->setFocus();
    QTest::keyClicks(site, QStringLiteral("ftp.example.org"));
    QTest::keyClick(site, Qt::Key_Home);
    EXPECT_EQ(site->cursorPosition(), 0);
    EXPECT_EQ(files->currentIndex().row(), page - 1);  // the list stayed
    QTest::keyClick(site, Qt::Key_PageUp);
    EXPECT_EQ(files->currentIndex().row(), 0);
}

// Return and Enter on the file list reach the main window's key hook with
// the list as the focused gadget; in the Site field they are marked as typed
// into a text field, which the hook leaves to the field.
TEST_F(QtMainWindowTest, ReturnReachesTheKeyHookWithTheFocusedGadget) {
    ShowListing(10);
    std::vector<RawInput> seen;
    SetRawInputHook(MainWindowId(), [&](const RawInput& input) {
        seen.push_back(input);
        return true;
    });
    ListTable* files = Gadget(GID_FILELIST)->list;
    files->setFocus();
    QTest::keyClick(files, Qt::Key_Return);
    QTest::keyClick(files, Qt::Key_Enter, Qt::KeypadModifier);
    QLineEdit* site = Gadget(GID_SITE)->line;
    site->setFocus();
    QTest::keyClick(site, Qt::Key_Return);
    ASSERT_EQ(seen.size(), 3u);
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].key, RawKey::Return) << i;
        EXPECT_EQ(seen[i].focused, i < 2 ? GID_FILELIST : GID_SITE) << i;
        EXPECT_EQ(seen[i].inTextField, i == 2) << i;
    }
}

TEST_F(QtMainWindowTest, ScreenReadersHearTheLabelsColumnNamesAndCells) {
    ShowListing(10);
    QAccessibleInterface* drawerButton = QAccessible::queryAccessibleInterface(Gadget(GID_LOCALDRAWER)->button);
    ASSERT_NE(drawerButton, nullptr);
    EXPECT_EQ(drawerButton->text(QAccessible::Name), QStringLiteral("Local drawer"));
    EXPECT_EQ(drawerButton->text(QAccessible::Description), QStringLiteral("Select download path"));
    EXPECT_TRUE(drawerButton->actionInterface() &&
                drawerButton->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Gadget(GID_SITE)->line)->text(QAccessible::Name),
              QStringLiteral("Site"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Gadget(GID_DRAWER)->line)->text(QAccessible::Name),
              QStringLiteral("Drawer"));

    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(Gadget(GID_FILELIST)->list);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->text(QAccessible::Name), QStringLiteral("Files"));
    QAccessibleInterface* log = QAccessible::queryAccessibleInterface(Gadget(GID_LOG)->list);
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->text(QAccessible::Name), QStringLiteral("Log"));
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    ASSERT_EQ(cells->columnCount(), 6);
    const QStringList names = {QStringLiteral("Name"),  QStringLiteral("Size"),  QStringLiteral("Kind"),
                               QStringLiteral("Date"), QStringLiteral("Owner"), QStringLiteral("Group")};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(cells->columnDescription(c), names[c]);
    EXPECT_EQ(cells->rowCount(), 10);
    EXPECT_EQ(cells->cellAt(1, 0)->text(QAccessible::Name), QStringLiteral("file1.lha"));
    // Sizes in human units, the exact count in the cell's tooltip.
    EXPECT_EQ(cells->cellAt(1, 1)->text(QAccessible::Name), QStringLiteral("4.0 kB"));
    ListTable* files = Gadget(GID_FILELIST)->list;
    EXPECT_EQ(files->model()->data(files->model()->index(1, 1), Qt::ToolTipRole).toString(),
              QStringLiteral("4096 bytes"));
    EXPECT_EQ(cells->cellAt(0, 2)->text(QAccessible::Name), QStringLiteral("(dir)"));
}

// At the first start the window opens for about 25 rows of the file list
// (as far as the screen allows); the splitter above the log stays where the
// user dragged it when the window is built again, and goes into the
// settings.
TEST_F(QtMainWindowTest, TheFirstWindowShowsAbout25RowsAndTheSplitterIsKept) {
    ShowListing(100);
    ListTable* files = Gadget(GID_FILELIST)->list;
    EXPECT_GE(files->sizeHint().height(), files->HeightForLines(25));
    const QRect room = Window()->screen()->availableGeometry();
    if (Window()->sizeHint().height() <= room.height()) {
        EXPECT_GE(files->PageRows(), 24);
    } else {
        EXPECT_LE(Window()->height(), room.height());  // as much as the screen has
    }
    SaveScreenshot(QStringLiteral("main_window_first_start.png"));

    auto* split = Window()->findChild<QSplitter*>();
    ASSERT_NE(split, nullptr);
    ASSERT_EQ(split->count(), 2);
    const QList<int> before = split->sizes();
    split->setSizes({before[0] - 80, before[1] + 80});  // the user drags the handle up
    const int logPane = split->sizes()[1];
    ASSERT_GT(logPane, before[1]);
    CloseMainWindow();
    ASSERT_EQ(OpenMainWindow(false), 2);
    Wait(0, {}, 0);
    split = Window()->findChild<QSplitter*>();
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->sizes()[1], logPane);
    CopyLiveStateIntoSettings();
    EXPECT_EQ(settings.LogPaneHeight, logPane);
}

// The titles of the name, size and date columns show and sort: a click
// sorts by the column, a second the other way round, marked on the title.
TEST_F(QtMainWindowTest, AClickOnAColumnTitleSortsTheFileList) {
    // Sorted rows come back untagged and the state follows the session.
    ftpConnection.connected = true;
    ShowListing(12);
    ListTable* files = Gadget(GID_FILELIST)->list;
    QHeaderView* titles = files->horizontalHeader();
    ASSERT_TRUE(titles->isVisible());
    EXPECT_EQ(titles->sortIndicatorSection(), 0);
    auto clickTitle = [&](int column) {
        const QPoint at(titles->sectionViewportPosition(column) + titles->sectionSize(column) / 2, titles->height() / 2);
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        HandleMainWindowInput(true);
        Wait(0, {}, 0);
    };
    auto sizes = [&] {
        std::vector<int64_t> shown;
        for (size_t i = 0; i < list_->rows.size(); ++i) shown.push_back(list_->Entry(i)->size);
        return shown;
    };
    clickTitle(1);
    // Directories first (0, 5 and 10 times 4096 bytes), each part smallest first.
    EXPECT_EQ(sizes(), (std::vector<int64_t>{0, 20480, 40960, 4096, 8192, 12288, 16384, 24576, 28672, 32768,
                                             36864, 45056}));
    EXPECT_EQ(titles->sortIndicatorSection(), 1);
    EXPECT_EQ(titles->sortIndicatorOrder(), Qt::AscendingOrder);
    clickTitle(1);
    EXPECT_EQ(sizes(), (std::vector<int64_t>{40960, 20480, 0, 45056, 36864, 32768, 28672, 24576, 16384, 12288,
                                             8192, 4096}));
    EXPECT_EQ(titles->sortIndicatorOrder(), Qt::DescendingOrder);
    clickTitle(2);  // "Kind" does not sort
    EXPECT_EQ(titles->sortIndicatorSection(), 1);
    EXPECT_EQ(sizes().front(), 40960);
    clickTitle(0);
    EXPECT_EQ(list_->Entry(0)->name, "file0.lha");
    EXPECT_EQ(titles->sortIndicatorSection(), 0);
    SaveScreenshot(QStringLiteral("main_window_sorted_by_name.png"));
    ftpConnection.connected = false;
}

// Beside the Site field a label says that the session is encrypted, for
// the eye and for a screen reader alike; it follows the session's refreshes
// and a window rebuilt during the session shows it at once. Without an icon
// theme (as here) the lock is a character of the text.
TEST_F(QtMainWindowTest, AnEncryptedSessionShowsALockBesideTheSiteField) {
    const QString encrypted = QStringLiteral("\U0001F512 Encrypted (TLS)");
    const struct {
        const char* what;
        bool connected;
        bool control;
        bool shown;
    } cases[] = {{"encrypted", true, true, true},
                 {"plain", true, false, false},
                 {"encrypted again", true, true, true},
                 {"disconnected", false, true, false}};
    for (const auto& c : cases) {
        ftpConnection.connected = c.connected;
        ftpConnection.tls.control = c.control;
        RefreshMainWindowState();
        Wait(0, {}, 0);
        QLabel* label = Gadget(GID_ENCRYPTION)->label;
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), c.shown ? encrypted : QString()) << c.what;
        EXPECT_EQ(label->accessibleName(), label->text()) << c.what;
        if (c.shown) {
            EXPECT_TRUE(label->isVisible()) << c.what;
        }
    }

    ftpConnection.connected = true;
    CloseMainWindow();
    ASSERT_EQ(OpenMainWindow(false), 2);
    Wait(0, {}, 0);
    EXPECT_EQ(Gadget(GID_ENCRYPTION)->label->text(), encrypted) << "a rebuilt window";
    ftpConnection.tls = {};
    ftpConnection.connected = false;
    SetMainWindowState(MainState::NotConnected);
    EXPECT_EQ(Gadget(GID_ENCRYPTION)->label->text(), QString());
}

// With an icon theme the lock is the theme's picture before the words; the
// two hide together while the session is not encrypted.
TEST_F(QtMainWindowTest, TheThemesLockIconGoesWithTheWords) {
    const QString themeBefore = QIcon::themeName();
    const QStringList pathsBefore = QIcon::themeSearchPaths();
    QIcon::setThemeSearchPaths(pathsBefore + QStringList{QStringLiteral("/usr/share/icons")});
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    ASSERT_TRUE(QIcon::hasThemeIcon(QStringLiteral("security-high"))) << "the desktop's usual theme is missing";
    CloseMainWindow();
    ASSERT_EQ(OpenMainWindow(false), 2);

    for (const bool encrypted : {true, false}) {
        ftpConnection.connected = true;
        ftpConnection.tls.control = encrypted;
        RefreshMainWindowState();
        Wait(0, {}, 0);
        const QtGadget* g = Gadget(GID_ENCRYPTION);
        EXPECT_EQ(g->label->text(), encrypted ? QStringLiteral("Encrypted (TLS)") : QString()) << encrypted;
        EXPECT_EQ(g->label->accessibleName(), g->label->text()) << encrypted;
        ASSERT_NE(g->widget, g->label) << "no picture beside the words";
        EXPECT_EQ(g->widget->isVisible(), encrypted);
        const QLabel* picture = g->widget->findChildren<QLabel*>().value(0);
        ASSERT_NE(picture, nullptr);
        EXPECT_FALSE(picture->pixmap().isNull());
        if (encrypted) SaveScreenshot(QStringLiteral("main_window_encrypted.png"));
    }

    ftpConnection.tls = {};
    ftpConnection.connected = false;
    SetMainWindowState(MainState::NotConnected);
    CloseMainWindow();
    QIcon::setThemeName(themeBefore);
    QIcon::setThemeSearchPaths(pathsBefore);
}

// The Site field shares its row with that label: the shortcut of "Site" and
// the name a screen reader gives still lead to the field.
TEST_F(QtMainWindowTest, TheSiteLabelLeadsToTheSiteField) {
    QLineEdit* site = Gadget(GID_SITE)->line;
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->accessibleName(), QStringLiteral("Site"));
    const QLabel* siteLabel = nullptr;
    for (const QLabel* label : Window()->findChildren<QLabel*>())
        if (label->text() == QStringLiteral("&Site")) siteLabel = label;
    ASSERT_NE(siteLabel, nullptr);
    EXPECT_EQ(siteLabel->buddy(), site);
}

}  // namespace
}  // namespace vorlix::toolkit::qt
