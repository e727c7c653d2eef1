/*
 * Turns a command from the main window's menus or toolbar into the call that performs it, after
 * checking the command's needs against the file list, the session and the given context.
 * RunMenuCommand reads the needs bits from RuleOf(command), and every wanted need must hold; an
 * unmet one returns false before anything runs. The switch then calls one handler per command,
 * with menu and toolbar twins sharing a handler. Every case returns false except Quit, whose true
 * the caller acts on. A Hotlist pick reaches its site through context.hotlistSite, which is looked
 * up again before connecting.
 */
#include "ui/MenuCommandDispatch.h"

#include "aminet/AminetDate.h"
#include "core/Session.h"
#include "core/SessionQuery.h"
#include "core/SessionState.h"
#include "listing/FileListView.h"
#include "settings/SiteList.h"
#include "settings/SiteNode.h"
#include "settings/SortMode.h"
#include "ui/FileListActions.h"
#include "ui/GlobalPrefsWindow.h"
#include "ui/MainWindow.h"
#include "ui/MenuNumbers.h"
#include "ui/ProjectActions.h"
#include "ui/RemoteEntryActions.h"
#include "ui/SettingsCommands.h"
#include "ui/SiteListWindow.h"

namespace vorlix {

namespace {

// A null fileList counts the same as a list with no rows.
bool FileListHasRows() { return fileList != nullptr && !fileList->rows.empty(); }

bool TaggedRowsShown() {
    // The null check comes first, so a missing list short-circuits before the session and window
    // state are asked.
    return fileList != nullptr && SessionConnected() && MainWindowState() == MainState::RowsTagged;
}

// The site behind a Hotlist entry, while it is still in the site list and
// still in the Hotlist; the strip may be older than the list. A bar stands
// for no site.
const SiteNode* LiveHotlistSite(SiteId site) {
    const SiteNode* node = FindSite(siteList, site);
    // A null result makes ConnectToHotlistSite connect to nothing rather than to a stale or
    // separator entry.
    return node != nullptr && node->HotList && !node->BarLabel ? node : nullptr;
}

void ConnectToHotlistSite(SiteId id) {
    if (const SiteNode* site = LiveHotlistSite(id)) ConnectToListedSite(*site);
}

void EditSiteListBusy() {
    // The busy pointer covers the whole site-list edit and is cleared once EditSiteList returns.
    BusyPointerOn();
    EditSiteList();
    BusyPointerOff();
}

// The toolbar's Makedir reads the directory again whatever came of it,
// also after Cancel.
void MakeDirAndReload() {
    MakeRemoteDir();
    DoReload();
}

// Whether what `command` needs is there now.
bool CommandNeedsMet(MenuCommand command, const CommandContext& context) {
    // `needs` is a bit set. For example, NEEDS_ROWS | NEEDS_CONNECTION lets the command run only
    // with a connected session and a non-empty list, while 0 lets it run at any time.
    const uint8_t needs = RuleOf(command).needs;
    auto wants = [needs](CommandNeeds need) { return (needs & need) != 0; };
    if (wants(NEEDS_ROWS) && !FileListHasRows()) return false;
    if (wants(NEEDS_CONNECTION) && !SessionConnected()) return false;
    if (wants(NEEDS_TAGGED_STATE) && !TaggedRowsShown()) return false;
    // NEEDS_AMINET and NEEDS_NOT_AMINET split commands into those meant for Aminet mode and those
    // meant outside it.
    if (wants(NEEDS_AMINET) && !sessionState.aminetMode) return false;
    if (wants(NEEDS_NOT_AMINET) && sessionState.aminetMode) return false;
    if (wants(NEEDS_ICONIFY_ALLOWED) && !context.allowIconify) return false;
    return true;
}

}  // namespace

bool RunMenuCommand(MenuCommand command, const CommandContext& context) {
    // A refused command returns false just as a handled non-Quit command does, so the caller
    // cannot tell the two apart.
    if (!CommandNeedsMet(command, context)) return false;
    // No default: the compiler names a command left out.
    switch (command) {
        case MenuCommand::Connect: DoConnect(); return false;
        case MenuCommand::Disconnect: DoDisconnect(); return false;
        case MenuCommand::Reconnect: Reconnect(); return false;
        case MenuCommand::SendFtpCommand: SendFtpCommandFromMenu(); return false;
        case MenuCommand::AddToSiteList: AddCurrentToSiteList(); return false;
        case MenuCommand::ResetAminetDate: ResetAminetDate(); return false;
        case MenuCommand::Iconify: IconifyMainWindow(); return false;
        case MenuCommand::About: ShowAbout(); return false;
        // Quit calls no handler here; its true is the only result that differs from the other
        // cases.
        case MenuCommand::Quit: return true;
        case MenuCommand::TagAll: TagAllRows(); return false;
        case MenuCommand::UntagAll: UntagAllRows(); return false;
        case MenuCommand::SelectPattern: SelectByPattern(); return false;
        // Mode 0 is binary and 1 is ASCII, matching the check marks MenuStrip sets from
        // transferMode.
        case MenuCommand::Binary: PickTransferMode(0); return false;
        case MenuCommand::Ascii: PickTransferMode(1); return false;
        case MenuCommand::ClearDirCache: ClearDirCacheKeepShown(); return false;
        // The menu and toolbar forms of the same action share one handler.
        case MenuCommand::Parent:
        case MenuCommand::ToolbarParent: DoParent(); return false;
        case MenuCommand::Get:
        case MenuCommand::Download: DoGet(); return false;
        case MenuCommand::Put:
        case MenuCommand::Upload: DoPut(); return false;
        case MenuCommand::View:
        case MenuCommand::Show: ViewFirstTagged(false); return false;
        case MenuCommand::ViewReadme: ViewFirstTagged(true); return false;
        case MenuCommand::CreateDir: CreateDirectoryFromMenu(); return false;
        case MenuCommand::MakeDir: MakeDirAndReload(); return false;
        case MenuCommand::Reload: DoReload(); return false;
        case MenuCommand::Delete: DeleteRemote(); return false;
        case MenuCommand::Rename: RenameRemote(); return false;
        // Both sort commands pass false as SortModeOf's second argument, so a pick here never sets
        // it.
        case MenuCommand::SortByName: SortFileList(SortModeOf(SORT_COLUMN_NAME, false)); return false;
        case MenuCommand::SortByDate: SortFileList(SortModeOf(SORT_COLUMN_DATE, false)); return false;
        case MenuCommand::GlobalPrefs: OpenGlobalPrefs(); return false;
        case MenuCommand::SiteList: EditSiteListBusy(); return false;
        // The menu has flipped the mark already.
        case MenuCommand::ShowDotFiles:
            // The mark read here is the one after the flip, so the handler gets the new state.
            ShowDotFilesPicked(CommandChecked(MainWindowId(), MenuCommand::ShowDotFiles));
            return false;
        case MenuCommand::ShowEntireRecent:
            ShowEntireRecentPicked(CommandChecked(MainWindowId(), MenuCommand::ShowEntireRecent));
            return false;
        case MenuCommand::ImportSettings: ImportOldSettingsCommand(); return false;
        case MenuCommand::LoadSettings: LoadSettingsCommand(); return false;
        case MenuCommand::SaveSettings: SaveSettingsCommand(); return false;
        case MenuCommand::SaveSettingsAs: SaveSettingsAsCommand(); return false;
        case MenuCommand::HotlistSite: ConnectToHotlistSite(context.hotlistSite); return false;
    }
    // Reached only for a value that matches no case, since every case returns.
    return false;
}

}  // namespace vorlix
