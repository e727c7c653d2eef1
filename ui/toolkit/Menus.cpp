/*
 * Numbers the entries of a flat menu template and works out how one pick changes the check marks.
 * NumberMenuEntries yields one MenuNumber per entry, and CheckChangesForPick expects that vector
 * and `checkedNow` to run parallel to the same entries.
 */
#include "ui/toolkit/Menus.h"

namespace vorlix::toolkit {

std::optional<std::vector<MenuNumber>> NumberMenuEntries(const std::vector<MenuEntry>& entries) {
    std::vector<MenuNumber> numbers;
    numbers.reserve(entries.size());
    // Starts at (-1,-1,-1). Title, Item, Item, SubItem, Title gives (0,-1,-1), (0,0,-1), (0,1,-1),
    // (0,1,0), (1,-1,-1). Separators are counted like any other entry.
    MenuNumber at;
    for (const MenuEntry& e : entries) {
        switch (e.level) {
            case MenuLevel::Title:
                at = {at.menu + 1, -1, -1};
                break;
            case MenuLevel::Item:
                if (at.menu < 0) return std::nullopt;
                at = {at.menu, at.item + 1, -1};
                break;
            case MenuLevel::SubItem:
                // A title resets item to -1, so a sub-item directly under a title is refused here.
                if (at.item < 0) return std::nullopt;
                at.sub += 1;
                break;
        }
        numbers.push_back(at);
    }
    return numbers;
}

CheckChanges CheckChangesForPick(const std::vector<MenuEntry>& entries, const std::vector<MenuNumber>& numbers,
                                 const std::vector<bool>& checkedNow, size_t picked) {
    CheckChanges changes;
    if (picked >= entries.size() || !entries[picked].checkable) return changes;
    const MenuEntry& e = entries[picked];
    // A toggling entry flips its mark, and any other checkable entry is always checked. An
    // unchecked pick excludes nothing.
    const bool willBeChecked = e.toggles ? !checkedNow[picked] : true;
    if (!willBeChecked) {
        changes.uncheck.push_back(picked);
        return changes;
    }
    changes.check.push_back(picked);
    const MenuNumber& p = numbers[picked];
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i == picked || entries[i].level != e.level || !entries[i].checkable) continue;
        const MenuNumber& n = numbers[i];
        if (n.menu != p.menu) continue;
        const bool sameParent = e.level != MenuLevel::SubItem || n.item == p.item;
        const int position = e.level == MenuLevel::SubItem ? n.sub : n.item;
        // Bit n of `exclude` is the nth item of the same menu, or the nth sub-item of the same
        // item. Positions of 32 and above cannot be named. With exclude 0b1010, picking item 2
        // unchecks checkable items 1 and 3.
        if (sameParent && position >= 0 && position < 32 && (e.exclude & (1u << position)) != 0)
            changes.uncheck.push_back(i);
    }
    return changes;
}

}  // namespace vorlix::toolkit
