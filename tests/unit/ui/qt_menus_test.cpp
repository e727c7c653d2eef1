// The menu strip, the toolbar and the About requester on the Qt backend:
// the real widgets as the user sees them, what they report when used, and
// screenshots in the build directory.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdlib>

#include "QtTestSupport.h"
#include "core/StartupOptions.h"
#include "settings/Settings.h"
#include "settings/SiteList.h"
#include "ui/LogList.h"
#include "ui/MainWindow.h"
#include "ui/MenuStrip.h"
#include "ui/ProjectActions.h"
#include "ui/Toolbar.h"
#include "ui/toolkit/Events.h"
#include "platform/Wait.h"

namespace vorlix::toolkit::qt {
namespace {

// Each test opens the main window itself; SetUp only prepares what opening needs: a temporary
// program directory holding a 48x48 image, VORLIX_ASSIGN_PROGDIR pointing at it, an icon theme,
// and default settings with a fixed size and port name. TearDown closes the window and resets the
// shared globals the tests change (the log, the site list filled by AddHotlistSite,
// toolbarImagesPresent, the startup options and the environment variable), so the next test starts
// from defaults.
class QtMenusTest : public QtToolkitTest {
protected:
    void SetUp() override {
        QtToolkitTest::SetUp();
        // QTemporaryDir creates its directory when constructed; if that failed, every path built
        // from data_ below would be meaningless, so the test stops here.
        ASSERT_TRUE(data_.isValid());
        QDir(data_.path()).mkpath(QStringLiteral("Images"));
        // A filled 48x48 image; the About test recognises the program image by exactly this size,
        // so the two sizes must agree.
        QImage icon(48, 48, QImage::Format_ARGB32);
        icon.fill(QColor(30, 90, 160));
        ASSERT_TRUE(icon.save(data_.path() + QStringLiteral("/Images/Vorlix_ICON.png")));
        // The last argument 1 overwrites any value already in the environment; TearDown unsets it
        // again.
        setenv("VORLIX_ASSIGN_PROGDIR", data_.path().toUtf8().constData(), 1);
        // The offscreen platform knows no icon theme; a desktop's usual one.
        if (!QIcon::themeSearchPaths().contains(QStringLiteral("/usr/share/icons")))
            QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << QStringLiteral("/usr/share/icons"));
        // The theme is set for every test, whether or not the search path was just added.
        QIcon::setThemeName(QStringLiteral("Adwaita"));
        SetDefaultSettings(false);
        settings.LocalDir = "/tmp";
        settings.Width = 760;
        settings.Height = 480;
        // The About text is expected to end with "ARexx - port: VORLIX", so this name and that
        // string must agree.
        startupOptions.portName = "VORLIX";
    }
    void TearDown() override {
        CloseMainWindow();
        ClearLog();
        FreeSiteList(siteList);
        toolbarImagesPresent = false;
        startupOptions = StartupOptions{};
        unsetenv("VORLIX_ASSIGN_PROGDIR");
    }

    // The helpers dereference what FindWindow returns, so they need the main window to be open.
    static QtWindow* Window() { return Qt().FindWindow(MainWindowId()); }
    static std::vector<QToolButton*> ToolButtons() { return Window()->FindGadget(GID_TOOLBAR)->toolButtons; }
    // Indices follow the menu bar's order: 0 is Project and 4 is Hotlist.
    static QMenu* TopMenu(int index) { return Window()->menuBar()->actions().at(index)->menu(); }

    // With `bar` set the node becomes a bar row; the first test adds one with an empty name and
    // expects it as the separator at hotlist[1].
    static void AddHotlistSite(const std::string& name, bool bar = false) {
        auto node = NewSiteNode();
        node->SiteName = name;
        node->HotList = true;
        node->BarLabel = bar;
        AddSiteNode(siteList, std::move(node));
    }


    // data_ lives as long as the fixture, so the image stays on disk for the whole test, including
    // TearDown.
    QTemporaryDir data_;
};

TEST_F(QtMenusTest, MenusAndToolbarAsTheUserSeesThemAndUsesThem) {
    ASSERT_TRUE(CheckToolbarImages());
    settings.ToolBar = true;
    settings.ToolBarText = false;
    AddHotlistSite("Aminet");
    AddHotlistSite("", true);
    AddHotlistSite("Mirror & co");
    ASSERT_EQ(OpenMainWindow(false), 2);
    // Wait lets Qt process pending events before the widgets are inspected.
    RebuildMenus();
    Wait(0, {}, 0);

    QStringList titles;
    for (QAction* a : Window()->menuBar()->actions()) titles << a->text();
    EXPECT_EQ(titles, (QStringList{"Project", "Files", "Sort", "Settings", "Hotlist"}));
    const QList<QAction*> project = TopMenu(0)->actions();
    // The count includes separators: index 5 is a separator and index 12 is Quit.
    ASSERT_EQ(project.size(), 13);
    EXPECT_EQ(project[12]->text(), QStringLiteral("Quit"));
    EXPECT_EQ(project[12]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    EXPECT_TRUE(project[5]->isSeparator());
    const QList<QAction*> hotlist = TopMenu(4)->actions();
    ASSERT_EQ(hotlist.size(), 3);
    EXPECT_TRUE(hotlist[1]->isSeparator());
    // In a Qt action text a single "&" marks the shortcut letter, so a literal "&" is doubled; the
    // site "Mirror & co" therefore reads "Mirror && co".
    EXPECT_EQ(hotlist[2]->text(), QStringLiteral("Mirror && co"));  // "&" shown as itself

    // Images only: each button still says what it is.
    const std::vector<QToolButton*> buttons = ToolButtons();
    ASSERT_EQ(buttons.size(), 11u);
    for (QToolButton* b : buttons) {
        EXPECT_FALSE(b->icon().isNull());
        EXPECT_EQ(b->toolButtonStyle(), ::Qt::ToolButtonIconOnly);
    }
    EXPECT_EQ(buttons[6]->accessibleName(), QStringLiteral("Makedir"));
    EXPECT_EQ(buttons[6]->toolTip(), QStringLiteral("Makedir"));
    // Not connected: only Connect and Settings are usable.
    for (size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(buttons[i]->isEnabled(), i == 0 || i == 10) << i;
    SaveScreenshot(Window(), QStringLiteral("main_window_toolbar_images.png"));

    // A menu is popped up so it can be grabbed, and hidden before the next one pops up.
    TopMenu(4)->popup(Window()->mapToGlobal(QPoint(10, 10)));
    SaveScreenshot(TopMenu(4), QStringLiteral("menu_hotlist.png"));
    TopMenu(4)->hide();
    TopMenu(0)->popup(Window()->mapToGlobal(QPoint(10, 10)));
    SaveScreenshot(TopMenu(0), QStringLiteral("menu_project.png"));
    TopMenu(0)->hide();

    // What the widgets report reaches the dispatch as menu numbers and
    // button numbers.
    hotlist[2]->trigger();
    // Both queue events; Wait delivers them, and NextEvent hands them back in order: the menu pick
    // first, then the button.
    buttons[10]->click();
    Wait(0, {}, 0);
    InputEvent event;
    ASSERT_TRUE(NextEvent(MainWindowId(), event));
    EXPECT_EQ(event.cls, EventClass::MenuPick);
    // Item 2 is the third action, the same one as hotlist[2], so the separator counts as an item.
    EXPECT_EQ((MenuNumber{event.menu, event.item, event.sub}), (MenuNumber{4, 2, kNoSub}));
    // The menu item carries the picked site's id as user data; row 2 is the third site added.
    EXPECT_EQ(MenuUserData(MainWindowId(), {4, 2, kNoSub}), siteList.rows[2].node->id.value);
    ASSERT_TRUE(NextEvent(MainWindowId(), event));
    EXPECT_EQ(event.cls, EventClass::GadgetUp);
    EXPECT_EQ(event.gadget, GID_TOOLBAR);
    // The code is the clicked button's index, buttons[10].
    EXPECT_EQ(event.code, 10);
}

TEST_F(QtMenusTest, TextToolbarWithoutImages) {
    settings.ToolBar = false;
    settings.ToolBarText = true;
    ASSERT_EQ(OpenMainWindow(false), 2);
    Wait(0, {}, 0);
    const std::vector<QToolButton*> buttons = ToolButtons();
    ASSERT_EQ(buttons.size(), 11u);
    EXPECT_EQ(buttons[3]->text(), QStringLiteral("Reload"));
    EXPECT_EQ(buttons[3]->toolButtonStyle(), ::Qt::ToolButtonTextOnly);
    // In this configuration every button is enabled, unlike the image toolbar above, where only
    // buttons 0 and 10 are.
    for (QToolButton* b : buttons) EXPECT_TRUE(b->isEnabled());
    SaveScreenshot(Window(), QStringLiteral("main_window_toolbar_text.png"));
}

TEST_F(QtMenusTest, AboutShowsTheProgramImageAndItsText) {
    toolbarImagesPresent = true;
    ASSERT_EQ(OpenMainWindow(false), 2);
    bool seen = false;
    // ShowAbout blocks in a modal loop, so the checks are scheduled 100 ms ahead and run inside
    // it; setting `seen` proves they ran before ShowAbout returned.
    Later(100, [this, &seen] {
        QWidget* about = QApplication::activeModalWidget();
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(about->windowTitle(), QStringLiteral("About Vorlix..."));
        bool image = false, text = false;
        for (QLabel* l : about->findChildren<QLabel*>()) {
            // The 48x48 size matches the image written in SetUp.
            image = image || l->pixmap().size() == QSize(48, 48);
            text = text || (l->text().contains(QStringLiteral("AISS: Yes")) &&
                            l->text().endsWith(QStringLiteral("ARexx - port: VORLIX")));
        }
        EXPECT_TRUE(image);
        EXPECT_TRUE(text);
        SaveScreenshot(about, QStringLiteral("about.png"));
        // Clicking OK ends the modal requester; without it ShowAbout would not return.
        for (QPushButton* b : about->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("OK")) b->click();
        seen = true;
    });
    ShowAbout();
    EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace vorlix::toolkit::qt
