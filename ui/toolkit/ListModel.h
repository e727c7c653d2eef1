#pragma once
// The state of one list view and every rule about its rows: which rows are
// shown (hidden ones are not), which can be tagged (never a row of a
// read-only list, a read-only row or a hidden row; one at a time unless the
// list allows several), and how attaching, adding and removing rows change
// them. Backends observe it and draw what it holds.
#include <cstddef>
#include <optional>
#include <vector>

#include "ui/toolkit/ListView.h"

namespace vorlix::toolkit {

// Told before and after each change, so a view can keep its own bookkeeping
// (a Qt model must announce a change before the rows move). Shown rows are
// counted among the rows that are not hidden.
class ListObserver {
public:
    virtual ~ListObserver() = default;
    virtual void BeginReset() = 0;
    virtual void EndReset() = 0;
    virtual void BeginInsert(int shownRow) = 0;
    virtual void EndInsert() = 0;
    virtual void BeginRemove(int shownRow) = 0;
    virtual void EndRemove() = 0;
    // The program changed tags; the user's own changes are not echoed.
    virtual void TagsChanged() = 0;
    // The program moved the current row (Current()); the user's own moves
    // are not echoed.
    virtual void CurrentChanged() {}
};

class ListModel {
public:
    ListModel(bool readOnly, bool multiSelect, std::vector<ListColumn> columns);

    void SetObserver(ListObserver* observer) { observer_ = observer; }

    // The program's changes.
    void Attach(RowList* rows, const std::vector<ListColumn>& columns, int selectedRow,
                CellSource cellSource = nullptr);
    void Detach();
    void Append(ListRow row);
    void Remove(size_t index);
    void TagAll(bool tagged);
    // The rows' tags were set in place (see ShowRowTags).
    void TagsSet();
    // Makes row `index` current (a hidden row or one past the end is not
    // taken); `fromUser` when the view itself moved it (a click).
    void SetCurrent(size_t index, bool fromUser = false);
    // Row list index of the current row: the row the keys act on; -1 when
    // the list has no shown row.
    int Current() const { return current_; }
    // The shown row `steps` shown rows away from the current one, clamped
    // to the list (-1 when none is shown).
    int StepCurrent(int steps) const;

    RowList* Rows() const { return rows_; }
    const std::vector<ListColumn>& Columns() const { return columns_; }
    // The cell a view draws at row `index`: the row's own, or the one the
    // list's cell source gives for a row without cells; none past the end.
    std::optional<ListCell> Cell(size_t index, size_t column) const;
    bool ReadOnly() const { return readOnly_; }
    bool MultiSelect() const { return multiSelect_; }
    bool CanTag(size_t index) const;
    int ShownCount() const;
    // Index into the row list of a shown row, and back (-1: hidden or none).
    int RowIndex(int shownRow) const;
    int ShownRow(size_t index) const;

    // The user's tagging; false when the rules refused it (the view must
    // then show the tags again).
    bool UserTag(size_t index, bool tagged);
    // A click on a row: without `extend` only that row is tagged afterwards
    // (none when it cannot be), with it the row's tag flips.
    void UserClick(size_t index, bool extend);

private:
    void MapShownRows();
    void UntagAllBut(size_t index);
    // The first shown row, or -1.
    int FirstShown() const { return RowIndex(0); }

    const bool readOnly_;
    const bool multiSelect_;
    std::vector<ListColumn> columns_;
    RowList* rows_ = nullptr;
    CellSource cellSource_ = nullptr;
    ListObserver* observer_ = nullptr;
    // While any row is hidden: the list index of every shown row, in order.
    bool anyHidden_ = false;
    std::vector<int> shown_;
    int current_ = -1;
};

}  // namespace vorlix::toolkit
