/*
 * Keeps the state of a list view over rows the caller attaches; the rows stay in the caller's
 * RowList, and the model edits their tags in place. shown_ maps shown positions to row indexes
 * while any row is hidden, and current_ always holds a row index. Attach, Append and Remove tell
 * the observer through Begin/End pairs around the edit, while UserTag and UserClick tell it
 * nothing.
 */
#include "ui/toolkit/ListModel.h"

#include <algorithm>
#include <utility>

namespace vorlix::toolkit {

ListModel::ListModel(bool readOnly, bool multiSelect, std::vector<ListColumn> columns)
    : readOnly_(readOnly), multiSelect_(multiSelect), columns_(std::move(columns)) {
    if (columns_.empty()) columns_.emplace_back();
}

void ListModel::MapShownRows() {
    shown_.clear();
    // With anyHidden_ false, shown_ stays empty and shown positions equal row indexes; built in
    // row order, shown_ stays sorted for ShownRow's binary search.
    anyHidden_ = rows_ && std::any_of(rows_->begin(), rows_->end(), [](const ListRow& r) { return r.hidden; });
    if (!anyHidden_) return;
    for (size_t i = 0; i < rows_->size(); ++i)
        if (!(*rows_)[i].hidden) shown_.push_back(static_cast<int>(i));
}

void ListModel::Attach(RowList* rows, const std::vector<ListColumn>& columns, int selectedRow,
                       CellSource cellSource) {
    if (observer_) observer_->BeginReset();
    // The same rows attached again (a list sorted or filtered in place)
    // keep their current row where it still stands.
    const bool sameRows = rows != nullptr && rows == rows_;
    rows_ = rows;
    cellSource_ = cellSource;
    columns_ = columns.empty() ? std::vector<ListColumn>(1) : columns;
    if (rows_) {
        // A tag the user could never set or clear is not kept: read-only
        // rows (or all rows of a read-only list) are never tagged.
        for (ListRow& r : *rows_)
            if (readOnly_ || r.readOnly) r.tagged = false;
        // A valid selectedRow replaces all tags: only that row stays tagged, and only if it can
        // be, so a hidden or read-only selection leaves none.
        if (selectedRow >= 0 && static_cast<size_t>(selectedRow) < rows_->size()) {
            for (ListRow& r : *rows_) r.tagged = false;
            (*rows_)[static_cast<size_t>(selectedRow)].tagged = CanTag(static_cast<size_t>(selectedRow));
        }
    }
    MapShownRows();
    // current_ survives only for the same rows and only while it is still in range and shown; a
    // shown selectedRow then wins over it.
    if (!sameRows || current_ < 0 || ShownRow(static_cast<size_t>(current_)) < 0) current_ = FirstShown();
    if (selectedRow >= 0 && ShownRow(static_cast<size_t>(selectedRow)) >= 0) current_ = selectedRow;
    if (observer_) observer_->EndReset();
}

std::optional<ListCell> ListModel::Cell(size_t index, size_t column) const {
    if (!rows_ || index >= rows_->size()) return std::nullopt;
    const ListRow& row = (*rows_)[index];
    // A row's own cells win; the cell source is asked only for rows without cells, and only for
    // columns the list has.
    if (!row.cells.empty() || !cellSource_) {
        if (column < row.cells.size()) return row.cells[column];
        return std::nullopt;
    }
    if (column >= columns_.size()) return std::nullopt;
    return cellSource_(row, column);
}

void ListModel::Detach() { Attach(nullptr, columns_, -1); }

void ListModel::Append(ListRow row) {
    if (!rows_) return;
    if (readOnly_ || row.readOnly) row.tagged = false;
    if (row.hidden) {
        rows_->push_back(std::move(row));
        // A hidden row is not shown, so the observer hears nothing; the first hidden row builds
        // the map, and later ones are simply left out of it.
        if (!anyHidden_) MapShownRows();
        return;
    }
    const bool tagged = row.tagged;
    if (observer_) observer_->BeginInsert(ShownCount());
    rows_->push_back(std::move(row));
    if (anyHidden_) shown_.push_back(static_cast<int>(rows_->size() - 1));
    if (current_ < 0) current_ = static_cast<int>(rows_->size() - 1);
    if (observer_) observer_->EndInsert();
    // A tagged row in a single-select list takes the tag from all others.
    if (tagged && !multiSelect_) UntagAllBut(rows_->size() - 1);
    if (tagged && observer_) observer_->TagsChanged();
}

void ListModel::Remove(size_t index) {
    if (!rows_ || index >= rows_->size()) return;
    const int shown = ShownRow(index);
    if (shown >= 0 && observer_) observer_->BeginRemove(shown);
    rows_->erase(rows_->begin() + static_cast<ptrdiff_t>(index));
    if (anyHidden_) {
        if (shown >= 0) shown_.erase(shown_.begin() + shown);
        for (int& i : shown_)
            if (i > static_cast<int>(index)) --i;
    }
    // The current row stays on its entry; a removed current row hands on
    // to the row that took its place (or the one before, at the end).
    const int removed = static_cast<int>(index);
    if (current_ > removed) {
        --current_;
    } else if (current_ == removed) {
        // Picks the row now at the removed row's shown position, or the last shown row: with three
        // shown left and position 3 removed, min(3, 2) picks position 2; an empty view gives -1
        // and falls to FirstShown().
        const int next = shown >= 0 ? RowIndex(std::min(shown, ShownCount() - 1)) : -1;
        current_ = next >= 0 ? next : FirstShown();
    }
    if (shown >= 0 && observer_) observer_->EndRemove();
}

void ListModel::TagAll(bool tagged) {
    if (!rows_) return;
    // Only a list where several rows may be tagged gets them all.
    if (tagged && !multiSelect_) return;
    for (size_t i = 0; i < rows_->size(); ++i)
        if (CanTag(i)) (*rows_)[i].tagged = tagged;
    if (observer_) observer_->TagsChanged();
}

void ListModel::TagsSet() {
    if (!rows_) return;
    bool one = false;
    for (size_t i = 0; i < rows_->size(); ++i) {
        ListRow& row = (*rows_)[i];
        if (!row.tagged) continue;
        // Rows that cannot be tagged lose their tag, and a single-select list keeps only the first
        // tagged row: tags on rows 1 and 4 leave row 1.
        if (!CanTag(i) || (one && !multiSelect_)) row.tagged = false;
        else one = true;
    }
    if (observer_) observer_->TagsChanged();
}

void ListModel::SetCurrent(size_t index, bool fromUser) {
    if (ShownRow(index) < 0 || current_ == static_cast<int>(index)) return;
    current_ = static_cast<int>(index);
    // Only a change made by the program is reported to the observer.
    if (!fromUser && observer_) observer_->CurrentChanged();
}

int ListModel::StepCurrent(int steps) const {
    const int count = ShownCount();
    if (count == 0) return -1;
    const int from = current_ >= 0 ? ShownRow(static_cast<size_t>(current_)) : -1;
    // Without a current row, one step forward lands on the first shown row. The sum is a long long
    // clamped to the ends, so from position 2, -5 steps give position 0; current_ itself does not
    // move.
    const long long to = static_cast<long long>(std::max(from, 0)) + (from < 0 && steps > 0 ? steps - 1 : steps);
    return RowIndex(static_cast<int>(std::clamp<long long>(to, 0, count - 1)));
}

bool ListModel::CanTag(size_t index) const {
    if (readOnly_ || !rows_ || index >= rows_->size()) return false;
    const ListRow& r = (*rows_)[index];
    return !r.readOnly && !r.hidden;
}

int ListModel::ShownCount() const {
    if (!rows_) return 0;
    return anyHidden_ ? static_cast<int>(shown_.size()) : static_cast<int>(rows_->size());
}

int ListModel::RowIndex(int shownRow) const {
    if (shownRow < 0 || shownRow >= ShownCount()) return -1;
    return anyHidden_ ? shown_[static_cast<size_t>(shownRow)] : shownRow;
}

int ListModel::ShownRow(size_t index) const {
    if (!rows_ || index >= rows_->size() || (*rows_)[index].hidden) return -1;
    if (!anyHidden_) return static_cast<int>(index);
    const auto it = std::lower_bound(shown_.begin(), shown_.end(), static_cast<int>(index));
    // The row is shown, so lower_bound finds its own entry: with shown_ {0, 2, 5}, row 5 is at
    // position 2.
    return static_cast<int>(it - shown_.begin());
}

void ListModel::UntagAllBut(size_t index) {
    for (size_t i = 0; i < rows_->size(); ++i)
        if (i != index) (*rows_)[i].tagged = false;
}

bool ListModel::UserTag(size_t index, bool tagged) {
    if (!CanTag(index)) return !tagged;  // untagging what cannot be tagged changes nothing
    if (tagged && !multiSelect_) UntagAllBut(index);
    (*rows_)[index].tagged = tagged;
    return true;
}

void ListModel::UserClick(size_t index, bool extend) {
    if (!rows_ || index >= rows_->size()) return;
    if (!extend) {
        // A plain click leaves this row as the only tagged one, or none if it cannot be tagged; an
        // extending click toggles it.
        UntagAllBut(index);
        (*rows_)[index].tagged = CanTag(index);
        return;
    }
    UserTag(index, !(*rows_)[index].tagged);
}

}  // namespace vorlix::toolkit
