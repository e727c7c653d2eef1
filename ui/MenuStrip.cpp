#include "ui/MenuStrip.h"

#include <span>
#include <vector>

#include "aminet/AminetDate.h"
#include "core/Operation.h"
#include "core/Session.h"
#include "core/SessionQuery.h"
#include "core/SessionState.h"
#include "listing/FileListView.h"
#include "settings/HotlistMenu.h"
#include "settings/Settings.h"
#include "settings/SiteList.h"
#include "settings/SortMode.h"
#include "ui/FileListActions.h"
#include "ui/GlobalPrefsWindow.h"
#include "ui/MainWindow.h"
#include "ui/MenuNumbers.h"
#include "ui/MenuTemplate.h"
#include "ui/ProjectActions.h"
#include "ui/RemoteEntryActions.h"
#include "ui/SettingsCommands.h"
#include "ui/SiteListWindow.h"
#include "ui/ToolkitMenu.h"
#include "ui/toolkit/Events.h"

namespace vorlix {

namespace {

namespace tk = toolkit;

enum MenuIndex : int { kProjectMenu, kFilesMenu, kSortMenu, kSettingsMenu, kHotlistMenu };

void SetCheckMark(std::vector<tk::MenuEntry>& entries, size_t index, bool checked) {
    entries[index].checked = checked;
}

tk::MenuEntry HotlistMenuEntry(const HotlistEntry& hot, bool firstEntry) {
    tk::MenuEntry entry;
    // A member with no entry above it has nothing to hang from: it is shown
    // as an item of its own rather than spoiling the whole strip.
    entry.level = hot.level == HotlistEntry::Level::SubItem && !firstEntry ? tk::MenuLevel::SubItem
                                                                             : tk::MenuLevel::Item;
    entry.separator = hot.separator;
    entry.label = hot.label;
    entry.userData = hot.site.value;
    return entry;
}

bool FileListHasRows() { return fileList != nullptr && !fileList->rows.empty(); }

// The site behind a Hotlist entry, while it is still in the site list and
// still in the Hotlist; the strip may be older than the list. A bar stands
// for no site.
const SiteNode* LiveHotlistSite(SiteId site) {
    const SiteNode* node = FindSite(siteList, site);
    return node != nullptr && node->HotList && !node->BarLabel ? node : nullptr;
}

bool ProjectPick(int item) {
    switch (item) {
        case 0: DoConnect(); break;
        case 1: DoDisconnect(); break;
        case 2: Reconnect(); break;
        case 3:
            if (SessionConnected()) SendFtpCommandFromMenu();
            break;
        case 4: AddCurrentToSiteList(); break;
        case 6: ResetAminetDate(); break;
        case 8: IconifyMainWindow(); break;
        case 10: ShowAbout(); break;
        case 12: return true;
        default: break;
    }
    return false;
}

void FilesPick(int item, int sub) {
    if (item == 4) {
        if (sub == 0 || sub == 1) PickTransferMode(sub);
        return;
    }
    if (sub != tk::kNoSub) return;
    const bool rows = FileListHasRows();
    const bool connected = SessionConnected();
    switch (item) {
        case 0:
            if (rows) TagAllRows();
            break;
        case 1:
            if (rows) UntagAllRows();
            break;
        case 2:
            if (rows && connected) SelectByPattern();
            break;
        case 6: ClearDirCacheKeepShown(); break;
        case 8:
            if (rows && connected && !sessionState.aminetMode) DoParent();
            break;
        case 9:
            if (rows && connected) DoGet();
            break;
        case 10:
            if (connected) DoPut();
            break;
        case 11:
            if (rows && connected) ViewFirstTagged(false);
            break;
        case 12:
            if (rows && connected && sessionState.aminetMode) ViewFirstTagged(true);
            break;
        case 13:
            if (connected) CreateDirectoryFromMenu();
            break;
        case 14: DeleteRemote(); break;
        case 15:
            if (connected && rows) RenameRemote();
            break;
        default: break;
    }
}

void SettingsPick(int item) {
    switch (item) {
        case 0: OpenGlobalPrefs(); break;
        case 1:
            BusyPointerOn();
            EditSiteList();
            BusyPointerOff();
            break;
        case 3:
            // The menu has flipped the mark already; in Aminet mode that is all.
            if (!sessionState.aminetMode)
                ShowDotFilesPicked(tk::MenuChecked(MainWindowId(), menu_numbers::kShowDotFiles));
            break;
        case 4:
            if (sessionState.aminetMode)
                ShowEntireRecentPicked(tk::MenuChecked(MainWindowId(), menu_numbers::kShowEntireRecent));
            break;
        case 6: ImportOldSettingsCommand(); break;
        case 8: LoadSettingsCommand(); break;
        case 9: SaveSettingsCommand(); break;
        case 10: SaveSettingsAsCommand(); break;
        default: break;
    }
}

void HotlistPick(const tk::MenuNumber& picked) {
    if (const SiteNode* site = LiveHotlistSite(SiteId{tk::MenuUserData(MainWindowId(), picked)}))
        ConnectToListedSite(*site);
}

// The template's entries with the Hotlist, as the strip shows them.
std::vector<tk::MenuEntry> StripEntries() {
    std::vector<tk::MenuEntry> entries = ToolkitMenuEntries(std::span(menuTemplate));
    SetCheckMark(entries, kMenuEntryBinary, transferMode == 0);
    SetCheckMark(entries, kMenuEntryAscii, transferMode == 1);
    SetCheckMark(entries, kMenuEntryByName, SortColumnOf(sortMode) == SORT_COLUMN_NAME);
    SetCheckMark(entries, kMenuEntryByDate, SortColumnOf(sortMode) == SORT_COLUMN_DATE);
    SetCheckMark(entries, kMenuEntryShowDotFiles, settings.Showdotfiles);
    SetCheckMark(entries, kMenuEntryShowEntireRecent, settings.ShowAllADTFiles);

    const std::vector<HotlistEntry> hotlist = BuildHotlistMenu(siteList);
    if (hotlist.empty()) {
        entries.resize(kMenuEntryHotlistTitle);
    } else {
        for (size_t i = 0; i < hotlist.size(); ++i) entries.push_back(HotlistMenuEntry(hotlist[i], i == 0));
    }
    return entries;
}

bool Pickable(const tk::MenuEntry& entry) { return entry.level != tk::MenuLevel::Title && !entry.separator; }

}  // namespace

bool MenuPickStartsOperation(const tk::MenuNumber& picked) {
    switch (picked.menu) {
        case kProjectMenu:  // Connect..., Disconnect, Reconnect, Send FTP command, Add current to sitelist
            return picked.item >= 0 && picked.item <= 4;
        case kFilesMenu:  // Clear dir-cache, and Parent to Rename
            return picked.item == 6 || (picked.item >= 8 && picked.item <= 15);
        case kSettingsMenu:  // Global..., Sitelist..., Import old settings..., Load settings...
            return picked.item == 0 || picked.item == 1 || picked.item == 6 || picked.item == 8;
        case kHotlistMenu:
            return true;
        default:
            return false;
    }
}

bool BuildMenuStrip() {
    const tk::WindowId window = MainWindowId();
    if (window == tk::kNoWindow) return false;
    std::vector<tk::MenuEntry> entries = StripEntries();
    // A strip built while an operation runs (the Hotlist changed) starts greyed.
    if (OperationRunning()) {
        const auto numbers = tk::NumberMenuEntries(entries);
        for (size_t i = 0; numbers && i < entries.size(); ++i)
            if (Pickable(entries[i]) && MenuPickStartsOperation((*numbers)[i])) entries[i].disabled = true;
    }
    return tk::SetMenuStrip(window, entries);
}

void GreyOperationMenus(bool running) {
    const tk::WindowId window = MainWindowId();
    if (window == tk::kNoWindow) return;
    const std::vector<tk::MenuEntry> entries = StripEntries();
    const auto numbers = tk::NumberMenuEntries(entries);
    if (!numbers) return;
    for (size_t i = 0; i < entries.size(); ++i)
        if (Pickable(entries[i]) && MenuPickStartsOperation((*numbers)[i]))
            tk::SetMenuDisabled(window, (*numbers)[i], running);
}

void RebuildMenus() { BuildMenuStrip(); }

bool HandleMenuPick(const tk::MenuNumber& picked) {
    switch (picked.menu) {
        case kProjectMenu: return picked.sub == tk::kNoSub && ProjectPick(picked.item);
        case kFilesMenu: FilesPick(picked.item, picked.sub); break;
        case kSortMenu:
            if (picked.sub == tk::kNoSub && (picked.item == 0 || picked.item == 1)) SortFileList(picked.item);
            break;
        case kSettingsMenu:
            if (picked.sub == tk::kNoSub) SettingsPick(picked.item);
            break;
        case kHotlistMenu: HotlistPick(picked); break;
        default: break;
    }
    return false;
}

}  // namespace vorlix
