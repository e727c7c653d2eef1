#include "listing/DirList.h"

#include <string>

#include "settings/Settings.h"

namespace vorlix {

DirList::~DirList() {
    for (toolkit::ListRow& row : rows) FreeDirEntry(static_cast<DirEntry*>(row.userData));
}

void DirList::ReleaseEntries() {
    for (toolkit::ListRow& row : rows) row.userData = nullptr;
}

bool IsDotFileName(std::string_view name) { return !name.empty() && name[0] == '.'; }

bool HiddenByDotFileRule(const DirEntry& entry) { return !settings.Showdotfiles && IsDotFileName(entry.name); }

namespace {
const char* KindLabel(uint32_t mode) {
    if (IsDirectoryMode(mode)) return "(dir)";
    if ((mode & MODE_TYPE_MASK) == MODE_LINK) return "(link)";
    return "";
}
}  // namespace

toolkit::ListRow NewEntryRow(DirEntry* entry) {
    toolkit::ListRow row;
    row.cells.resize(6);
    row.cells[0].text = entry->name;
    row.cells[1].text = std::to_string(entry->size);
    row.cells[2].text = KindLabel(entry->mode);
    row.cells[3].text = entry->date.value_or("");
    row.cells[4].text = entry->owner.value_or("");
    row.cells[5].text = entry->group.value_or("");
    row.hidden = HiddenByDotFileRule(*entry);
    row.emphasised = IsDirectoryMode(entry->mode);
    row.userData = entry;
    return row;
}

std::vector<toolkit::ListColumn> DirListColumns() {
    // Six untitled columns fitted to their contents; the name takes what
    // the others leave, the rest stand against their right edge.
    std::vector<toolkit::ListColumn> columns(6, toolkit::ListColumn{.alignRight = true});
    columns[0] = toolkit::ListColumn{.weight = 100};
    return columns;
}

}  // namespace vorlix
