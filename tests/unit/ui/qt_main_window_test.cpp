// The main window on the Qt backend (offscreen): the three states as the
// user sees them (a screenshot of each under the build directory), the keys
// and the wheel on the real widgets, and what a screen reader is told.
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <memory>
#include <string>
#include <vector>

#include "QtMainWindowFixture.h"
#include "core/SessionState.h"
#include "listing/FileListView.h"
#include "platform/Wait.h"
#include "settings/Settings.h"
#include "ui/LogList.h"
#include "ui/MainWindow.h"

namespace vorlix::toolkit::qt {
namespace {

class QtMainWindowTest : public QtMainWindowFixture {
protected:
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
        SetMainWindowState(1);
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
        int state;
        bool aminet;
        const char* shot;
    };
    const Case cases[] = {{0, false, "main_window_not_connected.png"},
                          {1, false, "main_window_connected.png"},
                          {2, false, "main_window_rows_tagged.png"},
                          {2, true, "main_window_aminet.png"}};
    for (const Case& c : cases) {
        sessionState.aminetMode = c.aminet;
        if (c.state == 0) {
            SetMainWindowState(0);
        } else {
            ShowListing(40);
            if (c.state == 2) {
                list_->rows[2].tagged = list_->rows[3].tagged = true;
                ShowDirList(false);
                SetMainWindowState(2);
            }
        }
        Wait(0, {}, 0);
        const bool directoryGadgets = c.state != 0 && !c.aminet;
        EXPECT_EQ(Gadget(GID_DRAWER)->widget->isEnabled(), directoryGadgets) << c.shot;
        EXPECT_EQ(Gadget(GID_DIRCHOOSER)->widget->isEnabled(), directoryGadgets) << c.shot;
        EXPECT_TRUE(Gadget(GID_SITE)->widget->isEnabled()) << c.shot;
        ListTable* files = Gadget(GID_FILELIST)->list;
        EXPECT_EQ(files->model()->columnCount(), c.state == 0 ? 1 : 6) << c.shot;
        // The welcome list's logo row leaves no tall row behind in a listing.
        if (c.state != 0) {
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

TEST_F(QtMainWindowTest, PagingKeysScrollTheFileListAndTheSiteFieldKeepsHomeAndEnd) {
    ShowListing(300);
    ListTable* files = Gadget(GID_FILELIST)->list;
    QScrollBar* bar = files->verticalScrollBar();
    files->setFocus();
    QTest::keyClick(files, Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
    QTest::keyClick(files, Qt::Key_Home);
    EXPECT_EQ(bar->value(), 0);
    QTest::keyClick(files, Qt::Key_PageDown);
    EXPECT_EQ(bar->value(), bar->pageStep());
    QTest::keyClick(files, Qt::Key_Down);
    EXPECT_EQ(bar->value(), bar->pageStep() + 1);

    QLineEdit* site = Gadget(GID_SITE)->line;
    site->setFocus();
    QTest::keyClicks(site, QStringLiteral("ftp.example.org"));
    QTest::keyClick(site, Qt::Key_Home);
    EXPECT_EQ(site->cursorPosition(), 0);
    EXPECT_EQ(bar->value(), bar->pageStep() + 1);  // the list stayed
    QTest::keyClick(site, Qt::Key_PageUp);
    EXPECT_EQ(bar->value(), 1);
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
    EXPECT_EQ(cells->cellAt(1, 1)->text(QAccessible::Name), QStringLiteral("4096"));
    EXPECT_EQ(cells->cellAt(0, 2)->text(QAccessible::Name), QStringLiteral("(dir)"));
}

}  // namespace
}  // namespace vorlix::toolkit::qt
