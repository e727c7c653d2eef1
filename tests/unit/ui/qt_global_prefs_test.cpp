// The global preferences window on the Qt backend: what a screen reader
// hears of each control, the five pages with a screenshot of each in the
// build directory, and editing with OK against Esc.
#include <QAbstractButton>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <map>
#include <string>

#include "QtTestSupport.h"
#include "SettingsGlobalsGuard.h"
#include "settings/Settings.h"
#include "ui/GlobalPrefsWindow.h"
#include "ui/LogList.h"
#include "ui/MainWindow.h"

namespace vorlix::toolkit::qt {
namespace {

// This fixture opens the main window with known settings; the prefs window itself is only opened
// inside each test.
class QtGlobalPrefsTest : public QtToolkitTest {
protected:
    void SetUp() override {
        QtToolkitTest::SetUp();
        // Fixed values give the General and Proxy pages some content to show. Both flags are reset
        // so the assertions only see what this test changes.
        SetDefaultSettings(false);
        settings.LocalDir = "/tmp";
        settings.AnonymousPW = "me@example.org";
        settings.ProxyServer = "proxy.example.org";
        settingsChanged = false;
        quitRequested = false;
        ASSERT_EQ(OpenMainWindow(false), 2);
    }
    void TearDown() override {
        CloseMainWindow();
        // Clearing the log removes any rows added during the test.
        ClearLog();
    }

    // Both helpers are only valid while the prefs window is open, because G dereferences
    // PrefsWindow(). They are therefore called only from Later callbacks.
    static QtWindow* PrefsWindow() { return Qt().FindWindow(GlobalPrefsWindowId()); }
    static QtGadget* G(GadgetId id) { return PrefsWindow()->FindGadget(id); }

    // Clicks the tab of `page`; `then` runs once the window has shown it.
    static void ShowPage(int page, std::function<void()> then) {
        G(GID_GP_TABS)->tabs->setCurrentIndex(page);
        // The 100 ms delay gives the window time to switch its stacked pages before `then` checks
        // them.
        Later(100, std::move(then));
    }

    // Shows each page from `page` on through its tab, takes its picture,
    // then cancels.
    static void ShootPagesFrom(int page, int* shot) {
        // Each page's callback schedules the next page, so the pages are shot in order. files is
        // indexed by page, so the PREFS_PAGE values must run 0 to 4 in this order. The last page
        // cancels, which closes the window.
        ShowPage(page, [page, shot] {
            EXPECT_EQ(G(GID_GP_PAGES)->pages->currentIndex(), page);
            const char* files[] = {"general", "aminet", "display", "proxy", "log"};
            SaveScreenshot(PrefsWindow(), QStringLiteral("global_preferences_%1.png").arg(files[page]));
            ++*shot;
            if (page < PREFS_PAGE_LOG) {
                ShootPagesFrom(page + 1, shot);
            } else {
                // Cancel rather than OK, so the test can assert that no setting changed.
                G(GID_GP_CANCEL)->button->click();
            }
        });
    }

    test::SettingsGlobalsGuard guard_;
};

TEST_F(QtGlobalPrefsTest, NamesEveryControlAndShowsEachPage) {
    bool named = false;
    int pagesShot = 0;
    // The test expects OpenGlobalPrefs to return only after the window closes, so every check is
    // scheduled with Later before the call. An ASSERT inside the lambda leaves only the lambda.
    Later(200, [&] {
        QtWindow* window = PrefsWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Vorlix Global Preferences"));
        const std::map<GadgetId, QString> names = {
            {GID_GP_ANONYMOUS_PW, "Anonymous password"},
            {GID_GP_VIEW_COMMAND, "View command"},
            {GID_GP_LOCAL_DIR, "Default local drawer"},
            {GID_GP_BUFFER_SIZE, "Buffer size"},
            {GID_GP_CACHE_SIZE, "Directory cache size"},
            {GID_GP_DELETE_FILES, "Delete viewed files"},
            {GID_GP_NO_PREFS_WARNING, "Disable Prefs warning"},
            {GID_GP_IGNORE_CASE, "Ignore case"},
            {GID_GP_BEEP, "Beep after transfer"},
            {GID_GP_PASSIVE, "Passive data connections"},
            {GID_GP_HIDE_DRAWERS, "Hide drawers"},
            {GID_GP_PRESERVE_PATH, "Preserve filepath"},
            {GID_GP_SHOW_MOTD, "Show MOTD-file"},
            {GID_GP_GET_README, "Download readme"},
            {GID_GP_DEFAULT_SCREEN, "Open on default public screen"},
            {GID_GP_PUBSCREEN, "Public screen"},
            {GID_GP_SYSTEM_FONTS, "Use system fonts"},
            {GID_GP_FONT, "Interface font"},
            {GID_GP_LIST_FONT, "Filelist font"},
            {GID_GP_TOOLBAR_GRAPHICS, "Show toolbar graphics"},
            {GID_GP_TOOLBAR_TEXT, "Show toolbar text"},
            {GID_GP_PROXY_HOST, "Proxy host"},
            {GID_GP_PROXY_PORT, "Proxy port"},
            {GID_GP_DEFAULT_PROXY, "Use proxy per default"},
            {GID_GP_SHOW_LOG, "Show Log"},
            {GID_GP_LOG_LINES, "Number of lines in log"},
            {GID_GP_OK, "OK"},
            {GID_GP_CANCEL, "Cancel"},
        };
        for (const auto& [id, name] : names) {
            const QtGadget* g = G(id);
            // A chooser has both a field and a button, and both must carry the label's name; every
            // control must have at least one of the two.
            ASSERT_NE(g, nullptr) << id;
            // A chooser's field and its button are both named by the label.
            if (g->line) {
                EXPECT_EQ(g->line->accessibleName(), name) << id;
            }
            if (g->button) {
                EXPECT_EQ(g->button->accessibleName(), name) << id;
            }
            EXPECT_TRUE(g->line || g->button) << id;
        }
        QTabBar* tabs = G(GID_GP_TABS)->tabs;
        ASSERT_EQ(tabs->count(), 5);
        const QString titles[] = {"General", "Aminet", "Display", "Proxy", "Log"};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(tabs->tabText(i), titles[i]);
        EXPECT_EQ(G(GID_GP_ANONYMOUS_PW)->line->maxLength(), 50);
        EXPECT_EQ(G(GID_GP_HIDE_DRAWERS)->line->maxLength(), 511);
        // With the settings from SetUp, the proxy host control starts disabled.
        EXPECT_FALSE(G(GID_GP_PROXY_HOST)->widget->isEnabled());
        EXPECT_FALSE(G(GID_GP_PRESERVE_PATH)->button->isChecked());
        named = true;

        ShootPagesFrom(PREFS_PAGE_GENERAL, &pagesShot);
    });
    EXPECT_TRUE(OpenGlobalPrefs());
    // These show that the callbacks really ran before OpenGlobalPrefs returned.
    EXPECT_TRUE(named);
    EXPECT_EQ(pagesShot, 5);
    EXPECT_FALSE(settingsChanged);
}

TEST_F(QtGlobalPrefsTest, EscapeKeepsTheSettingsOkTakesThemAndRebuildsTheMainWindow) {
    // The copy lets the test check that Esc dropped the typed password.
    const Settings before = settings;
    Later(200, [] {
        QLineEdit* password = G(GID_GP_ANONYMOUS_PW)->line;
        password->selectAll();
        QTest::keyClicks(password, QStringLiteral("you@example.org"));
        // Keys reach the window's hook through the widget that has the focus.
        QWidget* focus = QApplication::focusWidget();
        // Escape goes to the focused widget, falling back to the window when nothing has the
        // focus.
        QTest::keyClick(focus ? focus : PrefsWindow(), Qt::Key_Escape);
    });
    EXPECT_TRUE(OpenGlobalPrefs());
    EXPECT_EQ(settings.AnonymousPW, before.AnonymousPW);
    EXPECT_FALSE(settingsChanged);

    const WindowId mainBefore = MainWindowId();
    // Forcing PassiveMode off makes the single click on the passive control a known change to on.
    settings.PassiveMode = false;  // the click below turns it on
    Later(200, [] {
        QLineEdit* password = G(GID_GP_ANONYMOUS_PW)->line;
        password->selectAll();
        QTest::keyClicks(password, QStringLiteral("you@example.org"));
        QLineEdit* buffer = G(GID_GP_BUFFER_SIZE)->line;
        buffer->selectAll();
        QTest::keyClicks(buffer, QStringLiteral("65536"));
        G(GID_GP_PASSIVE)->button->click();
        ShowPage(PREFS_PAGE_LOG, [] {
            G(GID_GP_SHOW_LOG)->button->click();
            Later(100, [] {
                // Turning Show Log off must disable the log-lines field before OK is pressed.
                EXPECT_FALSE(G(GID_GP_LOG_LINES)->widget->isEnabled());
                G(GID_GP_OK)->button->click();
            });
        });
    });
    EXPECT_TRUE(OpenGlobalPrefs());
    EXPECT_EQ(settings.AnonymousPW, "you@example.org");
    EXPECT_EQ(settings.BufferSize, 65536u);
    EXPECT_TRUE(settings.PassiveMode);
    EXPECT_FALSE(settings.Log);
    EXPECT_TRUE(settingsChanged);
    // Accepting changed settings rebuilds the main window under a new id. With the log off, the
    // new window has no log gadget.
    EXPECT_NE(MainWindowId(), mainBefore);
    ASSERT_TRUE(MainWindowOpen());
    EXPECT_TRUE(Qt().FindWindow(MainWindowId())->isVisible());
    EXPECT_EQ(Qt().FindWindow(MainWindowId())->FindGadget(GID_LOG), nullptr);
}

}  // namespace
}  // namespace vorlix::toolkit::qt
