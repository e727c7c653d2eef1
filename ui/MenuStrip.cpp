/*
 * Builds and installs the main window's menu strip from the template, with check marks taken from
 * transferMode, sortMode and settings, and the Hotlist appended from the site list. Menu numbers
 * come from toolkit::NumberMenuEntries over these entries, and CommandOfPick maps a number back
 * through the template. The strip and the template must therefore keep the same order up to the
 * Hotlist title. While an operation runs, entries whose command StartsOperation are greyed, either
 * at build time or later by GreyOperationMenus. HandleMenuPick fills the command context, reading
 * a Hotlist pick's site id from the entry's user data, and passes it to RunMenuCommand.
 */
#include "ui/MenuStrip.h"

#include <span>
#include <vector>

#include "core/Operation.h"
#include "settings/HotlistMenu.h"
#include "settings/Settings.h"
#include "settings/SiteList.h"
#include "settings/SortMode.h"
#include "ui/FileListActions.h"
#include "ui/MainWindow.h"
#include "ui/MenuCommandDispatch.h"
#include "ui/MenuNumbers.h"
#include "ui/MenuTemplate.h"
#include "ui/ToolkitMenu.h"
#include "ui/toolkit/Events.h"

namespace vorlix {

namespace {

namespace tk = toolkit;

void SetCheckMark(std::vector<tk::MenuEntry>& entries, MenuCommand command, bool checked) {
    // Indexing by template position relies on ToolkitMenuEntries keeping template order. A
    // toolbar-only command has no index and is skipped.
    if (const std::optional<size_t> index = TemplateIndexOf(command)) entries[*index].checked = checked;
}

tk::MenuEntry HotlistMenuEntry(const HotlistEntry& hot, bool firstEntry) {
    tk::MenuEntry entry;
    // A member with no entry above it has nothing to hang from: it is shown
    // as an item of its own rather than spoiling the whole strip.
    entry.level = hot.level == HotlistEntry::Level::SubItem && !firstEntry ? tk::MenuLevel::SubItem
                                                                             : tk::MenuLevel::Item;
    entry.separator = hot.separator;
    entry.label = hot.label;
    // The site id travels as the entry's user data; HandleMenuPick reads it back with
    // MenuUserData.
    entry.userData = hot.site.value;
    return entry;
}

// The template's entries with the Hotlist, as the strip shows them.
std::vector<tk::MenuEntry> StripEntries() {
    std::vector<tk::MenuEntry> entries = ToolkitMenuEntries(std::span(menuTemplate));
    SetCheckMark(entries, MenuCommand::Binary, transferMode == 0);
    SetCheckMark(entries, MenuCommand::Ascii, transferMode == 1);
    SetCheckMark(entries, MenuCommand::SortByName, SortColumnOf(sortMode) == SORT_COLUMN_NAME);
    SetCheckMark(entries, MenuCommand::SortByDate, SortColumnOf(sortMode) == SORT_COLUMN_DATE);
    SetCheckMark(entries, MenuCommand::ShowDotFiles, settings.Showdotfiles);
    SetCheckMark(entries, MenuCommand::ShowEntireRecent, settings.ShowAllADTFiles);

    const std::vector<HotlistEntry> hotlist = BuildHotlistMenu(siteList);
    if (hotlist.empty()) {
        // The strip ends before the Hotlist title.
        if (const std::optional<size_t> title = TemplateIndexOf(MenuCommand::HotlistSite)) entries.resize(*title);
    } else {
        // The entries are appended after the template's own entries, so they fall under the
        // Hotlist title as the last menu. Only index 0 is marked as first.
        for (size_t i = 0; i < hotlist.size(); ++i) entries.push_back(HotlistMenuEntry(hotlist[i], i == 0));
    }
    return entries;
}

// An entry the one-operation gate refuses: greyed while an operation runs.
bool GreyedWhileRunning(const tk::MenuEntry& entry, const tk::MenuNumber& number) {
    // Titles and bars carry no command and are never greyed.
    if (entry.level == tk::MenuLevel::Title || entry.separator) return false;
    const std::optional<MenuCommand> command = CommandOfPick(number);
    return command && StartsOperation(*command);
}

}  // namespace

bool MenuPickStartsOperation(const tk::MenuNumber& picked) {
    const std::optional<MenuCommand> command = CommandOfPick(picked);
    return command && StartsOperation(*command);
}

bool BuildMenuStrip() {
    const tk::WindowId window = MainWindowId();
    // Without a main window nothing is built, and false tells the caller so.
    if (window == tk::kNoWindow) return false;
    std::vector<tk::MenuEntry> entries = StripEntries();
    // A strip built while an operation runs (the Hotlist changed) starts greyed.
    if (OperationRunning()) {
        // If numbering fails, `numbers` is empty, the loop does not run, and the strip is
        // installed without greying.
        const auto numbers = tk::NumberMenuEntries(entries);
        for (size_t i = 0; numbers && i < entries.size(); ++i)
            if (GreyedWhileRunning(entries[i], (*numbers)[i])) entries[i].disabled = true;
    }
    return tk::SetMenuStrip(window, entries);
}

void GreyOperationMenus(bool running) {
    const tk::WindowId window = MainWindowId();
    if (window == tk::kNoWindow) return;
    // The entries are rebuilt only to get their numbers; the installed strip is changed entry by
    // entry, not reinstalled.
    const std::vector<tk::MenuEntry> entries = StripEntries();
    const auto numbers = tk::NumberMenuEntries(entries);
    if (!numbers) return;
    for (size_t i = 0; i < entries.size(); ++i)
        if (GreyedWhileRunning(entries[i], (*numbers)[i])) tk::SetMenuDisabled(window, (*numbers)[i], running);
}

// BuildMenuStrip's result is dropped; on failure the installed strip stays as it was.
void RebuildMenus() { BuildMenuStrip(); }

bool HandleMenuPick(const tk::MenuNumber& picked, bool allowIconify) {
    const std::optional<MenuCommand> command = CommandOfPick(picked);
    if (!command) return false;
    CommandContext context;
    context.allowIconify = allowIconify;
    // Only Hotlist picks read user data; for every other command hotlistSite keeps its default.
    if (*command == MenuCommand::HotlistSite) context.hotlistSite = SiteId{tk::MenuUserData(MainWindowId(), picked)};
    return RunMenuCommand(*command, context);
}

}  // namespace vorlix
