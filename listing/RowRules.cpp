/*
 * Changes the hidden and tagged flags of a finished list's rows in place. Rows for which Entry
 * gives null are passed over, except when dot-files are shown.
 */
#include "listing/RowRules.h"

#include "platform/AmigaPattern.h"

namespace vorlix {

void ApplyDotFileSwitch(DirList& list, bool showDotFiles) {
    for (size_t i = 0; i < list.rows.size(); ++i) {
        ListRow& row = list.rows[i];
        if (showDotFiles) {
            row.hidden = false;
            continue;
        }
        const DirEntry* entry = list.Entry(i);
        if (entry && IsDotFileName(entry->name)) {
            row.hidden = true;
            row.tagged = false;
        }
    }
}

std::optional<size_t> TagByPattern(DirList& list, std::string_view pattern) {
    const std::optional<AmigaPattern> compiled = AmigaPattern::Compile(pattern, true);
    if (!compiled) return std::nullopt;
    size_t tagged = 0;
    for (size_t i = 0; i < list.rows.size(); ++i) {
        ListRow& row = list.rows[i];
        const DirEntry* entry = list.Entry(i);
        // Hidden and already tagged rows are skipped, so the count is of new tags only; a pattern
        // that does not compile gives none rather than 0.
        if (row.hidden || row.tagged || !entry || !compiled->Matches(entry->name)) continue;
        row.tagged = true;
        ++tagged;
    }
    return tagged;
}

}  // namespace vorlix
