// The menu template and its localisation.
#include "ui/MenuTemplate.h"

#include <iterator>

#include "platform/CatalogTexts.h"

namespace vorlix {

namespace {

constexpr MenuTemplateEntry Title(const char* label) {
    return {MenuKind::Title, label, '\0', 0, 0, nullptr};
}
constexpr MenuTemplateEntry Item(const char* label, char key = '\0') {
    return {MenuKind::Item, label, key, 0, 0, nullptr};
}
constexpr MenuTemplateEntry Bar() {
    return {MenuKind::Item, nullptr, '\0', 0, 0, nullptr};
}
// A check-mark entry that un-checks entry `other` of its level.
constexpr MenuTemplateEntry Exclusive(MenuKind kind, const char* label, int other) {
    return {kind, label, '\0', MENU_CHECKIT, 1u << other, nullptr};
}
constexpr MenuTemplateEntry Toggle(const char* label) {
    return {MenuKind::Item, label, '\0', MENU_CHECKIT | MENU_TOGGLE, 0, nullptr};
}

// The 39 menu texts stand together in the catalog, in the order the menus
// consume them.
constexpr size_t kMenuTextCount = 39;
static_assert(MSG_MENU_HOTLIST.id == MSG_MENU_PROJECT.id + kMenuTextCount - 1);

}  // namespace

MenuTemplateEntry menuTemplate[kMenuTemplateSize] = {
    Title("Project"),
    Item("Connect...", 'C'),
    Item("Disconnect"),
    Item("Reconnect"),
    Item("Send FTP command"),
    Item("Add current to sitelist"),
    Bar(),
    Item("Reset Aminet-date"),
    Bar(),
    Item("Iconify", 'I'),
    Bar(),
    Item("About...", '?'),
    Bar(),
    Item("Quit", 'Q'),

    Title("Files"),
    Item("Tag all", 'A'),
    Item("Untag all", 'U'),
    Item("Select by pattern..."),
    Bar(),
    Item("Transfer mode"),
    Exclusive(MenuKind::SubItem, "Binary", 1),
    Exclusive(MenuKind::SubItem, "ASCII", 0),
    Bar(),
    Item("Clear dir-cache"),
    Bar(),
    Item("Parent", 'P'),
    Item("Get", 'G'),
    Item("Put", 'U'),
    Item("View", 'V'),
    Item("View readme"),
    Item("Create directory"),
    Item("Delete", 'D'),
    Item("Rename"),

    Title("Sort"),
    Exclusive(MenuKind::Item, "by name", 1),
    Exclusive(MenuKind::Item, "by date", 0),

    Title("Settings"),
    Item("Global...", '1'),
    Item("Sitelist...", '2'),
    Bar(),
    Toggle("Show dot-files"),
    Toggle("Show entire RECENT"),
    Bar(),
    Item("Import old settings..."),
    Bar(),
    Item("Load settings..."),
    Item("Save settings"),
    Item("Save settings as..."),

    Title("Hotlist"),
    {MenuKind::End, nullptr, '\0', 0, 0, nullptr},
};

std::span<const CatalogEntry* const> MenuCatalogEntries() {
    return AllCatalogEntries().subspan(MSG_MENU_PROJECT.id, kMenuTextCount);
}

void LocalizeMenus() {
    size_t next = 0;
    for (MenuTemplateEntry& entry : menuTemplate) {
        if (entry.kind == MenuKind::End) {
            break;
        }
        if (entry.label == nullptr || next == kMenuTextCount) {
            continue;  // separator bars take no text
        }
        const char* text = GetString(*MenuCatalogEntries()[next++]);
        entry.label = MenuTextLabel(text);
        if (entry.kind != MenuKind::Title) {
            entry.key = MenuTextKey(text).value_or('\0');
        }
    }
}

}  // namespace vorlix
