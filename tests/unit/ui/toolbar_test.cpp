// The toolbar: images from the icon theme, labels as the settings ask, its
// enabled state following the window's state, and its dispatch; and the
// About requester, which reports whether the images are there.
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "ScopedEnvironment.h"
#include "core/SessionState.h"
#include "core/StartupOptions.h"
#include "core/Version.h"
#include "ui/ProjectActions.h"

namespace vorlix::test {
namespace {

namespace tk = toolkit;
namespace headless = toolkit::headless;

// The first icon name of each button, as a complete theme has them.
const std::vector<std::string> kFullTheme{"network-connect", "network-disconnect", "go-up",        "view-refresh",
                                          "download",        "upload",             "folder-new",   "edit-delete",
                                          "edit-rename",     "document-preview",   "preferences-system"};
// Button names in toolbar order. The index of each is also the number HandleToolbarButton takes,
// so 1 is Disconnect and 6 to 8 are Makedir, Delete and Rename, as the tests below use them.
const std::vector<std::string> kLabels{"Connect", "Disconnect", "Parent", "Reload", "Download", "Upload",
                                       "Makedir", "Delete",     "Rename", "Show",   "Settings"};

// Takes the vector by value and removes every entry equal to name, leaving the caller's vector
// untouched.
std::vector<std::string> Without(std::vector<std::string> names, const std::string& name) {
    std::erase(names, name);
    return names;
}

class ToolbarTest : public MenusTest {
protected:
    // Builds the window again so that it takes the toolbar as now set up.
    static void ReopenMainWindow() {
        // The settings are set before this reopen so that the new window builds its toolbar with
        // them; the assertion stops the test if OpenMainWindow does not return 2.
        CloseMainWindow();
        ASSERT_EQ(OpenMainWindow(false), 2);
    }
    static std::vector<tk::ToolbarButton> Buttons() { return headless::ToolbarButtons(MainWindowId(), GID_TOOLBAR); }
    // One flag per button, in the order ToolbarButtons reports them.
    static std::vector<bool> Disabled() {
        std::vector<bool> disabled;
        for (const tk::ToolbarButton& b : Buttons()) disabled.push_back(b.disabled);
        return disabled;
    }
};

TEST_F(ToolbarTest, ImagesCountAsPresentOnlyWhenTheThemeHasEveryOne) {
    struct Case {
        const char* what;
        std::vector<std::string> theme;
        bool present;
    };
    // Drops the first names of Connect and Rename and adds two other icon names. The last case
    // expects the images still present, so those buttons are served by names other than their
    // first.
    const std::vector<std::string> standIns =
        Without(Without(kFullTheme, "network-connect"), "edit-rename");
    std::vector<std::string> withStandIns = standIns;
    withStandIns.insert(withStandIns.end(), {"network-transmit-receive", "accessories-text-editor"});
    for (const Case& c : {Case{"full", kFullTheme, true}, Case{"no theme", {}, false},
                          Case{"one missing", Without(kFullTheme, "edit-delete"), false},
                          Case{"stand-ins", withStandIns, true}}) {
        SCOPED_TRACE(c.what);
        headless::SetThemeIcons(c.theme);
        // CheckToolbarImages both returns its result and stores it in toolbarImagesPresent.
        EXPECT_EQ(CheckToolbarImages(), c.present);
        EXPECT_EQ(toolbarImagesPresent, c.present);
    }
}

TEST_F(ToolbarTest, LabelsAndImagesFollowTheSettings) {
    struct Case {
        const char* what;
        bool present, toolBar, toolBarText;
        bool images, labels;
    };
    headless::SetThemeIcons(kFullTheme);
    // Images appear only when the images are present and ToolBar is on. Labels follow ToolBarText,
    // except that when the images are not present, labels are shown even with ToolBarText off.
    for (const Case& c : {Case{"images", true, true, false, true, false},
                          Case{"images and text", true, true, true, true, true},
                          Case{"text only", true, false, true, false, true},
                          Case{"set not installed", false, true, false, false, true}}) {
        SCOPED_TRACE(c.what);
        toolbarImagesPresent = c.present;
        settings.ToolBar = c.toolBar;
        settings.ToolBarText = c.toolBarText;
        // BuildToolbar returns the buttons without needing a window, and each button's name comes
        // from the label list in every case.
        const std::vector<tk::ToolbarButton> buttons = BuildToolbar();
        ASSERT_EQ(buttons.size(), 11u);
        std::vector<int> spacing;
        for (size_t i = 0; i < buttons.size(); ++i) {
            const tk::ToolbarButton& b = buttons[i];
            EXPECT_EQ(b.name, kLabels[i]);
            EXPECT_EQ(b.label, c.labels ? kLabels[i] : "") << i;
            EXPECT_EQ(b.image != tk::kNoImage, c.images) << i;
            EXPECT_EQ(b.selectedImage != tk::kNoImage, c.images) << i;
            EXPECT_FALSE(b.disabled);
            spacing.push_back(b.spacing);
        }
        // The spacing is the same in every case, whatever the images and labels.
        EXPECT_EQ(spacing, (std::vector<int>{2, 3, 6, 3, 6, 3, 6, 6, 6, 6, 6}));
        if (c.images) {
            // Button 2's normal and selected images both come from the theme's go-up icon, the
            // selected one with its own suffix.
            EXPECT_EQ(headless::ImageSource(buttons[2].image), "theme:go-up");
            EXPECT_EQ(headless::ImageSource(buttons[2].selectedImage), "theme:go-up:selected");
        }
    }
    // Built again, the earlier toolbar's images are let go.
    toolbarImagesPresent = true;
    settings.ToolBar = true;
    // A second build releases the images of the first, whose image id then has no source;
    // FreeToolbar releases the last build's images.
    const tk::ImageId first = BuildToolbar()[0].image;
    BuildToolbar();
    EXPECT_EQ(headless::ImageSource(first), "");
    FreeToolbar();
}

TEST_F(ToolbarTest, AnImageThatFailsToLoadLeavesItsButtonWithItsLabel) {
    headless::SetThemeIcons(kFullTheme);
    // Sets toolbarImagesPresent from a complete theme; the theme then loses edit-delete, so only
    // that button's image fails to load.
    ASSERT_TRUE(CheckToolbarImages());
    headless::SetThemeIcons(Without(kFullTheme, "edit-delete"));
    settings.ToolBar = true;
    settings.ToolBarText = false;
    const std::vector<tk::ToolbarButton> buttons = BuildToolbar();
    // Button 7, Delete, has no image and falls back to its label even with ToolBarText off; button
    // 8 still has its image and no label.
    EXPECT_EQ(buttons[7].image, tk::kNoImage);
    EXPECT_EQ(buttons[7].label, "Delete");
    EXPECT_NE(buttons[8].image, tk::kNoImage);
    EXPECT_EQ(buttons[8].label, "");
    FreeToolbar();
}

TEST_F(ToolbarTest, ButtonsOneToNineFollowTheConnection) {
    settings.ToolBar = true;
    ReopenMainWindow();
    ASSERT_EQ(Buttons().size(), 11u);
    // Only the first and last buttons, Connect and Settings, stay enabled without a connection;
    // the other nine follow it.
    const std::vector<bool> usable(11, false);
    std::vector<bool> unusable(11, true);
    unusable.front() = unusable.back() = false;
    // Opened while not connected (Unset -> NotConnected); then each step
    // from the state before it.
    EXPECT_EQ(Disabled(), unusable);
    constexpr MainState unset = MainState::Unset;
    constexpr MainState off = MainState::NotConnected;
    constexpr MainState on = MainState::Connected;
    constexpr MainState tagged = MainState::RowsTagged;
    struct Step {
        MainState from, to;
        const std::vector<bool>& disabled;
    };
    // Each step's vector is the whole expected state after the call. Steps to Connected or
    // RowsTagged from NotConnected, Connected or RowsTagged enable the nine, steps to NotConnected
    // disable them, and the step from Unset to Connected leaves them disabled.
    for (const Step& s : {Step{off, off, unusable}, Step{unset, on, unusable}, Step{off, on, usable},
                          Step{on, tagged, usable}, Step{tagged, on, usable}, Step{on, on, usable},
                          Step{on, off, unusable}, Step{off, tagged, usable}, Step{unset, off, unusable},
                          Step{off, tagged, usable}, Step{tagged, off, unusable}}) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(s.from) << " -> " << static_cast<int>(s.to));
        UpdateToolbarState(s.from, s.to);
        EXPECT_EQ(Disabled(), s.disabled);
    }

    // A toolbar of labels only is never disabled.
    settings.ToolBar = false;
    settings.ToolBarText = true;
    ReopenMainWindow();
    // Even a step to NotConnected leaves the label-only toolbar fully enabled.
    UpdateToolbarState(MainState::Connected, MainState::NotConnected);
    EXPECT_EQ(Disabled(), usable);
}

TEST_F(ToolbarTest, DisconnectDisablesTheButtonsThatNeedAConnection) {
    settings.ToolBar = true;
    ReopenMainWindow();
    std::vector<ScriptStep> script = LoginScript();
    // The login answers plus one more answer for the disconnect.
    Append(script, Answers({"221 Bye"}));
    ASSERT_EQ(ConnectAndList(SiteAt(Listen(script)), true), ConnectAndListResult::Connected);
    // While connected, Upload (button 5) is enabled.
    EXPECT_FALSE(Disabled()[5]);

    // Disconnect returns true, closes the connection, disables the nine connection buttons and
    // logs the disconnection.
    EXPECT_TRUE(HandleToolbarButton(1));
    EXPECT_FALSE(ftpConnection.connected);
    std::vector<bool> expected(11, true);
    expected.front() = expected.back() = false;
    EXPECT_EQ(Disabled(), expected);
    EXPECT_EQ(WindowLog().back(), "Disconnected...");
}

TEST_F(ToolbarTest, MakedirDeleteAndRenameAskTheirQuestions) {
    // "Makedir" reads the directory again even after its name was
    // cancelled; here the server refuses that change of directory.
    Serve(Answers({"200 NOOP ok", "550 No such directory"}));
    // The connection is marked as up by hand over the served answers; ShowOneFile and
    // ShowRemoteDir set what the window lists, which Rename then names as notes.txt.
    ftpConnection.connected = true;
    ShowOneFile(true);
    ShowRemoteDir("/pub");
    // Every question is cancelled, as the sent commands show. The refused CWD of Makedir's reload
    // adds its own requester between Makedir's and Delete's.
    for (const int n : {6, 7, 8}) EXPECT_TRUE(HandleToolbarButton(n));
    EXPECT_EQ(ShownBodies(), (std::vector<std::string>{"Enter name of directory",
                                                       "Remote CD failed.\n/pub: The server said: 550 No such directory",
                                                       "Are you sure you want to\ndelete these files?",
                                                       "Old name notes.txt:\nEnter new name:"}));
    EXPECT_EQ(ClientSent(), "NOOP\r\nCWD /pub\r\n");  // the reload; the rest cancelled
}

TEST_F(ToolbarTest, NoButtonEndsTheProgram) {
    // "Connect" opens the site list, "Settings" the preferences; the user
    // closes them.
    WindowsShown shown;
    CloseEveryWindowShown(shown);
    // Every number from -1 to 11, including those outside the eleven buttons, returns true;
    // Connect opens the site list once and Settings the preferences once.
    for (int n = -1; n <= 11; ++n) EXPECT_TRUE(HandleToolbarButton(n)) << n;
    headless::SetUserStandIn({});
    EXPECT_EQ(shown.siteLists, 1);
    EXPECT_EQ(shown.prefs, 1);
}

class AboutTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        // The port name set here appears in the About text; TearDown puts back a default
        // StartupOptions so that later tests do not inherit it.
        startupOptions.portName = "VORLIX.2";
    }
    void TearDown() override {
        startupOptions = StartupOptions{};
        MenusTest::TearDown();
    }
};

TEST_F(AboutTest, SaysWhetherTheToolbarImagesArePresentAndNamesThePort) {
    for (const bool present : {true, false}) {
        toolbarImagesPresent = present;
        // Menu 0, item 10 opens the About requester; its dependency line reads Yes or No from
        // toolbarImagesPresent.
        HandleMenuPick({0, 10, tk::kNoSub});
        const auto shown = headless::TakeShownRequesters();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, "About Vorlix...");
        EXPECT_EQ(shown[0].buttons, "OK");
        EXPECT_EQ(shown[0].body, VersionLine() + "\nA graphical FTP client.\n\nDependencies:\nAISS: " +
                                     (present ? "Yes" : "No") + "\n\nARexx - port: VORLIX.2");
    }
}

TEST_F(AboutTest, ShowsNothingWithoutTheProgramImage) {
    ScopedEnvironment environment;
    // With the variable pointed at the fixture's temporary directory, ShowAbout shows no requester
    // at all.
    environment.Set("VORLIX_ASSIGN_PROGDIR", temp_.path());
    ShowAbout();
    EXPECT_TRUE(headless::TakeShownRequesters().empty());
}

}  // namespace
}  // namespace vorlix::test
