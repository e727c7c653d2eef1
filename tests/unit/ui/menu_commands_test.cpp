// The commands of the menus and the toolbar: every template entry is
// reachable by its number, and what the window greys while an operation
// runs is exactly what the one-operation gate refuses when picked through
// the window's input.
#include <algorithm>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "core/Operation.h"
#include "core/SessionState.h"
#include "ui/MenuNumbers.h"
#include "ui/ToolkitMenu.h"

namespace vorlix::test {
namespace {

namespace tk = toolkit;
namespace headless = toolkit::headless;

const std::string kBusy = "Busy: wait until the current operation ends, or abort it.";

long BusyLines() { return std::count(logList.begin(), logList.end(), kBusy); }

// Feeds one event through the main window's input as the user's pick or
// click would arrive, and says whether the gate refused it. The window's
// input during an operation's wait does not iconify.
bool RefusedAsBusy(const tk::InputEvent& event) {
    const long before = BusyLines();
    headless::InjectEvent(MainWindowId(), event);
    HandleMainWindowInput(false);
    quitRequested = false;
    return BusyLines() == before + 1;
}

tk::InputEvent Pick(const tk::MenuNumber& number) {
    tk::InputEvent event;
    event.cls = tk::EventClass::MenuPick;
    event.menu = number.menu;
    event.item = number.item;
    event.sub = number.sub;
    return event;
}

tk::InputEvent Click(int button) {
    tk::InputEvent event;
    event.cls = tk::EventClass::GadgetUp;
    event.gadget = GID_TOOLBAR;
    event.code = button;
    return event;
}

// Each entry the user can pick carries a command, each command once, and
// the numbers the strip reports lead back to it; an item that opens
// sub-items carries none.
TEST_F(MenusTest, EveryTemplateEntryIsReachedByItsNumber) {
    const std::vector<tk::MenuEntry> entries = ToolkitMenuEntries(std::span(menuTemplate));
    const auto numbers = tk::NumberMenuEntries(entries);
    ASSERT_TRUE(numbers);
    std::set<MenuCommand> seen;
    for (size_t i = 0; i < entries.size(); ++i) {
        const MenuTemplateEntry& entry = menuTemplate[i];
        SCOPED_TRACE(testing::Message() << i << " " << entry.label);
        const bool opensSubItems =
            entry.kind == MenuKind::Item && i + 1 < entries.size() && menuTemplate[i + 1].kind == MenuKind::SubItem;
        const bool pickable = entry.kind != MenuKind::Title && !entries[i].separator && !opensSubItems;
        if (entry.kind == MenuKind::Title && entry.command == MenuCommand::HotlistSite) {
            // The Hotlist's entries follow its title in the strip.
            EXPECT_EQ(CommandOfPick({(*numbers)[i].menu, 0, tk::kNoSub}), MenuCommand::HotlistSite);
            EXPECT_EQ(CommandOfPick({(*numbers)[i].menu, 3, 1}), MenuCommand::HotlistSite);
            continue;
        }
        ASSERT_EQ(entry.command.has_value(), pickable);
        EXPECT_EQ(CommandOfPick((*numbers)[i]), entry.command);
        if (!entry.command) continue;
        EXPECT_TRUE(seen.insert(*entry.command).second) << "twice in the template";
        EXPECT_EQ(MenuNumberOf(*entry.command), (*numbers)[i]);
    }
}

// Greyed and refused are one rule: with an operation running, each menu
// entry and toolbar button the window shows greyed is refused with the
// "Busy" line when it still arrives, and every other one runs. Both are
// checked connected and not, so a button greyed for the connection is
// still refused as busy.
TEST_F(MenusTest, WhatAnOperationGreysIsWhatTheGateRefuses) {
    settingsPath = temp_ / "Vorlix.xml";
    settings.ToolBar = true;
    AddSite("Listed", true);
    CloseMainWindow();
    ASSERT_EQ(OpenMainWindow(false), 2);
    const tk::WindowId w = MainWindowId();
    // Connect and Sitelist open the site list, Global the preferences.
    WindowsShown shown;
    CloseEveryWindowShown(shown);
    Serve({});
    for (const bool connected : {false, true}) {
        SCOPED_TRACE(connected ? "connected" : "not connected");
        ftpConnection.connected = connected;
        RefreshMainWindowState();
        const OperationScope operation;

        const std::vector<tk::MenuEntry> strip = Strip();
        const auto numbers = tk::NumberMenuEntries(strip);
        ASSERT_TRUE(numbers);
        size_t greyed = 0, ran = 0;
        for (size_t i = 0; i < strip.size(); ++i) {
            if (strip[i].level == tk::MenuLevel::Title || strip[i].separator) continue;
            const tk::MenuNumber n = (*numbers)[i];
            SCOPED_TRACE(testing::Message() << strip[i].label << " " << n.menu << "," << n.item << "," << n.sub);
            EXPECT_EQ(RefusedAsBusy(Pick(n)), strip[i].disabled);
            (strip[i].disabled ? greyed : ran) += 1;
        }
        EXPECT_GT(greyed, 0u);
        EXPECT_GT(ran, 0u);

        const std::vector<tk::ToolbarButton> buttons = headless::ToolbarButtons(w, GID_TOOLBAR);
        ASSERT_FALSE(buttons.empty());
        for (size_t b = 0; b < buttons.size(); ++b) {
            SCOPED_TRACE(buttons[b].name);
            EXPECT_EQ(RefusedAsBusy(Click(static_cast<int>(b))), buttons[b].disabled);
        }
    }
    headless::SetUserStandIn({});
    EXPECT_EQ(ClientSent(), "");
}

}  // namespace
}  // namespace vorlix::test
