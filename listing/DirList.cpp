/*
 * Builds the rows of a directory list and the cells shown for them. Each row's userData points at
 * a DirEntry the list keeps, and DirListCell reads it back: a listing entry fills six columns, an
 * Aminet index entry four. ForgetEntry and TakeRow undo the link for one row; a row's hidden flag
 * follows the dot-file setting as it was when the row was made.
 */
#include "listing/DirList.h"

#include <string>
#include <utility>

#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"
#include "platform/SizeDisplay.h"
#include "settings/Settings.h"

namespace vorlix {

ListRow& DirList::Append(DirEntry&& entry) {
    // A row that cannot be added leaves its entry kept but unused until the
    // list goes.
    return rows.emplace_back(NewEntryRow(&Keep(std::move(entry))));
}

void DirList::ForgetEntry(size_t index) {
    // The entry's storage stays with the list, so it is emptied in place; the null userData makes
    // DirListCell give empty cells.
    if (DirEntry* entry = Entry(index)) *entry = DirEntry{};
    rows[index].userData = nullptr;
}

std::optional<DirEntry> DirList::TakeRow(size_t index) {
    std::optional<DirEntry> taken;
    // Moved out before the erase; a row without an entry gives nullopt.
    if (DirEntry* entry = Entry(index)) taken.emplace(std::move(*entry));
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(index));
    return taken;
}

void DirList::Clear() noexcept {
    rows.clear();
    entries_.Clear();
}

bool IsDotFileName(std::string_view name) { return !name.empty() && name[0] == '.'; }

// With Showdotfiles off, ".profile" is hidden and "a.txt" is not.
bool HiddenByDotFileRule(const DirEntry& entry) { return !settings.Showdotfiles && IsDotFileName(entry.name); }

namespace {
const char* KindLabel(uint32_t mode) {
    // Block devices and sockets also carry this bit and show as "(dir)".
    if (IsDirectoryMode(mode)) return "(dir)";
    if ((mode & MODE_TYPE_MASK) == MODE_LINK) return "(link)";
    return "";
}

// An index entry shows its archive directory and description where a
// listing shows the type and the date.
ListCell AminetCell(const DirEntry& entry, size_t column) {
    ListCell cell;
    switch (column) {
        case 0: cell.text = entry.name; break;
        case 1: cell.text = std::to_string(entry.size); break;
        case 2: cell.text = entry.owner.value_or(""); break;
        case 3: cell.text = entry.group.value_or(""); break;
        default: break;
    }
    return cell;
}
}  // namespace

ListRow NewEntryRow(DirEntry* entry) {
    return EntryRow(entry, HiddenByDotFileRule(*entry), IsDirectoryMode(entry->mode));
}

ListRow EntryRow(DirEntry* entry, bool hidden, bool directory) {
    ListRow row;
    row.hidden = hidden;
    row.emphasised = directory;
    row.userData = entry;
    return row;
}

ListCell DirListCell(const ListRow& row, size_t column) {
    ListCell cell;
    const auto* entry = static_cast<const DirEntry*>(row.userData);
    if (!entry) return cell;
    if (IsAminetEntry(entry->adtFlags)) return AminetCell(*entry, column);
    switch (column) {
        case 0: cell.text = entry->name; break;
        case 1:
            cell.text = HumanSize(entry->size, LocaleDecimalMark());
            // The exact-size tooltip appears only for a known size; -1 means none.
            if (entry->size >= 0) cell.tooltip = FormatText(GetString(MSG_SIZE_EXACT), std::to_string(entry->size).c_str());
            break;
        case 2: cell.text = KindLabel(entry->mode); break;
        case 3: cell.text = entry->date.value_or(""); break;
        case 4: cell.text = entry->owner.value_or(""); break;
        case 5: cell.text = entry->group.value_or(""); break;
        default: break;
    }
    return cell;
}

}  // namespace vorlix
