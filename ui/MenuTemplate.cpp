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

const CatalogEntry* const kMenuTexts[] = {
    &MSG_MENU_PROJECT,
    &MSG_MENU_CONNECT,
    &MSG_MENU_DISCONNECT,
    &MSG_MENU_RECONNECT,
    &MSG_MENU_SEND_FTP_COMMAND,
    &MSG_MENU_ADD_TO_SITELIST,
    &MSG_MENU_RESET_AMINET_DATE,
    &MSG_MENU_ICONIFY,
    &MSG_MENU_ABOUT,
    &MSG_MENU_QUIT,

    &MSG_MENU_FILES,
    &MSG_MENU_TAG_ALL,
    &MSG_MENU_UNTAG_ALL,
    &MSG_MENU_SELECT_PATTERN,
    &MSG_MENU_TRANSFER_MODE,
    &MSG_MENU_BINARY,
    &MSG_MENU_ASCII,
    &MSG_MENU_CLEAR_CACHE,
    &MSG_MENU_PARENT,
    &MSG_MENU_GET,
    &MSG_MENU_PUT,
    &MSG_MENU_VIEW,
    &MSG_MENU_VIEW_README,
    &MSG_MENU_CREATE_DIR,
    &MSG_MENU_DELETE,
    &MSG_MENU_RENAME,

    &MSG_MENU_SORT,
    &MSG_MENU_BY_NAME,
    &MSG_MENU_BY_DATE,

    &MSG_MENU_SETTINGS,
    &MSG_MENU_GLOBAL,
    &MSG_MENU_SITELIST,
    &MSG_MENU_SHOW_DOTFILES,
    &MSG_MENU_SHOW_RECENT,
    &MSG_MENU_IMPORT_SETTINGS,
    &MSG_MENU_LOAD_SETTINGS,
    &MSG_MENU_SAVE_SETTINGS,
    &MSG_MENU_SAVE_SETTINGS_AS,

    &MSG_MENU_HOTLIST,
};
static_assert(std::size(kMenuTexts) == 39);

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
    return kMenuTexts;
}

void LocalizeMenus() {
    size_t next = 0;
    for (MenuTemplateEntry& entry : menuTemplate) {
        if (entry.kind == MenuKind::End) {
            break;
        }
        if (entry.label == nullptr || next == std::size(kMenuTexts)) {
            continue;  // separator bars take no text
        }
        const char* text = GetString(*kMenuTexts[next++]);
        entry.label = MenuTextLabel(text);
        if (entry.kind != MenuKind::Title) {
            entry.key = MenuTextKey(text).value_or('\0');
        }
    }
}

}  // namespace vorlix
