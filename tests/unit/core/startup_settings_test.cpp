#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/StartupSettings.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "settings/SiteList.h"

using namespace vorlix;
namespace fs = std::filesystem;

namespace {

// A private config home and working directory for each test.
class StartupSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/vorlix-core-XXXXXX";
        root = mkdtemp(tmpl);
        fs::create_directories(root / "config");
        fs::create_directories(root / "cwd");
        oldCwd = fs::current_path();
        fs::current_path(root / "cwd");
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        settings = Settings{};
        settingsPath.clear();
        settingsChanged = false;
        anonymousDefault = "me@here";
        FreeSiteList(siteList);
    }
    void TearDown() override {
        fs::current_path(oldCwd);
        fs::remove_all(root);
        FreeSiteList(siteList);
    }
    void Write(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    fs::path root, oldCwd;
};

}  // namespace

TEST_F(StartupSettingsTest, NoFileAnywhereGivesFreshDefaultsAndTheProgramFolder) {
    LoadStartupSettings(std::nullopt, false);
    EXPECT_EQ(settingsPath, (root / "config" / "vorlix" / "Vorlix.xml").string());
    EXPECT_EQ(settings.LeftEdge, 50);
    EXPECT_EQ(settings.Width, 800);
    EXPECT_EQ(settings.CacheSize, 1);
    EXPECT_EQ(settings.BufferSize, 8192u);
    EXPECT_EQ(settings.FontSize, 16);
    EXPECT_EQ(settings.AnonymousPW, "me@here");
    EXPECT_FALSE(settings.ToolBar);
}

TEST_F(StartupSettingsTest, CurrentDirectoryComesFirst) {
    SetDefaultSettings(false);
    settings.Width = 1234;
    ASSERT_TRUE(SaveSettings((root / "cwd" / "Vorlix.xml").string()));
    settings.Width = 999;
    ASSERT_TRUE(SaveSettings((root / "config" / "vorlix" / "Vorlix.xml").string()));
    settings = Settings{};
    LoadStartupSettings(std::nullopt, false);
    EXPECT_EQ(settingsPath, "Vorlix.xml");
    EXPECT_EQ(settings.Width, 1234);
}

TEST_F(StartupSettingsTest, NamedFileThatDoesNotExistKeepsItsPathWithDefaults) {
    const std::string named = (root / "elsewhere.xml").string();
    LoadStartupSettings(named, true);
    EXPECT_EQ(settingsPath, named);
    EXPECT_EQ(settings.Height, 400);
    EXPECT_TRUE(settings.ToolBar);
    EXPECT_FALSE(fs::exists(named));
}

TEST_F(StartupSettingsTest, UnreadableFileGivesDefaultsAndKeepsItsPath) {
    Write(root / "cwd" / "Vorlix.xml", "this is not a settings file");
    LoadStartupSettings(std::nullopt, false);
    EXPECT_EQ(settingsPath, "Vorlix.xml");
    EXPECT_EQ(settings.Width, 800);
}

TEST_F(StartupSettingsTest, FixupsFillTheAnonymousPasswordAndTakeTheScreenArgument) {
    settings.AnonymousPW.reset();
    settings.PubScreen = "Workbench";
    ApplyStartupFixups(std::string("Other"));
    EXPECT_EQ(settings.AnonymousPW, "me@here");
    EXPECT_EQ(settings.PubScreen, "Other");
    EXPECT_FALSE(settingsChanged);

    settings.AnonymousPW = "user@example";
    ApplyStartupFixups(std::nullopt);
    EXPECT_EQ(settings.AnonymousPW, "user@example");
    EXPECT_EQ(settings.PubScreen, "Other");
}
