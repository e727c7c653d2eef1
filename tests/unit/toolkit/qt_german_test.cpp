// The main window on the Qt backend in a German session: menus, keys and
// window texts come from the shipped German catalog. Writes a screenshot.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "BuildInfo.h"
#include "QtTestSupport.h"
#include "platform/Catalog.h"
#include "settings/Settings.h"
#include "ui/LogList.h"
#include "ui/MainWindow.h"
#include "ui/MenuTemplate.h"

namespace vorlix::toolkit::qt {
namespace {

class QtGermanTest : public QtToolkitTest {
protected:
    void SetUp() override {
        QtToolkitTest::SetUp();
        // The build's data directory holds the compiled catalogs; start-up
        // opens the catalog and localises the menus in this order too.
        setenv("VORLIX_ASSIGN_PROGDIR", VORLIX_BUILD_DATA_DIR, 1);
        unsetenv("LANGUAGE");
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        setenv("LANG", "de_DE.UTF-8", 1);
        ASSERT_TRUE(OpenCatalog());
        LocalizeMenus();
        SetDefaultSettings(false);
        settings.LocalDir = "/tmp";
        // The size the other window tests of this program open with: the
        // run keeps the size of the last close.
        settings.Width = 700;
        settings.Height = 450;
        quitRequested = false;
    }
    void TearDown() override {
        CloseMainWindow();
        ClearLog();
        CloseCatalog();
        LocalizeMenus();
        unsetenv("VORLIX_ASSIGN_PROGDIR");
        unsetenv("LANG");
    }
};

TEST_F(QtGermanTest, MainWindowSpeaksGerman) {
    ASSERT_EQ(OpenMainWindow(false), 2);
    QtWindow* window = Qt().FindWindow(MainWindowId());
    ASSERT_NE(window, nullptr);

    const QList<QAction*> titles = window->menuBar()->actions();
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_EQ(titles.front()->text(), QStringLiteral("Projekt"));
    QMenu* project = titles.front()->menu();
    ASSERT_NE(project, nullptr);
    auto action = [project](const QString& text) -> QAction* {
        for (QAction* a : project->actions())
            if (a->text() == text) return a;
        return nullptr;
    };
    for (const char* label : {"Verbinden...", "Trennen", "Neu verbinden", "FTP-Befehl senden", "Minimieren",
                              "Über Vorlix...", "Beenden"}) {
        EXPECT_NE(action(QString::fromUtf8(label)), nullptr) << label;
    }
    ASSERT_NE(action(QStringLiteral("Beenden")), nullptr);
    EXPECT_EQ(action(QStringLiteral("Beenden"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    EXPECT_EQ(action(QStringLiteral("Quit")), nullptr);

    SaveScreenshot(window, QStringLiteral("main_window_de.png"));
}

// In German, at 800 pixels wide and narrower, every toolbar button stays
// in the window: the buttons wrap onto a further row instead of hiding.
TEST_F(QtGermanTest, EveryToolbarButtonStaysInANarrowWindow) {
    settings.ToolBar = false;
    settings.ToolBarText = true;
    ASSERT_EQ(OpenMainWindow(false), 2);
    QtWindow* window = Qt().FindWindow(MainWindowId());
    ASSERT_NE(window, nullptr);
    const std::vector<QToolButton*>& buttons = window->FindGadget(GID_TOOLBAR)->toolButtons;
    ASSERT_EQ(buttons.size(), 11u);
    const QSize opened = window->size();
    for (const int width : {800, 500}) {
        window->resize(width, window->height());
        QApplication::processEvents();
        const QRect inside = window->centralWidget()->rect();
        int rows = 0;
        int lastTop = -1;
        for (QToolButton* b : buttons) {
            EXPECT_TRUE(b->isVisible()) << width << " " << b->text().toStdString();
            const QRect at(b->mapTo(window->centralWidget(), QPoint(0, 0)), b->size());
            EXPECT_TRUE(inside.contains(at)) << width << " " << b->text().toStdString();
            EXPECT_GE(b->width(), b->sizeHint().width()) << width << " " << b->text().toStdString();
            if (at.top() != lastTop) ++rows;
            lastTop = at.top();
        }
        EXPECT_LE(window->width(), std::max(width, window->minimumSizeHint().width()));
        if (width == 500) {
            EXPECT_GE(rows, 2) << "the buttons wrap";
        }
    }
    SaveScreenshot(window, QStringLiteral("main_window_de_narrow.png"));
    // The run keeps the size of the last close: leave it as it opened.
    window->resize(opened);
    QApplication::processEvents();
}

}  // namespace
}  // namespace vorlix::toolkit::qt
