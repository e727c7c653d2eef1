/*
 * Turns the site list into the list view's rows: one single-cell row per entry, with a text prefix
 * that draws the tree, and the entry's hidden flag copied over. TaggedViewRow reads back the
 * selection that the view marks.
 */
#include "ui/SiteListRows.h"

namespace vorlix {

namespace {

constexpr const char* kExpanded = "\u25be ";   // a small triangle pointing down
constexpr const char* kCollapsed = "\u25b8 ";  // pointing right
constexpr const char* kMemberIndent = "    ";

}  // namespace

std::string SiteRowText(const SiteRow& row) {
    std::string name = row.node ? row.node->SiteName.value_or(std::string()) : std::string();
    // Any entry with children gets the fold marker, whatever its generation; only childless
    // generation-2 entries are indented.
    if (row.hasChildren) return (row.showingChildren ? kExpanded : kCollapsed) + name;
    if (row.generation == 2) return kMemberIndent + name;
    return name;
}

toolkit::RowList SiteListViewRows(const SiteList& list) {
    toolkit::RowList rows;
    rows.reserve(list.rows.size());
    for (size_t i = 0; i < list.rows.size(); ++i) {
        toolkit::ListRow row;
        row.cells.push_back({.text = SiteRowText(list.rows[i])});
        row.hidden = list.rows[i].hidden;
        // A selected entry that is hidden gets no tag, so TaggedViewRow then finds -1.
        row.tagged = static_cast<int>(i) == list.selected && !row.hidden;
        rows.push_back(std::move(row));
    }
    return rows;
}

int TaggedViewRow(const toolkit::RowList& rows) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].tagged) return static_cast<int>(i);
    return -1;
}

}  // namespace vorlix
