#pragma once
// The list view gadget: a table model over the program's row list (no item
// or widget per row, so 100,000 rows stay fast) and the view showing it.
#include <QAbstractTableModel>
#include <QPixmap>
#include <QTableView>

#include <functional>
#include <map>
#include <vector>

#include "ui/toolkit/ListView.h"

namespace vorlix::toolkit::qt {

using ImageTable = std::map<ImageId, QPixmap>;

class RowModel final : public QAbstractTableModel {
public:
    RowModel(const ImageTable& images, bool readOnly, QObject* parent);

    void Attach(RowList* rows, int columns);
    void Detach();
    RowList* Rows() const { return rows_; }
    // Index into the row list of a shown row, and back (-1: hidden or none).
    int RowIndex(int shownRow) const;
    int ShownRow(size_t rowIndex) const;
    void Append(ListRow row);
    void Remove(size_t rowIndex);
    bool Selectable(int shownRow) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void MapShownRows();
    const ListCell* Cell(const QModelIndex& index) const;

    const ImageTable& images_;
    const bool readOnly_;
    RowList* rows_ = nullptr;
    int columns_ = 1;
    // While any row is hidden: the list index of every shown row, in order.
    bool anyHidden_ = false;
    std::vector<int> shown_;
};

class ListTable final : public QTableView {
public:
    ListTable(const ImageTable& images, bool readOnly, bool multiSelect, QWidget* parent);

    RowModel& Model() { return model_; }
    void Attach(RowList* rows, const std::vector<ListColumn>& columns);
    void Detach();
    void Append(ListRow row);
    void Remove(size_t rowIndex);
    // Takes the rows' tagged flags into the view's selection.
    void SelectTaggedRows();
    void ScrollToEndNow();
    void ScrollSteps(ScrollStep step, int count);
    void ShowRow(size_t rowIndex);
    // Height of `lines` rows with the frame and the horizontal scroller.
    int HeightForLines(int lines) const;
    void ApplyFont(const QFont& font);

    // Called with the row list index and whether a double-click completed.
    std::function<void(int row, bool doubleClick)> onRelease;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void SetTagged(const QItemSelection& range, bool tagged);
    void FitColumns();
    void SizeImageRows();
    int TextWidth(const ListRow& row) const;
    void FitSingleColumn();

    RowModel model_;
    const ImageTable& images_;
    std::vector<ListColumn> columns_;
    bool syncing_ = false;
    int singleColumnWidth_ = 0;  // contents width of a one-column list
};

}  // namespace vorlix::toolkit::qt
