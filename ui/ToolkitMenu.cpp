/*
 * Copies menu template entries into the toolkit's menu entries, mapping kind to level and flag
 * bits to check settings; the End entry stops the copy, and anything after it is dropped.
 */
#include "ui/ToolkitMenu.h"

namespace vorlix {

namespace {

toolkit::MenuLevel LevelOf(MenuKind kind) {
    switch (kind) {
        case MenuKind::Title: return toolkit::MenuLevel::Title;
        case MenuKind::SubItem: return toolkit::MenuLevel::SubItem;
        case MenuKind::Item:
        case MenuKind::End: break;
    }
    return toolkit::MenuLevel::Item;
}

}  // namespace

std::vector<toolkit::MenuEntry> ToolkitMenuEntries(std::span<const MenuTemplateEntry> entries) {
    std::vector<toolkit::MenuEntry> out;
    for (const MenuTemplateEntry& e : entries) {
        if (e.kind == MenuKind::End) break;
        toolkit::MenuEntry m;
        m.level = LevelOf(e.kind);
        // A null text makes an item or sub-item a separator; a title never becomes one.
        m.separator = e.text == nullptr && e.kind != MenuKind::Title;
        m.label = e.label;
        m.key = e.key;
        m.checkable = (e.flags & MENU_CHECKIT) != 0;
        m.toggles = (e.flags & MENU_TOGGLE) != 0;
        m.checked = (e.flags & MENU_CHECKED) != 0;
        m.exclude = e.exclude;
        m.userData = e.userData.value;
        out.push_back(std::move(m));
    }
    return out;
}

}  // namespace vorlix
