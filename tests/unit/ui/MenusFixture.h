#pragma once
// The menus and the toolbar with the whole program but its entry point on
// the headless toolkit: the main window open, the session hooks installed,
// scripted servers for the actions that talk to one.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SessionFixture.h"
#include "SettingsGlobalsGuard.h"
#include "TempDirectory.h"
#include "listing/DirEntry.h"
#include "listing/DirList.h"
#include "settings/SiteList.h"
#include "settings/SortMode.h"
#include "ui/FileListActions.h"
#include "ui/GlobalPrefsWindow.h"
#include "ui/MenuStrip.h"
#include "ui/MenuTemplate.h"
#include "ui/SiteListWindow.h"
#include "ui/Toolbar.h"
#include "ui/toolkit/Events.h"
#include "ui/toolkit/Menus.h"
#include "ui/toolkit/Window.h"
#include "ui/toolkit/headless/Headless.h"

namespace vorlix::test {

class MenusTest : public SessionTest {
protected:
    void TearDown() override {
        toolkit::headless::TakeShownRequesters();
        toolkit::headless::SetThemeIcons({});
        transferMode = 0;
        sortMode = 0;
        toolbarImagesPresent = false;
        SessionTest::TearDown();
    }

    SettingsGlobalsGuard settingsGuard_;
    TempDir temp_;

    static std::vector<toolkit::MenuEntry> Strip() { return toolkit::headless::MenuStripEntries(MainWindowId()); }
    static std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (const toolkit::MenuEntry& e : Strip())
            if (e.level == toolkit::MenuLevel::Title) titles.push_back(e.label);
        return titles;
    }
    // The entries after the Hotlist title.
    static std::vector<toolkit::MenuEntry> HotlistEntries() {
        std::vector<toolkit::MenuEntry> strip = Strip();
        size_t titles = 0, i = 0;
        for (; i < strip.size() && titles < 5; ++i) titles += strip[i].level == toolkit::MenuLevel::Title;
        return titles < 5 ? std::vector<toolkit::MenuEntry>{} : std::vector<toolkit::MenuEntry>(strip.begin() + static_cast<std::ptrdiff_t>(i), strip.end());
    }

    // Counts of the windows a sweep over every menu item or toolbar button
    // opens: the user closes each as it comes.
    struct WindowsShown {
        int siteLists = 0;
        int prefs = 0;
    };
    static void CloseEveryWindowShown(WindowsShown& shown) {
        toolkit::headless::SetUserStandIn([&shown] {
            if (GlobalPrefsWindowId() != toolkit::kNoWindow) {
                ++shown.prefs;
                toolkit::headless::PressCloseGadget(GlobalPrefsWindowId());
                return;
            }
            ++shown.siteLists;
            toolkit::headless::PressCloseGadget(SiteListWindowId());
        });
    }

    // Appends a site to the site list and returns its node.
    static SiteNode* AddSite(const std::string& name, bool hotlist, uint8_t kind = SITE_KIND_SITE) {
        auto node = NewSiteNode();
        node->SiteName = name;
        node->SiteAddress = "127.0.0.1 1";
        node->Port = 21;
        node->HotList = hotlist;
        node->MenuType = kind;
        SiteRow* row = AddSiteNode(siteList, std::move(node));
        return row ? row->node.get() : nullptr;
    }

    // A shown list of one file row, as a running session leaves it.
    static void ShowOneFile(bool tagged) {
        auto list = std::make_unique<DirList>();
        list->Append(MakeDirEntry("notes.txt", std::nullopt, std::nullopt, std::nullopt, MODE_FILE, 10));
        list->rows.back().tagged = tagged;
        fileList = list.get();
        dirCache.Store(std::move(list), "/pub");
        ShowDirList(false);
    }

    static std::vector<std::string> ShownBodies() {
        std::vector<std::string> bodies;
        for (const auto& shown : toolkit::headless::TakeShownRequesters()) bodies.push_back(shown.body);
        return bodies;
    }
};

}  // namespace vorlix::test
