#pragma once
// The main window's menu template: titles, items and sub-items in order,
// ended by an end entry. Menu, item and sub-item numbers count separator
// bars, so the order here is what the menu dispatch relies on. The Hotlist
// title is the entry just before the end entry; the menu builder appends
// the Hotlist entries there (or drops the title when the hotlist is empty).
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/Catalog.h"

namespace vorlix {

struct SiteNode;

enum class MenuKind : uint8_t { Title, Item, SubItem, End };

enum MenuFlags : uint32_t {
    MENU_CHECKIT = 1u << 0,  // shows a check mark
    MENU_TOGGLE = 1u << 1,   // the check mark flips on each pick
    MENU_CHECKED = 1u << 2,  // checked now
};

struct MenuTemplateEntry {
    MenuKind kind;
    const char* label;  // nullptr: a separator bar (items and sub-items only)
    char key;           // command key; '\0' for none
    uint32_t flags;     // MenuFlags
    uint32_t exclude;   // bit n: checking this un-checks entry n of its level
    SiteNode* userData; // the site of a Hotlist entry; none in the template
};

inline constexpr size_t kMenuTemplateSize = 50;  // the end entry included

// The template. Its labels and keys are the built-in English ones until
// LocalizeMenus() runs; the check-mark flags are set by the menu builder.
extern MenuTemplateEntry menuTemplate[kMenuTemplateSize];

// Positions of the entries whose check marks follow the program's state.
inline constexpr size_t kMenuEntryBinary = 20;
inline constexpr size_t kMenuEntryAscii = 21;
inline constexpr size_t kMenuEntryByName = 34;
inline constexpr size_t kMenuEntryByDate = 35;
inline constexpr size_t kMenuEntryShowDotFiles = 40;
inline constexpr size_t kMenuEntryShowEntireRecent = 41;
inline constexpr size_t kMenuEntryHotlistTitle = 48;

// The 39 catalog texts of the menus, in the order LocalizeMenus takes them.
std::span<const CatalogEntry* const> MenuCatalogEntries();

// Gives every title, item and sub-item that is not a separator the next
// catalog text: items take the key of a keyed text ("Q\0Quit") and the
// label after it, or the whole text and no key; titles take the label only.
void LocalizeMenus();

}  // namespace vorlix
