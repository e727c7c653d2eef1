#pragma once
// A window's menu strip, built from a flat template of titles, items and
// sub-items in order. Picks arrive as MenuPick events with (menu, item, sub)
// numbers that count separator bars as items; sub is kNoSub for an item.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/toolkit/Types.h"

namespace vorlix::toolkit {

enum class MenuLevel { Title, Item, SubItem };

struct MenuEntry {
    MenuLevel level = MenuLevel::Item;
    std::string label;       // ignored for separators
    bool separator = false;  // an item or sub-item drawn as a bar, never picked
    char key = 0;            // command key (shown with Ctrl); 0: none
    bool checkable = false;  // shows a check mark
    bool toggles = false;    // a checkable entry that flips on each pick
    bool checked = false;
    uint32_t exclude = 0;    // bit n: checking this un-checks entry n of the same level
    bool disabled = false;
    uint64_t userData = 0;   // the caller's number for the entry; 0: none
};

struct MenuNumber {
    int menu = -1;
    int item = -1;
    int sub = -1;
    bool operator==(const MenuNumber&) const = default;
};

// Replaces the window's strip; false (the old strip stays) when `entries`
// is not a well-formed template. A command key used by several entries
// belongs to the first of them.
bool SetMenuStrip(WindowId window, const std::vector<MenuEntry>& entries);
void ClearMenuStrip(WindowId window);
void SetMenuChecked(WindowId window, MenuNumber number, bool checked);
// Greys an item or sub-item (it cannot be picked) or brings it back.
void SetMenuDisabled(WindowId window, MenuNumber number, bool disabled);
bool MenuChecked(WindowId window, MenuNumber number);
uint64_t MenuUserData(WindowId window, MenuNumber number);

// The numbers of each entry of a template (titles get item -1), or none
// when the template is malformed (an item before any title, a sub-item
// without an item).
std::optional<std::vector<MenuNumber>> NumberMenuEntries(const std::vector<MenuEntry>& entries);
// What picking entry `picked` does to the check marks of the template:
// the entries to check (possibly the picked one) and to un-check.
struct CheckChanges {
    std::vector<size_t> check;
    std::vector<size_t> uncheck;
};
CheckChanges CheckChangesForPick(const std::vector<MenuEntry>& entries, const std::vector<MenuNumber>& numbers,
                                 const std::vector<bool>& checkedNow, size_t picked);

}  // namespace vorlix::toolkit
