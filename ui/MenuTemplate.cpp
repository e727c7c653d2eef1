// The menu template and its localisation.
#include "ui/MenuTemplate.h"

#include "platform/CatalogTexts.h"

namespace vorlix {

namespace {

// Used both at construction with the built-in text and by LocalizeMenus with the catalog text. A
// title drops any key its text carries.
void ShowText(MenuTemplateEntry& entry, const char* text) {
    MenuText split = SplitMenuText(text);
    entry.label = std::move(split.label);
    entry.key = entry.kind == MenuKind::Title ? '\0' : split.key;
}

MenuTemplateEntry Entry(MenuKind kind, const CatalogEntry& text, std::optional<MenuCommand> command,
                        uint32_t flags = 0, uint32_t exclude = 0) {
    // The fields are in this order: kind, text, label, key, flags, exclude, userData, command.
    // Label and key stay empty until ShowText fills them.
    MenuTemplateEntry entry{kind, &text, {}, '\0', flags, exclude, {}, command};
    ShowText(entry, text.builtIn);
    return entry;
}
MenuTemplateEntry Title(const CatalogEntry& text) {
    return Entry(MenuKind::Title, text, std::nullopt);
}
// The Hotlist's title: its entries, built from the site list, all connect.
MenuTemplateEntry HotlistTitle(const CatalogEntry& text) {
    // This is the only title with a command. TemplateIndexOf(HotlistSite) finds it, and
    // CommandOfPick uses its menu number for every Hotlist pick.
    return Entry(MenuKind::Title, text, MenuCommand::HotlistSite);
}
MenuTemplateEntry Item(const CatalogEntry& text, MenuCommand command) {
    return Entry(MenuKind::Item, text, command);
}
// An item whose sub-items are the commands.
MenuTemplateEntry WithSubItems(const CatalogEntry& text) {
    // With no command, picking the parent item itself makes CommandOfPick return none.
    return Entry(MenuKind::Item, text, std::nullopt);
}
MenuTemplateEntry Bar() {
    // Its null text makes LocalizeMenus skip the bar, so its label stays empty.
    return {MenuKind::Item, nullptr, {}, '\0', 0, 0, {}, std::nullopt};
}
// A check-mark entry that un-checks entry `other` of its level.
MenuTemplateEntry Exclusive(MenuKind kind, const CatalogEntry& text, MenuCommand command, int other) {
    // Binary is sub-item 0 and Ascii sub-item 1 under the transfer-mode item. Binary passes other
    // = 1, giving exclude = 1u << 1 = 2, so checking Binary un-checks Ascii. The two sort items
    // work the same way at item level.
    return Entry(kind, text, command, MENU_CHECKIT, 1u << other);
}
MenuTemplateEntry Toggle(const CatalogEntry& text, MenuCommand command) {
    // With no exclude bits, each pick flips only this mark; the dispatcher then reads the flipped
    // state.
    return Entry(MenuKind::Item, text, command, MENU_CHECKIT | MENU_TOGGLE);
}

}  // namespace

// There are exactly kMenuTemplateSize (50) entries, the end entry included, so adding or removing
// one means changing that constant. The Hotlist title must stay the last title, because
// StripEntries appends the Hotlist entries at the end.
MenuTemplateEntry menuTemplate[kMenuTemplateSize] = {
    Title(MSG_MENU_PROJECT),
    Item(MSG_MENU_CONNECT, MenuCommand::Connect),
    Item(MSG_MENU_DISCONNECT, MenuCommand::Disconnect),
    Item(MSG_MENU_RECONNECT, MenuCommand::Reconnect),
    Item(MSG_MENU_SEND_FTP_COMMAND, MenuCommand::SendFtpCommand),
    Item(MSG_MENU_ADD_TO_SITELIST, MenuCommand::AddToSiteList),
    Bar(),
    Item(MSG_MENU_RESET_AMINET_DATE, MenuCommand::ResetAminetDate),
    Bar(),
    Item(MSG_MENU_ICONIFY, MenuCommand::Iconify),
    Bar(),
    Item(MSG_MENU_ABOUT, MenuCommand::About),
    Bar(),
    Item(MSG_MENU_QUIT, MenuCommand::Quit),

    Title(MSG_MENU_FILES),
    Item(MSG_MENU_TAG_ALL, MenuCommand::TagAll),
    Item(MSG_MENU_UNTAG_ALL, MenuCommand::UntagAll),
    Item(MSG_MENU_SELECT_PATTERN, MenuCommand::SelectPattern),
    Bar(),
    WithSubItems(MSG_MENU_TRANSFER_MODE),
    Exclusive(MenuKind::SubItem, MSG_MENU_BINARY, MenuCommand::Binary, 1),
    Exclusive(MenuKind::SubItem, MSG_MENU_ASCII, MenuCommand::Ascii, 0),
    Bar(),
    Item(MSG_MENU_CLEAR_CACHE, MenuCommand::ClearDirCache),
    Bar(),
    Item(MSG_MENU_PARENT, MenuCommand::Parent),
    Item(MSG_MENU_GET, MenuCommand::Get),
    Item(MSG_MENU_PUT, MenuCommand::Put),
    Item(MSG_MENU_VIEW, MenuCommand::View),
    Item(MSG_MENU_VIEW_README, MenuCommand::ViewReadme),
    Item(MSG_MENU_CREATE_DIR, MenuCommand::CreateDir),
    Item(MSG_MENU_DELETE, MenuCommand::Delete),
    Item(MSG_MENU_RENAME, MenuCommand::Rename),

    Title(MSG_MENU_SORT),
    Exclusive(MenuKind::Item, MSG_MENU_BY_NAME, MenuCommand::SortByName, 1),
    Exclusive(MenuKind::Item, MSG_MENU_BY_DATE, MenuCommand::SortByDate, 0),

    Title(MSG_MENU_SETTINGS),
    Item(MSG_MENU_GLOBAL, MenuCommand::GlobalPrefs),
    Item(MSG_MENU_SITELIST, MenuCommand::SiteList),
    Bar(),
    Toggle(MSG_MENU_SHOW_DOTFILES, MenuCommand::ShowDotFiles),
    Toggle(MSG_MENU_SHOW_RECENT, MenuCommand::ShowEntireRecent),
    Bar(),
    Item(MSG_MENU_IMPORT_SETTINGS, MenuCommand::ImportSettings),
    Bar(),
    Item(MSG_MENU_LOAD_SETTINGS, MenuCommand::LoadSettings),
    Item(MSG_MENU_SAVE_SETTINGS, MenuCommand::SaveSettings),
    Item(MSG_MENU_SAVE_SETTINGS_AS, MenuCommand::SaveSettingsAs),

    HotlistTitle(MSG_MENU_HOTLIST),
    {MenuKind::End, nullptr, {}, '\0', 0, 0, {}, std::nullopt},
};

MenuText SplitMenuText(std::string_view text) {
    // The last tab splits the text, so a label may itself contain earlier tabs. For example,
    // "Name\tN" gives the label "Name" and the key 'N'.
    size_t tab = text.rfind('\t');
    if (tab == std::string_view::npos) {
        return {std::string(text), '\0'};
    }
    std::string_view key = text.substr(tab + 1);
    // Only '!' through '~' are accepted. "Name\tNN" or "Name\t " keeps the label "Name" with no
    // key.
    bool usableKey = key.size() == 1 && key[0] > ' ' && key[0] <= '~';
    return {std::string(text.substr(0, tab)), usableKey ? key[0] : '\0'};
}

std::optional<size_t> TemplateIndexOf(MenuCommand command) {
    // The first matching entry wins. A toolbar-only command such as ToolbarParent finds none.
    for (size_t i = 0; i < kMenuTemplateSize; ++i)
        if (menuTemplate[i].command == command) return i;
    return std::nullopt;
}

void LocalizeMenus() {
    for (MenuTemplateEntry& entry : menuTemplate) {
        // Bars and the end entry have no text and keep their empty labels.
        if (entry.text == nullptr) {
            continue;
        }
        // Both label and key are replaced, so a catalog text without a tab removes the item's key.
        ShowText(entry, GetString(*entry.text));
    }
}

}  // namespace vorlix
