#pragma once
// The list view gadget: a table model over the program's row list (no item
// or widget per row, so 100,000 rows stay fast) and the view showing it.
#include <QAbstractTableModel>
#include <QPixmap>
#include <QTableView>

#include <functional>
#include <map>
#include <vector>

#include "ui/toolkit/ListModel.h"

namespace vorlix::toolkit::qt {

using ImageTable = std::map<ImageId, QPixmap>;

// A Qt model over the shared ListModel: it reads rows on demand and draws
// nothing of its own.
class RowModel final : public QAbstractTableModel {
public:
    RowModel(const ImageTable& images, ListModel* list, QObject* parent);

    // Null once the window is closing: no row is read after that.
    ListModel* List() const { return list_; }
    void Disconnect();
    // Shown row, or -1.
    int RowIndex(int shownRow) const { return list_ ? list_->RowIndex(shownRow) : -1; }
    const ListRow* Row(int shownRow) const;

    // Announced by the shared model (see ListObserver).
    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }
    void BeginInsert(int shownRow) { beginInsertRows({}, shownRow, shownRow); }
    void EndInsert() { endInsertRows(); }
    void BeginRemove(int shownRow) { beginRemoveRows({}, shownRow, shownRow); }
    void EndRemove() { endRemoveRows(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Column titles, which the view does not show but screen readers read.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::optional<ListCell> Cell(const QModelIndex& index) const;
    Qt::Alignment Alignment(const ListCell& cell, size_t column) const;

    const ImageTable& images_;
    ListModel* list_;
};

// The list view gadget: draws the shared model's rows and tags, and
// reports the user's clicks and selection back into it.
class ListTable final : public QTableView, private ListObserver {
public:
    ListTable(const ImageTable& images, ListModel& list, QWidget* parent);
    ~ListTable() override;

    // Stops reading the shared model (its window is closing).
    void Disconnect();
    void ScrollToEndNow();
    void ScrollSteps(ScrollStep step, int count);
    void ShowRow(size_t rowIndex);
    // Height of `lines` rows with the frame and the horizontal scroller.
    int HeightForLines(int lines) const;
    // Whole rows the view shows at once (at least 1).
    int PageRows() const;
    // The height the view asks for, in rows (0: the table's own wish).
    void SetPreferredLines(int lines) { preferredLines_ = lines; }
    QSize sizeHint() const override;
    void ApplyFont(const QFont& font);

    // Called with the row list index and whether a double-click completed.
    std::function<void(int row, bool doubleClick)> onRelease;
    // Called with the column whose title was clicked.
    std::function<void(int column)> onColumnClick;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // While the program changes rows, the selection that Qt moves along is
    // not the user's.
    void BeginReset() override;
    void EndReset() override;
    void BeginInsert(int shownRow) override;
    void EndInsert() override;
    void BeginRemove(int shownRow) override;
    void EndRemove() override;
    void TagsChanged() override { SelectTaggedRows(); }
    void CurrentChanged() override { ShowCurrentRow(); }
    // Puts the view's focus frame on the shared model's current row,
    // without changing tags.
    void ShowCurrentRow();

    // Row heights, column widths and selection for newly attached rows.
    void ShowRows();
    // Takes the rows' tagged flags into the view's selection.
    void SelectTaggedRows();
    void OnSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    bool ReportTags(const QItemSelection& range, bool tagged);
    void FitColumns();
    // Column titles shown while a column sorts, with the list's order.
    void ShowTitles();
    // Widens the columns with a weight by their share of the room the
    // fitted columns leave in the view.
    void ShareRoomLeft();
    void SizeImageRows();
    int TextWidth(const ListRow& row) const;
    void FitSingleColumn();
    bool SingleAutoColumn() const;

    RowModel model_;
    const ImageTable& images_;
    bool syncing_ = false;
    int preferredLines_ = 0;
    int singleColumnWidth_ = 0;  // contents width of a one-column list
    std::vector<int> fittedWidths_;  // each column's width before its share of the room left
    std::vector<int> tallRows_;      // shown rows sized for their images
};

}  // namespace vorlix::toolkit::qt
