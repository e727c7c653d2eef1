#pragma once
// What a menu item or a toolbar button of the main window does, and the one
// table of its rules: what it needs before it acts, whether it is an
// operation (refused and greyed while one runs), whether its toolbar button
// follows the connection. The menu template, the toolbar, the greying, the
// one-operation gate and the dispatch all read this table.
#include <cstddef>
#include <cstdint>

namespace vorlix {

enum class MenuCommand : uint8_t {
    // Project
    Connect,
    Disconnect,
    Reconnect,
    SendFtpCommand,
    AddToSiteList,
    ResetAminetDate,
    Iconify,
    About,
    Quit,
    // Files
    TagAll,
    UntagAll,
    SelectPattern,
    Binary,
    Ascii,
    ClearDirCache,
    Parent,
    Get,
    Put,
    View,
    ViewReadme,
    CreateDir,
    Delete,
    Rename,
    // Sort
    SortByName,
    SortByDate,
    // Settings
    GlobalPrefs,
    SiteList,
    ShowDotFiles,
    ShowEntireRecent,
    ImportSettings,
    LoadSettings,
    SaveSettings,
    SaveSettingsAs,
    // Any entry of the Hotlist: connects to the site the entry carries.
    HotlistSite,
    // Toolbar buttons whose action or rule is not the menu item's: Parent
    // also from an empty directory, Download and Show only with rows tagged
    // in the window's state, Upload without asking for a connection, Makedir
    // reading the directory again even after Cancel.
    ToolbarParent,
    Reload,
    Download,
    Upload,
    MakeDir,
    Show,  // the last: kMenuCommandCount follows it
};
inline constexpr size_t kMenuCommandCount = static_cast<size_t>(MenuCommand::Show) + 1;

// What the dispatch checks before a command acts; a command whose needs are
// not met does nothing.
enum CommandNeeds : uint8_t {
    NEEDS_NOTHING = 0,
    NEEDS_CONNECTION = 1u << 0,     // a connected session
    NEEDS_ROWS = 1u << 1,           // a shown listing with at least one row
    NEEDS_TAGGED_STATE = 1u << 2,   // a listing, a session and the window's state "rows tagged"
    NEEDS_AMINET = 1u << 3,         // Aminet mode
    NEEDS_NOT_AMINET = 1u << 4,     // not Aminet mode
    NEEDS_ICONIFY_ALLOWED = 1u << 5,  // no transfer or connection waits: the window may go
};

struct CommandRule {
    uint8_t needs;  // CommandNeeds
    // Talks to the server or replaces the session, the file list or a
    // window: refused while an operation runs, and greyed meanwhile.
    bool startsOperation;
    // Its toolbar button is greyed while not connected (with the toolbar's
    // images on). Menu items are never greyed for the connection; they
    // check `needs` when picked.
    bool greyedWhileDisconnected;
};

[[nodiscard]] const CommandRule& RuleOf(MenuCommand command);
[[nodiscard]] inline bool StartsOperation(MenuCommand command) { return RuleOf(command).startsOperation; }

}  // namespace vorlix
