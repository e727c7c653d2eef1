#pragma once
// The main window's menu template: titles, items and sub-items in order,
// ended by an end entry. Menu, item and sub-item numbers count separator
// bars, so the order here is what the menu dispatch relies on. The Hotlist
// title is the entry just before the end entry; the menu builder appends
// the Hotlist entries there (or drops the title when the hotlist is empty).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Catalog.h"
#include "settings/SiteId.h"

namespace vorlix {

enum class MenuKind : uint8_t { Title, Item, SubItem, End };

enum MenuFlags : uint32_t {
    MENU_CHECKIT = 1u << 0,  // shows a check mark
    MENU_TOGGLE = 1u << 1,   // the check mark flips on each pick
    MENU_CHECKED = 1u << 2,  // checked now
};

struct MenuTemplateEntry {
    MenuKind kind;
    const CatalogEntry* text;  // nullptr: a separator bar, or the end entry
    std::string label;         // the label part of the text
    char key;                  // command key of an item; '\0' for none
    uint32_t flags;            // MenuFlags
    uint32_t exclude;          // bit n: checking this un-checks entry n of its level
    SiteId userData;           // the site of a Hotlist entry; none in the template
};

inline constexpr size_t kMenuTemplateSize = 50;  // the end entry included

// The template. Its labels and keys are those of the built-in English texts
// until LocalizeMenus() runs; the check-mark flags are set by the menu
// builder.
extern MenuTemplateEntry menuTemplate[kMenuTemplateSize];

// Positions of the entries whose check marks follow the program's state.
inline constexpr size_t kMenuEntryBinary = 20;
inline constexpr size_t kMenuEntryAscii = 21;
inline constexpr size_t kMenuEntryByName = 34;
inline constexpr size_t kMenuEntryByDate = 35;
inline constexpr size_t kMenuEntryShowDotFiles = 40;
inline constexpr size_t kMenuEntryShowEntireRecent = 41;
inline constexpr size_t kMenuEntryHotlistTitle = 48;

// A menu text is "<label>\t<key>" for an item with a shortcut key (a tab,
// then one printable ASCII character, used with Ctrl), else the label
// alone. The key is a part of the text rather than a fixed property of the
// item so that a translation can move it to a letter of its own label. A
// text whose part after the tab is not one such character shows the label
// without a key.
struct MenuText {
    std::string label;
    char key;  // '\0' for none
};
MenuText SplitMenuText(std::string_view text);

// Sets every entry's label and key from the catalog's text for it; titles
// never take a key.
void LocalizeMenus();

}  // namespace vorlix
