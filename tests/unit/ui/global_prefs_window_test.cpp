// The global preferences window over the headless toolkit: what it shows,
// which gadgets it greys, OK against Cancel, Esc and the close gadget, and
// when the main window is built again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ExpectSameSettings.h"
#include "ScopedEnvironment.h"
#include "SiteWindowScript.h"
#include "TempDirectory.h"
#include "core/SessionQuery.h"
#include "core/SessionState.h"
#include "ftp/ControlConnection.h"
#include "ftp/RemoteSession.h"
#include "platform/BreakSignals.h"
#include "settings/Settings.h"
#include "ui/GlobalPrefsWindow.h"
#include "ui/LogList.h"
#include "ui/MainWindow.h"
#include "ui/toolkit/Events.h"
#include "ui/toolkit/Window.h"
#include "ui/toolkit/headless/Headless.h"

namespace vorlix {
namespace {

namespace tk = toolkit;
namespace headless = toolkit::headless;

// The preferences window while it is open; after it closes it is tk::kNoWindow, as Run checks. The
// helpers below all address it, so a script step names only the gadget.
tk::WindowId Win() { return GlobalPrefsWindowId(); }
void Type(GlobalPrefsGadget id, const std::string& text) { headless::TypeText(Win(), id, text); }
void Click(GlobalPrefsGadget id, int code = 0) { headless::ClickGadget(Win(), id, code); }
// Pages are switched by clicking the tab gadget with the page as its code; gadgets of a page not
// shown cannot be reached.
void ShowPage(GlobalPrefsPage page) { Click(GID_GP_TABS, page); }
bool Disabled(GlobalPrefsGadget id) { return tk::GadgetDisabled(Win(), id); }
std::string Text(GlobalPrefsGadget id) { return tk::GadgetText(Win(), id); }
int64_t Value(GlobalPrefsGadget id) { return tk::GadgetValue(Win(), id); }

// Each test opens a fresh main window with these settings and records its id in main_, so a
// rebuild shows up as a changed id.
class GlobalPrefsWindowTest : public test::SiteWindowTest {
protected:
    void SetUp() override {
        SiteWindowTest::SetUp();
        settings.LocalDir = "RAM:";
        settings.AnonymousPW = "me@example.org";
        settings.ProxyServer = "proxy.example.org";
        settings.ProxyPort = 3128;
        settings.DefaultProxy = true;
        settings.PreserveAminetDir = true;
        quitRequested = false;
        // OpenMainWindow is expected to return 2 here; SetUp stops if it does not.
        ASSERT_EQ(OpenMainWindow(false), 2);
        main_ = MainWindowId();
    }
    void TearDown() override {
        // A window state left connected would carry over into the next window.
        SetMainWindowState(MainState::NotConnected);
        CloseMainWindow();
        ClearLog();
        // Clears the remote session so that a site set by the last test is not shown in the next
        // main window.
        SessionRemote() = RemoteSession{};
        ftpConnection.connected = false;
        SiteWindowTest::TearDown();
    }

    // Runs the window with `steps` and checks how it ended.
    void Run(std::vector<std::function<void()>> steps) {
        // The steps run in order while OpenGlobalPrefs holds the window open. Afterwards every
        // step must have run, the window must be closed, and the busy pointer it set on the main
        // window must be gone.
        Script(std::move(steps));
        EXPECT_TRUE(OpenGlobalPrefs());
        ExpectScriptDone();
        EXPECT_EQ(Win(), tk::kNoWindow);
        EXPECT_FALSE(headless::BusyPointer(MainWindowId()));
    }
    // A new id alone is not enough: the new main window must also be open.
    bool MainWindowRebuilt() const { return MainWindowId() != main_ && MainWindowOpen(); }

    tk::WindowId main_ = tk::kNoWindow;
};

TEST_F(GlobalPrefsWindowTest, ShowsTheSettingsOnTheGeneralPageAndOkWithoutEditsChangesNothing) {
    settings.FontName = "DejaVu Sans.font";
    settings.FontSize = 16;
    settings.ListFontName.reset();  // shows the file list's font: the desktop's
    const Settings before = settings;
    Run({[] {
        EXPECT_EQ(tk::WindowTitle(Win()), "Vorlix Global Preferences");
        // The main window shows the busy pointer for as long as the preferences window is open.
        EXPECT_TRUE(headless::BusyPointer(MainWindowId()));
        EXPECT_EQ(Value(GID_GP_TABS), PREFS_PAGE_GENERAL);
        EXPECT_EQ(Value(GID_GP_PAGES), PREFS_PAGE_GENERAL);
        EXPECT_EQ(Text(GID_GP_ANONYMOUS_PW), "me@example.org");
        EXPECT_EQ(Text(GID_GP_VIEW_COMMAND), *settings.ViewCommand);
        EXPECT_EQ(Text(GID_GP_LOCAL_DIR), "RAM:");
        EXPECT_EQ(Value(GID_GP_BUFFER_SIZE), settings.BufferSize);
        EXPECT_EQ(Value(GID_GP_CACHE_SIZE), settings.CacheSize);
        EXPECT_EQ(Value(GID_GP_IGNORE_CASE), settings.IgnoreCase ? 1 : 0);
        EXPECT_EQ(Value(GID_GP_PASSIVE), 1);  // passive by default
        EXPECT_EQ(Text(GID_GP_PROXY_HOST), "proxy.example.org");
        EXPECT_EQ(Value(GID_GP_PROXY_PORT), 3128);
        EXPECT_EQ(Value(GID_GP_DEFAULT_PROXY), 1);
        EXPECT_EQ(Text(GID_GP_PUBSCREEN), "Workbench");
        // The gadget shows the font without the ".font" of the setting: "DejaVu Sans.font" at 16
        // shows as {"DejaVu Sans", 16}.
        EXPECT_EQ(tk::GadgetFont(Win(), GID_GP_FONT), (tk::FontSpec{"DejaVu Sans", 16}));
        // The unset list font shows as the toolkit's default font.
        EXPECT_EQ(tk::GadgetFont(Win(), GID_GP_LIST_FONT), headless::kHeadlessDefaultFont);
        EXPECT_EQ(Value(GID_GP_LOG_LINES), 200);
        // Only one window at a time.
        EXPECT_FALSE(OpenGlobalPrefs());
        Click(GID_GP_OK);
    }});
    // The file list's font stays unset (the main window goes on choosing
    // it), and nothing else moved.
    test::ExpectSameSettings(settings, before);
    EXPECT_FALSE(MainWindowRebuilt());

    main_ = MainWindowId();
    // Cleared here so that a false value afterwards comes from this run alone.
    settingsChanged = false;
    Run({[] { Click(GID_GP_OK); }});
    EXPECT_FALSE(settingsChanged);
    EXPECT_FALSE(reopenMainWindow);
    EXPECT_EQ(MainWindowId(), main_);
}

// The user edits a gadget on every page; `close` then ends the window.
std::vector<std::function<void()>> EditEveryPage(std::function<void()> close) {
    // Each lambda is one step; a step that ends with ShowPage leaves the next step on that page,
    // where its gadgets can be reached.
    return {[] {
                Type(GID_GP_ANONYMOUS_PW, "you@example.org");
                Type(GID_GP_VIEW_COMMAND, "");
                // The file requester answers with a 125-character path; OK stores only its first
                // 99 characters.
                headless::QueueFileRequestAnswer("/srv/" + std::string(120, 'd'), {});
                Click(GID_GP_LOCAL_DIR);
                // 8192 is what the gadget makes of the 100 typed, as the expected settings below
                // show.
                Type(GID_GP_BUFFER_SIZE, "100");  // below the least: the gadget corrects it
                // Above the gadget's range; it ends up as 10.
                Type(GID_GP_CACHE_SIZE, "50");
                Click(GID_GP_DELETE_FILES, 0);
                Click(GID_GP_NO_PREFS_WARNING, 1);
                Click(GID_GP_IGNORE_CASE, 0);
                Click(GID_GP_BEEP, 1);
                Click(GID_GP_PASSIVE, 1);
                ShowPage(PREFS_PAGE_AMINET);
            },
            [] {
                Type(GID_GP_HIDE_DRAWERS, "#?.(jpg|gif)");
                Click(GID_GP_SHOW_MOTD, 0);
                Click(GID_GP_GET_README, 0);
                ShowPage(PREFS_PAGE_DISPLAY);
            },
            [] {
                Click(GID_GP_DEFAULT_SCREEN, 0);
                Click(GID_GP_SYSTEM_FONTS, 0);
                Click(GID_GP_TOOLBAR_GRAPHICS, 0);
                Click(GID_GP_TOOLBAR_TEXT, 0);
            },
            [] {
                // The switches clicked in the last step have ungreyed the screen and font gadgets
                // by now; typing into them in the same step would not be taken.
                Type(GID_GP_PUBSCREEN, "HDMI-1");
                // A size of 300 is stored as 255.
                headless::QueueFontRequestAnswer({"Hack", 300});
                Click(GID_GP_FONT);
                headless::QueueFontRequestAnswer({"Hack", 9});
                Click(GID_GP_LIST_FONT);
                ShowPage(PREFS_PAGE_LOG);
            },
            [close] {
                Type(GID_GP_LOG_LINES, "50");
                Click(GID_GP_SHOW_LOG, 0);
                // The caller decides whether the edits end with OK or are thrown away.
                close();
            }};
}

TEST_F(GlobalPrefsWindowTest, OkTakesEveryEditCancelEscapeAndCloseKeepTheSettings) {
    settings.ToolBar = true;
    settings.PassiveMode = false;  // so that the edit turns it on
    const std::vector<std::pair<const char*, std::function<void()>>> cancels = {
        {"Cancel", [] { Click(GID_GP_CANCEL); }},
        {"Escape", [] { EXPECT_TRUE(headless::InjectRawInput(Win(), {.key = tk::RawKey::Escape})); }},
        {"close gadget", [] { headless::PressCloseGadget(Win()); }},
        // The program told to end (SIGTERM) does not wait for the user.
        {"termination", [] { RaiseBreaks(BREAK_TERM); }},
    };
    const Settings before = settings;
    // Each way of leaving the window without OK must undo all the edits of EditEveryPage.
    for (const auto& [name, cancel] : cancels) {
        SCOPED_TRACE(name);
        Run(EditEveryPage(cancel));
        // Clears the break signals that the termination case raised, so they do not end the next
        // run at once.
        TakeBreaks(BREAK_C | BREAK_TERM);
        test::ExpectSameSettings(settings, before);
        EXPECT_FALSE(settingsChanged);
        EXPECT_FALSE(reopenMainWindow);
        EXPECT_EQ(MainWindowId(), main_);
    }

    // The same edits ended with OK must all be taken, with the corrections the gadgets made.
    Run(EditEveryPage([] { Click(GID_GP_OK); }));
    Settings expected = before;
    expected.AnonymousPW = "you@example.org";
    expected.ViewCommand.reset();
    // Only the first 99 characters of the path chosen in the requester remain.
    expected.LocalDir = ("/srv/" + std::string(120, 'd')).substr(0, 99);
    expected.BufferSize = 8192;
    expected.CacheSize = 10;
    expected.DeleteFiles = false;
    expected.SavePrefsSilently = true;
    expected.IgnoreCase = false;
    expected.DisplayBeep = true;
    expected.PassiveMode = true;
    expected.HideADTPattern = "#?.(jpg|gif)";
    expected.ShowMOTD = false;
    expected.GetReadme = false;
    expected.OpenOnDefaultScreen = false;
    expected.PubScreen = "HDMI-1";
    expected.UseDefaultFonts = false;
    expected.FontName = "Hack.font";
    expected.FontSize = 255;  // the settings keep a font's size in a byte
    expected.ListFontName = "Hack.font";
    expected.ListFontSize = 9;
    expected.ToolBar = false;
    expected.ToolBarText = false;
    expected.LogLines = 50;
    expected.Log = false;
    test::ExpectSameSettings(settings, expected);
    EXPECT_TRUE(settingsChanged);
    EXPECT_TRUE(reopenMainWindow);
    // Toolbar, log, screen and font edits all ask for a rebuild.
    ASSERT_TRUE(MainWindowRebuilt());
    // The new window follows the new settings.
    EXPECT_FALSE(headless::HasGadget(MainWindowId(), GID_LOG));
    EXPECT_FALSE(headless::HasGadget(MainWindowId(), GID_TOOLBAR));
}

TEST_F(GlobalPrefsWindowTest, SwitchesGreyTheirGadgetsAndTheShownOnlyOnesStayGrey) {
    settings.OpenOnDefaultScreen = true;
    settings.UseDefaultFonts = true;
    settings.Log = false;
    settings.ProxyServer = "proxy.example.org";
    Run({[] {
             // Gadgets of hidden pages cannot be reached.
             Type(GID_GP_HIDE_DRAWERS, "#?");
             EXPECT_EQ(Text(GID_GP_HIDE_DRAWERS), "");
             EXPECT_TRUE(Disabled(GID_GP_PUBSCREEN));
             EXPECT_TRUE(Disabled(GID_GP_FONT));
             EXPECT_TRUE(Disabled(GID_GP_LIST_FONT));
             EXPECT_TRUE(Disabled(GID_GP_LOG_LINES));
             for (const GlobalPrefsGadget id : {GID_GP_PROXY_HOST, GID_GP_PROXY_PORT, GID_GP_DEFAULT_PROXY})
                 EXPECT_TRUE(Disabled(id)) << id;
             EXPECT_TRUE(Disabled(GID_GP_PRESERVE_PATH));
             // The gadget is greyed and shows off, and it stays so even when clicked (on the
             // Aminet page below).
             EXPECT_EQ(Value(GID_GP_PRESERVE_PATH), 0);  // although the setting is on
             ShowPage(PREFS_PAGE_AMINET);
         },
         [] {
             EXPECT_EQ(Value(GID_GP_PAGES), PREFS_PAGE_AMINET);
             Click(GID_GP_PRESERVE_PATH, 1);
             EXPECT_EQ(Value(GID_GP_PRESERVE_PATH), 0);
             ShowPage(PREFS_PAGE_DISPLAY);
         },
         [] {
             // Turning both switches off ungreys the screen and font gadgets; the next step checks
             // this.
             Click(GID_GP_DEFAULT_SCREEN, 0);
             Click(GID_GP_SYSTEM_FONTS, 0);
         },
         [] {
             EXPECT_FALSE(Disabled(GID_GP_PUBSCREEN));
             EXPECT_FALSE(Disabled(GID_GP_FONT));
             EXPECT_FALSE(Disabled(GID_GP_LIST_FONT));
             // Turned back on, so the step after Show Log sees those gadgets greyed again.
             Click(GID_GP_DEFAULT_SCREEN, 1);
             Click(GID_GP_SYSTEM_FONTS, 1);
             ShowPage(PREFS_PAGE_LOG);
         },
         [] {
             // Show Log on ungreys the log lines gadget.
             Click(GID_GP_SHOW_LOG, 1);
         },
         [] {
             EXPECT_TRUE(Disabled(GID_GP_PUBSCREEN));
             EXPECT_TRUE(Disabled(GID_GP_FONT));
             EXPECT_FALSE(Disabled(GID_GP_LOG_LINES));
             Click(GID_GP_SHOW_LOG, 0);
         },
         [] {
             EXPECT_TRUE(Disabled(GID_GP_LOG_LINES));
             ShowPage(PREFS_PAGE_PROXY);
         },
         [] {
             // The proxy gadgets are greyed, so neither the host nor the switch changes. With
             // every other switch set back, OK finds nothing changed.
             Type(GID_GP_PROXY_HOST, "other.example.org");
             Click(GID_GP_DEFAULT_PROXY, 0);
             Click(GID_GP_OK);
         }});
    EXPECT_EQ(settings.ProxyServer, "proxy.example.org");
    EXPECT_TRUE(settings.PreserveAminetDir);
    EXPECT_FALSE(settingsChanged);
    EXPECT_EQ(MainWindowId(), main_);
}

TEST_F(GlobalPrefsWindowTest, OnlyTheSettingsTheMainWindowIsBuiltFromRebuildIt) {
    settings.Log = true;
    Run({[] { ShowPage(PREFS_PAGE_LOG); },
         [] {
             // The number of log lines is not read when the main window is built, so it changes
             // the setting without a rebuild.
             Type(GID_GP_LOG_LINES, "20");
             Click(GID_GP_OK);
         }});
    EXPECT_EQ(settings.LogLines, 20);
    EXPECT_TRUE(settingsChanged);
    EXPECT_FALSE(reopenMainWindow);
    EXPECT_EQ(MainWindowId(), main_);

    // Each window starts with the flag down.
    settingsChanged = false;
    Run({[] {
             EXPECT_FALSE(reopenMainWindow);
             ShowPage(PREFS_PAGE_LOG);
         },
         [] {
             // Turning off Show Log removes the log view, so the main window is rebuilt without
             // the GID_LOG gadget.
             Click(GID_GP_SHOW_LOG, 0);
             Click(GID_GP_OK);
         }});
    EXPECT_FALSE(settings.Log);
    EXPECT_TRUE(settingsChanged);
    EXPECT_TRUE(reopenMainWindow);
    EXPECT_TRUE(MainWindowRebuilt());
    EXPECT_FALSE(headless::HasGadget(MainWindowId(), GID_LOG));

    // A font changed and then cancelled leaves the window as it is.
    main_ = MainWindowId();
    const Settings before = settings;
    Run({[] { ShowPage(PREFS_PAGE_DISPLAY); },
         [] { Click(GID_GP_SYSTEM_FONTS, 0); },
         [] {
             headless::QueueFontRequestAnswer({"Hack", 12});
             Click(GID_GP_FONT);
         },
         [] {
             // The gadget shows the picked font before Cancel throws it away.
             EXPECT_EQ(tk::GadgetFont(Win(), GID_GP_FONT), (tk::FontSpec{"Hack", 12}));
             Click(GID_GP_CANCEL);
         }});
    test::ExpectSameSettings(settings, before);
    EXPECT_EQ(MainWindowId(), main_);
}

// The main window built again during a session shows where the session is,
// as the window before it did, with the directory gadgets usable.
TEST_F(GlobalPrefsWindowTest, ARebuiltMainWindowShowsTheSessionsSiteAndDirectory) {
    // Sets up a connected session that the rebuilt window must show.
    ftpConnection.connected = true;
    SessionRemote().siteName = "ftp.example.org";
    SessionRemote().remoteDir = "/pub/incoming";
    ShowSessionNames();
    SetMainWindowState(MainState::Connected);
    Run({[] { ShowPage(PREFS_PAGE_DISPLAY); },
         [] {
             // Flips ToolBarText from whatever it is, so the click always changes it and forces a
             // rebuild.
             Click(GID_GP_TOOLBAR_TEXT, settings.ToolBarText ? 0 : 1);
             Click(GID_GP_OK);
         }});
    ASSERT_TRUE(MainWindowRebuilt());
    const tk::WindowId w = MainWindowId();
    EXPECT_EQ(tk::GadgetText(w, GID_SITE), "ftp.example.org");
    EXPECT_EQ(tk::GadgetText(w, GID_DRAWER), "/pub/incoming");
    // The directory gadget is usable, as in a connected window.
    EXPECT_FALSE(tk::GadgetDisabled(w, GID_DRAWER));
    EXPECT_EQ(MainWindowState(), MainState::Connected);
    // The session itself is untouched by the rebuild.
    EXPECT_EQ(SessionRemote().siteName, "ftp.example.org");
    EXPECT_EQ(SessionRemote().remoteDir, "/pub/incoming");
}

TEST_F(GlobalPrefsWindowTest, HelpKeyShowsThePreferencesPage) {
    test::TempDir data;
    // The help page opens only if the document exists under the program's data directory.
    data.Write("help/vorlix.html", "<html></html>");
    test::ScopedEnvironment environment;
    environment.Set("VORLIX_ASSIGN_PROGDIR", data.path());
    Run({[] {
        EXPECT_TRUE(headless::InjectRawInput(Win(), {.key = tk::RawKey::Help}));
        // The Help key is consumed; PageDown is not, and InjectRawInput reports that.
        EXPECT_FALSE(headless::InjectRawInput(Win(), {.key = tk::RawKey::PageDown}));
        Click(GID_GP_CANCEL);
    }});
    // The anchor is the window's node, GLOBALPREFERENCES.
    EXPECT_EQ(headless::ShownHelpPage(), "file://" + data.path() + "/help/vorlix.html#GLOBALPREFERENCES");
}

}  // namespace
}  // namespace vorlix
