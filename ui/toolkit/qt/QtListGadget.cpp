#include "ui/toolkit/qt/QtListGadget.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

#include "ui/toolkit/qt/QtText.h"

namespace vorlix::toolkit::qt {

namespace {

constexpr int kCellPadding = 12;  // room around a cell's text
constexpr int kRowPadding = 4;

// Centred cells centre their image too (the welcome list's logo); the
// standard delegate puts images at the left edge.
class CellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->displayAlignment & Qt::AlignHCenter) {
            option->decorationAlignment = Qt::AlignCenter;
            option->decorationPosition = QStyleOptionViewItem::Top;
        }
    }
};

}  // namespace

RowModel::RowModel(const ImageTable& images, bool readOnly, QObject* parent)
    : QAbstractTableModel(parent), images_(images), readOnly_(readOnly) {}

void RowModel::MapShownRows() {
    shown_.clear();
    anyHidden_ = rows_ && std::any_of(rows_->begin(), rows_->end(), [](const ListRow& r) { return r.hidden; });
    if (!anyHidden_) return;
    for (size_t i = 0; i < rows_->size(); ++i)
        if (!(*rows_)[i].hidden) shown_.push_back(static_cast<int>(i));
}

void RowModel::Attach(RowList* rows, int columns) {
    beginResetModel();
    rows_ = rows;
    columns_ = std::max(1, columns);
    MapShownRows();
    endResetModel();
}

void RowModel::Detach() { Attach(nullptr, columns_); }

int RowModel::RowIndex(int shownRow) const {
    if (!rows_ || shownRow < 0 || shownRow >= rowCount()) return -1;
    return anyHidden_ ? shown_[shownRow] : shownRow;
}

int RowModel::ShownRow(size_t rowIndex) const {
    if (!rows_ || rowIndex >= rows_->size() || (*rows_)[rowIndex].hidden) return -1;
    if (!anyHidden_) return static_cast<int>(rowIndex);
    const auto it = std::lower_bound(shown_.begin(), shown_.end(), static_cast<int>(rowIndex));
    return static_cast<int>(it - shown_.begin());
}

void RowModel::Append(ListRow row) {
    if (!rows_) return;
    if (row.hidden) {
        rows_->push_back(std::move(row));
        if (!anyHidden_) MapShownRows();
        return;
    }
    const int at = rowCount();
    beginInsertRows({}, at, at);
    rows_->push_back(std::move(row));
    if (anyHidden_) shown_.push_back(static_cast<int>(rows_->size() - 1));
    endInsertRows();
}

void RowModel::Remove(size_t rowIndex) {
    if (!rows_ || rowIndex >= rows_->size()) return;
    const int shown = ShownRow(rowIndex);
    if (shown >= 0) beginRemoveRows({}, shown, shown);
    rows_->erase(rows_->begin() + static_cast<ptrdiff_t>(rowIndex));
    if (anyHidden_) {
        if (shown >= 0) shown_.erase(shown_.begin() + shown);
        for (int& index : shown_)
            if (index > static_cast<int>(rowIndex)) --index;
    }
    if (shown >= 0) endRemoveRows();
}

bool RowModel::Selectable(int shownRow) const {
    const int index = RowIndex(shownRow);
    return index >= 0 && !readOnly_ && !(*rows_)[index].readOnly;
}

int RowModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !rows_) return 0;
    return anyHidden_ ? static_cast<int>(shown_.size()) : static_cast<int>(rows_->size());
}

int RowModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

const ListCell* RowModel::Cell(const QModelIndex& index) const {
    const int row = RowIndex(index.row());
    if (row < 0) return nullptr;
    const std::vector<ListCell>& cells = (*rows_)[row].cells;
    const auto column = static_cast<size_t>(index.column());
    return column < cells.size() ? &cells[column] : nullptr;
}

QVariant RowModel::data(const QModelIndex& index, int role) const {
    const ListCell* cell = Cell(index);
    if (!cell) return {};
    switch (role) {
        case Qt::DisplayRole:
            if (!cell->text.empty()) return ToQt(cell->text);
            break;
        case Qt::DecorationRole:
            if (const auto it = images_.find(cell->image); it != images_.end()) return it->second;
            break;
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(cell->centred ? Qt::Alignment(Qt::AlignCenter)
                                                     : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        default:
            break;
    }
    return {};
}

Qt::ItemFlags RowModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Selectable(index.row()) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled;
}

ListTable::ListTable(const ImageTable& images, bool readOnly, bool multiSelect, QWidget* parent)
    : QTableView(parent), model_(images, readOnly, this), images_(images) {
    setModel(&model_);
    setItemDelegate(new CellDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    setShowGrid(false);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(readOnly      ? QAbstractItemView::NoSelection
                     : multiSelect ? QAbstractItemView::ExtendedSelection
                                   : QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ApplyFont(font());

    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (onRelease) onRelease(model_.RowIndex(index.row()), false);
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (onRelease) onRelease(model_.RowIndex(index.row()), true);
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                OnSelectionChanged(selected, deselected);
            });
}

void ListTable::ApplyFont(const QFont& f) {
    setFont(f);
    verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + kRowPadding);
}

int ListTable::HeightForLines(int lines) const {
    return lines * verticalHeader()->defaultSectionSize() + 2 * frameWidth() +
           horizontalScrollBar()->sizeHint().height();
}

void ListTable::SetTagged(const QItemSelection& range, bool tagged) {
    RowList* rows = model_.Rows();
    if (!rows) return;
    for (const QItemSelectionRange& r : range) {
        for (int shown = r.top(); shown <= r.bottom(); ++shown) {
            const int index = model_.RowIndex(shown);
            if (index >= 0) (*rows)[index].tagged = tagged;
        }
    }
}

void ListTable::OnSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    if (syncing_) return;
    SetTagged(deselected, false);
    SetTagged(selected, true);
    // Clicks report themselves on release; a change by keyboard (Shift+cursor,
    // Ctrl+A) is reported here, so the program sees every change of the tags.
    if (QGuiApplication::mouseButtons() == Qt::NoButton && onRelease)
        onRelease(model_.RowIndex(currentIndex().row()), false);
}

void ListTable::SelectTaggedRows() {
    RowList* rows = model_.Rows();
    QItemSelection selection;
    const int count = model_.rowCount();
    const int lastColumn = model_.columnCount() - 1;
    int start = -1;
    for (int shown = 0; shown <= count; ++shown) {
        const bool tagged = shown < count && (*rows)[model_.RowIndex(shown)].tagged && model_.Selectable(shown);
        if (tagged && start < 0) start = shown;
        if (!tagged && start >= 0) {
            selection.select(model_.index(start, 0), model_.index(shown - 1, lastColumn));
            start = -1;
        }
    }
    syncing_ = true;
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    syncing_ = false;
}

int ListTable::TextWidth(const ListRow& row) const {
    if (row.cells.empty()) return 0;
    const ListCell& cell = row.cells.front();
    int width = QFontMetrics(font()).horizontalAdvance(ToQt(cell.text));
    if (const auto it = images_.find(cell.image); it != images_.end())
        width += it->second.width() / std::max(1, static_cast<int>(it->second.devicePixelRatio()));
    return width + kCellPadding;
}

void ListTable::FitSingleColumn() {
    horizontalHeader()->resizeSection(0, std::max(singleColumnWidth_, viewport()->width()));
}

void ListTable::FitColumns() {
    if (columns_.size() == 1 && columns_[0].width == 0) {
        singleColumnWidth_ = sizeHintForColumn(0);
        FitSingleColumn();
        return;
    }
    for (size_t c = 0; c < columns_.size(); ++c) {
        const int column = static_cast<int>(c);
        if (columns_[c].width > 0) {
            horizontalHeader()->resizeSection(column, columns_[c].width);
        } else {
            resizeColumnToContents(column);
        }
    }
}

void ListTable::SizeImageRows() {
    RowList* rows = model_.Rows();
    if (!rows) return;
    for (int shown = 0; shown < model_.rowCount(); ++shown) {
        int height = 0;
        for (const ListCell& cell : (*rows)[model_.RowIndex(shown)].cells) {
            if (cell.image == kNoImage) continue;
            if (const auto it = images_.find(cell.image); it != images_.end())
                height = std::max(height, static_cast<int>(it->second.height() / it->second.devicePixelRatio()));
        }
        if (height > 0) setRowHeight(shown, std::max(height + kRowPadding, verticalHeader()->defaultSectionSize()));
    }
}

void ListTable::Attach(RowList* rows, const std::vector<ListColumn>& columns) {
    columns_ = columns.empty() ? std::vector<ListColumn>(1) : columns;
    model_.Attach(rows, static_cast<int>(columns_.size()));
    SizeImageRows();
    FitColumns();
    SelectTaggedRows();
}

void ListTable::Detach() {
    model_.Detach();
    singleColumnWidth_ = 0;
}

void ListTable::Append(ListRow row) {
    const int width = TextWidth(row);
    model_.Append(std::move(row));
    if (columns_.size() == 1 && columns_[0].width == 0 && width > singleColumnWidth_) {
        singleColumnWidth_ = width;
        FitSingleColumn();
    }
}

void ListTable::Remove(size_t rowIndex) { model_.Remove(rowIndex); }

void ListTable::ScrollToEndNow() {
    // Rows inserted or reset lay the view out later; the scroll range must
    // be current before it can reach the end.
    updateGeometries();
    scrollToBottom();
}

void ListTable::ScrollSteps(ScrollStep step, int count) {
    QScrollBar* bar = verticalScrollBar();
    updateGeometries();
    switch (step) {
        case ScrollStep::LineUp: bar->setValue(bar->value() - count * bar->singleStep()); break;
        case ScrollStep::LineDown: bar->setValue(bar->value() + count * bar->singleStep()); break;
        case ScrollStep::PageUp: bar->setValue(bar->value() - count * bar->pageStep()); break;
        case ScrollStep::PageDown: bar->setValue(bar->value() + count * bar->pageStep()); break;
        case ScrollStep::Top: scrollToTop(); break;
        case ScrollStep::Bottom: scrollToBottom(); break;
    }
}

void ListTable::ShowRow(size_t rowIndex) {
    const int shown = model_.ShownRow(rowIndex);
    if (shown < 0) return;
    updateGeometries();
    scrollTo(model_.index(shown, 0));
}

void ListTable::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    if (columns_.size() == 1 && columns_[0].width == 0) FitSingleColumn();
}

}  // namespace vorlix::toolkit::qt
