// Menu numbering and check marks, on the program's own menu template.
#include <gtest/gtest.h>

#include "ui/MenuTemplate.h"
#include "ui/ToolkitMenu.h"
#include "ui/toolkit/Backend.h"
#include "ui/toolkit/headless/Headless.h"

namespace vorlix::toolkit {
namespace {

// Each call builds a fresh copy of the menu template's entries, so a test that marks an entry
// checked changes only its own copy.
std::vector<MenuEntry> TemplateEntries() { return vorlix::ToolkitMenuEntries(std::span(menuTemplate)); }

// Linear search that returns the first entry with this label, so with duplicate labels only the
// first is found; nullopt when no entry matches.
std::optional<size_t> IndexOf(const std::vector<MenuEntry>& entries, const std::string& label) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].label == label) return i;
    return std::nullopt;
}

// A MenuNumber is {menu, item, sub}, with -1 where that level is absent. The separators before it
// are counted, so "Quit" is item 12 of menu 0, and a title alone, like "Hotlist", is {4, -1, -1}.
TEST(MenuNumbers, SeparatorsCountAsItems) {
    const auto entries = TemplateEntries();
    const auto numbers = NumberMenuEntries(entries);
    ASSERT_TRUE(numbers);
    struct Case {
        const char* label;
        MenuNumber number;
    };
    const Case cases[] = {
        {"Connect...", {0, 0, -1}}, {"Quit", {0, 12, -1}},    {"Tag all", {1, 0, -1}},
        {"Binary", {1, 4, 0}},      {"ASCII", {1, 4, 1}},     {"Rename", {1, 15, -1}},
        {"by date", {2, 1, -1}},    {"Save settings as...", {3, 10, -1}}, {"Hotlist", {4, -1, -1}},
    };
    for (const Case& c : cases) {
        const auto i = IndexOf(entries, c.label);
        ASSERT_TRUE(i) << c.label;
        EXPECT_EQ((*numbers)[*i], c.number) << c.label;
    }
}

// Numbering needs a Title before any entry and an item level before any SubItem; otherwise it
// returns no numbers.
TEST(MenuNumbers, MalformedTemplatesAreRefused) {
    std::vector<MenuEntry> itemFirst(1);
    EXPECT_FALSE(NumberMenuEntries(itemFirst));
    std::vector<MenuEntry> subWithoutItem(2);
    subWithoutItem[0].level = MenuLevel::Title;
    subWithoutItem[1].level = MenuLevel::SubItem;
    EXPECT_FALSE(NumberMenuEntries(subWithoutItem));
}

TEST(MenuChecks, ExclusivePairsAndToggles) {
    auto entries = TemplateEntries();
    const auto numbers = *NumberMenuEntries(entries);
    const size_t binary = *IndexOf(entries, "Binary");
    const size_t ascii = *IndexOf(entries, "ASCII");
    const size_t dots = *IndexOf(entries, "Show dot-files");
    std::vector<bool> checked(entries.size(), false);
    checked[binary] = true;

    CheckChanges c = CheckChangesForPick(entries, numbers, checked, ascii);
    EXPECT_EQ(c.check, std::vector<size_t>{ascii});
    EXPECT_EQ(c.uncheck, std::vector<size_t>{binary});
    // Picking the checked entry of a pair keeps it checked.
    c = CheckChangesForPick(entries, numbers, checked, binary);
    EXPECT_EQ(c.check, std::vector<size_t>{binary});
    EXPECT_EQ(c.uncheck, std::vector<size_t>{ascii});

    // Show dot-files is a toggle: unchecked it is checked, and checked it is unchecked.
    c = CheckChangesForPick(entries, numbers, checked, dots);
    EXPECT_EQ(c.check, std::vector<size_t>{dots});
    checked[dots] = true;
    c = CheckChangesForPick(entries, numbers, checked, dots);
    EXPECT_EQ(c.uncheck, std::vector<size_t>{dots});
    // Plain items change nothing.
    c = CheckChangesForPick(entries, numbers, checked, *IndexOf(entries, "Quit"));
    EXPECT_TRUE(c.check.empty() && c.uncheck.empty());
}

TEST(MenuStrip, HeadlessPicksFollowTheRules) {
    int argc = 0;
    ASSERT_TRUE(InitToolkit(argc, nullptr));
    const WindowId w = OpenWindow({});
    auto entries = TemplateEntries();
    // The checked flag on an entry is the initial state SetMenuStrip gives the strip.
    entries[*IndexOf(entries, "Binary")].checked = true;
    ASSERT_TRUE(SetMenuStrip(w, entries));
    EXPECT_TRUE(MenuChecked(w, {1, 4, 0}));
    // The headless pick applies the same pair rule, moving the check from Binary to ASCII.
    headless::PickMenu(w, {1, 4, 1});
    EXPECT_TRUE(MenuChecked(w, {1, 4, 1}));
    EXPECT_FALSE(MenuChecked(w, {1, 4, 0}));
    // A separator queues no event, so only the ASCII and Quit picks are read back below.
    headless::PickMenu(w, {0, 11, -1});  // a separator: not picked
    headless::PickMenu(w, {0, 12, -1});
    InputEvent e;
    ASSERT_TRUE(NextEvent(w, e));
    EXPECT_EQ(e.cls, EventClass::MenuPick);
    EXPECT_EQ((MenuNumber{e.menu, e.item, e.sub}), (MenuNumber{1, 4, 1}));
    ASSERT_TRUE(NextEvent(w, e));
    EXPECT_EQ((MenuNumber{e.menu, e.item, e.sub}), (MenuNumber{0, 12, -1}));
    EXPECT_FALSE(NextEvent(w, e));
    // A single default entry is refused as in the numbering test, and the strip and its checks
    // stay unchanged.
    std::vector<MenuEntry> bad(1);
    EXPECT_FALSE(SetMenuStrip(w, bad));
    EXPECT_TRUE(MenuChecked(w, {1, 4, 1}));  // the old strip stays
    ShutdownToolkit();
}

}  // namespace
}  // namespace vorlix::toolkit
