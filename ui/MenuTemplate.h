#pragma once
// The main window's menu template: titles, items and sub-items in order,
// ended by an end entry. Each item carries its command; menu, item and
// sub-item numbers (which count separator bars) are derived from the order
// here wherever they are needed. The Hotlist title, which carries the
// Hotlist's command, is the entry just before the end entry; the menu
// builder appends the Hotlist entries there (or drops the title when the
// hotlist is empty).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Catalog.h"
#include "settings/SiteId.h"
#include "ui/MenuCommand.h"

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
    // What picking the entry does; none for a bar, a title and an item with
    // sub-items. The Hotlist title carries the command of its entries.
    std::optional<MenuCommand> command;
};

inline constexpr size_t kMenuTemplateSize = 50;  // the end entry included

// The template. Its labels and keys are those of the built-in English texts
// until LocalizeMenus() runs; the check-mark flags are set by the menu
// builder.
extern MenuTemplateEntry menuTemplate[kMenuTemplateSize];

// The position in the template of the entry that carries `command`; none
// for a command only the toolbar has.
[[nodiscard]] std::optional<size_t> TemplateIndexOf(MenuCommand command);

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
