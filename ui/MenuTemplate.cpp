// The menu template and its localisation.
#include "ui/MenuTemplate.h"

#include "platform/CatalogTexts.h"

namespace vorlix {

namespace {

void ShowText(MenuTemplateEntry& entry, const char* text) {
    MenuText split = SplitMenuText(text);
    entry.label = std::move(split.label);
    entry.key = entry.kind == MenuKind::Title ? '\0' : split.key;
}

MenuTemplateEntry Entry(MenuKind kind, const CatalogEntry& text, uint32_t flags = 0, uint32_t exclude = 0) {
    MenuTemplateEntry entry{kind, &text, {}, '\0', flags, exclude, {}};
    ShowText(entry, text.builtIn);
    return entry;
}
MenuTemplateEntry Title(const CatalogEntry& text) {
    return Entry(MenuKind::Title, text);
}
MenuTemplateEntry Item(const CatalogEntry& text) {
    return Entry(MenuKind::Item, text);
}
MenuTemplateEntry Bar() {
    return {MenuKind::Item, nullptr, {}, '\0', 0, 0, {}};
}
// A check-mark entry that un-checks entry `other` of its level.
MenuTemplateEntry Exclusive(MenuKind kind, const CatalogEntry& text, int other) {
    return Entry(kind, text, MENU_CHECKIT, 1u << other);
}
MenuTemplateEntry Toggle(const CatalogEntry& text) {
    return Entry(MenuKind::Item, text, MENU_CHECKIT | MENU_TOGGLE);
}

}  // namespace

MenuTemplateEntry menuTemplate[kMenuTemplateSize] = {
    Title(MSG_MENU_PROJECT),
    Item(MSG_MENU_CONNECT),
    Item(MSG_MENU_DISCONNECT),
    Item(MSG_MENU_RECONNECT),
    Item(MSG_MENU_SEND_FTP_COMMAND),
    Item(MSG_MENU_ADD_TO_SITELIST),
    Bar(),
    Item(MSG_MENU_RESET_AMINET_DATE),
    Bar(),
    Item(MSG_MENU_ICONIFY),
    Bar(),
    Item(MSG_MENU_ABOUT),
    Bar(),
    Item(MSG_MENU_QUIT),

    Title(MSG_MENU_FILES),
    Item(MSG_MENU_TAG_ALL),
    Item(MSG_MENU_UNTAG_ALL),
    Item(MSG_MENU_SELECT_PATTERN),
    Bar(),
    Item(MSG_MENU_TRANSFER_MODE),
    Exclusive(MenuKind::SubItem, MSG_MENU_BINARY, 1),
    Exclusive(MenuKind::SubItem, MSG_MENU_ASCII, 0),
    Bar(),
    Item(MSG_MENU_CLEAR_CACHE),
    Bar(),
    Item(MSG_MENU_PARENT),
    Item(MSG_MENU_GET),
    Item(MSG_MENU_PUT),
    Item(MSG_MENU_VIEW),
    Item(MSG_MENU_VIEW_README),
    Item(MSG_MENU_CREATE_DIR),
    Item(MSG_MENU_DELETE),
    Item(MSG_MENU_RENAME),

    Title(MSG_MENU_SORT),
    Exclusive(MenuKind::Item, MSG_MENU_BY_NAME, 1),
    Exclusive(MenuKind::Item, MSG_MENU_BY_DATE, 0),

    Title(MSG_MENU_SETTINGS),
    Item(MSG_MENU_GLOBAL),
    Item(MSG_MENU_SITELIST),
    Bar(),
    Toggle(MSG_MENU_SHOW_DOTFILES),
    Toggle(MSG_MENU_SHOW_RECENT),
    Bar(),
    Item(MSG_MENU_IMPORT_SETTINGS),
    Bar(),
    Item(MSG_MENU_LOAD_SETTINGS),
    Item(MSG_MENU_SAVE_SETTINGS),
    Item(MSG_MENU_SAVE_SETTINGS_AS),

    Title(MSG_MENU_HOTLIST),
    {MenuKind::End, nullptr, {}, '\0', 0, 0, {}},
};

MenuText SplitMenuText(std::string_view text) {
    size_t tab = text.rfind('\t');
    if (tab == std::string_view::npos) {
        return {std::string(text), '\0'};
    }
    std::string_view key = text.substr(tab + 1);
    bool usableKey = key.size() == 1 && key[0] > ' ' && key[0] <= '~';
    return {std::string(text.substr(0, tab)), usableKey ? key[0] : '\0'};
}

void LocalizeMenus() {
    for (MenuTemplateEntry& entry : menuTemplate) {
        if (entry.text == nullptr) {
            continue;
        }
        ShowText(entry, GetString(*entry.text));
    }
}

}  // namespace vorlix
