/*
 * RowModel lets Qt's table view read the shared ListModel: it turns shown rows into row list
 * indices through RowIndex and fetches cells only when Qt asks for them. ListTable owns that
 * model, registers as the ListModel's observer and passes each Begin/End announcement on to it.
 * While an announcement or one of its own selection updates runs, syncing_ is set, so that the
 * selection and current index Qt moves are not sent back as the user's tags. User changes go out
 * through UserTag, SetCurrent and onRelease, and tags and the current row come back through
 * SelectTaggedRows and ShowCurrentRow. After Disconnect the model reports no rows or columns and
 * the view no longer observes the list.
 */
#include "ui/toolkit/qt/QtListGadget.h"

#include <QFont>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

#include "ui/toolkit/qt/QtText.h"

namespace vorlix::toolkit::qt {

namespace {

// Added to the measured width of a one-column list's row in TextWidth.
constexpr int kCellPadding = 12;  // room around a cell's text
// Added to the font's line height for the plain row height and to an image's height for a taller
// row.
constexpr int kRowPadding = 4;

// Centred cells centre their image too (the welcome list's logo); the
// standard delegate puts images at the left edge.
class CellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Only cells whose text is horizontally centred move their image, and it goes to the top
    // centre above the text; other cells keep the standard placement.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->displayAlignment & Qt::AlignHCenter) {
            option->decorationAlignment = Qt::AlignCenter;
            option->decorationPosition = QStyleOptionViewItem::Top;
        }
    }
};

}  // namespace

// Both the image table and the list are held, not copied, so the table must outlive the model.
RowModel::RowModel(const ImageTable& images, ListModel* list, QObject* parent)
    : QAbstractTableModel(parent), images_(images), list_(list) {}

// Nulling the list inside a reset makes every attached view drop all rows at once; afterwards
// rowCount and columnCount give 0 and RowIndex gives -1.
void RowModel::Disconnect() {
    beginResetModel();
    list_ = nullptr;
    endResetModel();
}

// Null for a shown row that has no row list index (out of range, or after Disconnect), otherwise a
// pointer into the shared model's rows.
const ListRow* RowModel::Row(int shownRow) const {
    const int index = RowIndex(shownRow);
    return index >= 0 ? &(*list_->Rows())[static_cast<size_t>(index)] : nullptr;
}

// The model is flat: a valid parent never has children.
int RowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !list_ ? 0 : list_->ShownCount();
}

int RowModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !list_ ? 0 : static_cast<int>(list_->Columns().size());
}

// Empty for a row without a row list index; the column comes from a Qt index within columnCount.
std::optional<ListCell> RowModel::Cell(const QModelIndex& index) const {
    const int row = RowIndex(index.row());
    if (row < 0) return std::nullopt;
    return list_->Cell(static_cast<size_t>(row), static_cast<size_t>(index.column()));
}

// A centred cell overrides its column; otherwise the column's alignRight decides, and a column
// past the list of columns falls back to left. Text is always centred vertically.
Qt::Alignment RowModel::Alignment(const ListCell& cell, size_t column) const {
    if (cell.centred) return Qt::AlignCenter;
    const std::vector<ListColumn>& columns = list_->Columns();
    const bool right = column < columns.size() && columns[column].alignRight;
    return (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

// Each role returns an empty QVariant when the cell has nothing for it, so the delegate uses its
// defaults: empty text shows no text, and an image id missing from the table shows no image.
QVariant RowModel::data(const QModelIndex& index, int role) const {
    const std::optional<ListCell> cell = Cell(index);
    if (!cell) return {};
    switch (role) {
        case Qt::DisplayRole:
            if (!cell->text.empty()) return ToQt(cell->text);
            break;
        case Qt::ToolTipRole:
            if (!cell->tooltip.empty()) return ToQt(cell->tooltip);
            break;
        case Qt::DecorationRole:
            if (const auto it = images_.find(cell->image); it != images_.end()) return it->second;
            break;
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Alignment(*cell, static_cast<size_t>(index.column())));
        case Qt::FontRole:
            // Only the weight is set: the rest comes from the view's font.
            if (Row(index.row())->emphasised) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            break;
        default:
            break;
    }
    return {};
}

QVariant RowModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal display titles are given; any other orientation or role, an out-of-range
    // section or an empty title gives an empty QVariant.
    if (!list_ || orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    const std::vector<ListColumn>& columns = list_->Columns();
    if (section < 0 || static_cast<size_t>(section) >= columns.size() || columns[static_cast<size_t>(section)].title.empty()) return {};
    return ToQt(columns[static_cast<size_t>(section)].title);
}

// Rows the shared model will not tag stay enabled but are not selectable, so Qt's own selection
// never covers them.
Qt::ItemFlags RowModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    const int row = RowIndex(index.row());
    return row >= 0 && list_->CanTag(static_cast<size_t>(row)) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                                                : Qt::ItemIsEnabled;
}

// The model is set before the header, selection and signal setup; registering as observer and
// ShowRows come last, so the rows already in the list are laid out once everything is connected.
ListTable::ListTable(const ImageTable& images, ListModel& list, QWidget* parent)
    : QTableView(parent), model_(images, &list, this), images_(images) {
    setModel(&model_);
    setItemDelegate(new CellDelegate(this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    setShowGrid(false);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // ReadOnly wins over MultiSelect: a read-only list has no selection at all.
    setSelectionMode(list.ReadOnly()      ? QAbstractItemView::NoSelection
                     : list.MultiSelect() ? QAbstractItemView::ExtendedSelection
                                          : QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list for the next control instead of walking its cells.
    setTabKeyNavigation(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Sets the plain row height that SizeImageRows, PageRows and HeightForLines all measure with.
    ApplyFont(font());

    horizontalHeader()->setSectionsClickable(true);
    // The same handler serves single and double clicks on a title, so each click is passed to
    // onColumnClick.
    const auto titleClicked = [this](int column) {
        if (onColumnClick) onColumnClick(column);
        // The header flips its own mark on a click; the program's order
        // comes back with the rows, or stays when the click sorted nothing.
        ShowTitles();
    };
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, titleClicked);
    // A second click soon after the first arrives as a double click, which
    // the header reports apart: it reverses the order all the same.
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, titleClicked);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        // The row passed is the row list index, -1 for a row that has none.
        if (onRelease) onRelease(model_.RowIndex(index.row()), false);
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (onRelease) onRelease(model_.RowIndex(index.row()), true);
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                OnSelectionChanged(selected, deselected);
            });
    // A click moves the current row too; the shared model hears of it.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        // While ShowCurrentRow moves the current index itself, syncing_ stops it coming back here
        // as a SetCurrent call.
        ListModel* shared = model_.List();
        const int index = current.isValid() ? model_.RowIndex(current.row()) : -1;
        if (!syncing_ && shared && index >= 0) shared->SetCurrent(static_cast<size_t>(index), true);
    });
    // From here the shared model's announcements arrive through the ListObserver overrides; the
    // destructor and Disconnect detach again.
    list.SetObserver(this);
    ShowRows();
}

ListTable::~ListTable() {
    // After Disconnect List() is null, so an already detached table does nothing here.
    if (ListModel* list = model_.List()) list->SetObserver(nullptr);
}

void ListTable::Disconnect() {
    // The list is fetched before model_.Disconnect nulls it, since that is the only way to reach
    // the observer slot.
    if (ListModel* list = model_.List()) list->SetObserver(nullptr);
    model_.Disconnect();
    singleColumnWidth_ = 0;
    // The cached widths are dropped so the next list starts from fresh measurements.
    fittedWidths_.clear();
}

void ListTable::ApplyFont(const QFont& f) {
    setFont(f);
    // For example, a font line height of 16 px gives 20 px rows.
    verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + kRowPadding);
}

QSize ListTable::sizeHint() const {
    const QSize table = QTableView::sizeHint();
    // With no preferred line count the table's own hint is used unchanged.
    if (preferredLines_ <= 0) return table;
    // Room for the column titles too, which a listing shows.
    return {table.width(), HeightForLines(preferredLines_) + horizontalHeader()->sizeHint().height()};
}

int ListTable::PageRows() const {
    // Both the divisor and the result are at least 1: a 95 px viewport with 20 px rows gives 4,
    // and a 10 px viewport still gives 1.
    return std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()));
}

void ListTable::ShowCurrentRow() {
    // A list without tags (the log) has no row for keys to act on.
    const ListModel* list = model_.List();
    if (!list || list->ReadOnly()) return;
    // No current row, or one not shown, gives an invalid index, which clears the focus frame.
    const int shown = list->Current() >= 0 ? list->ShownRow(static_cast<size_t>(list->Current())) : -1;
    const QModelIndex index = shown >= 0 ? model_.index(shown, 0) : QModelIndex();
    // Qt scrolls to a new current index; the program says when to scroll.
    const int top = verticalScrollBar()->value();
    const int left = horizontalScrollBar()->value();
    // NoUpdate leaves the selection, and so the tags, alone; syncing_ keeps the currentChanged
    // handler from reporting the move back.
    syncing_ = true;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    syncing_ = false;
    verticalScrollBar()->setValue(top);
    horizontalScrollBar()->setValue(left);
}

int ListTable::HeightForLines(int lines) const {
    // For example, 10 lines of 20 px with a 1 px frame and a 15 px scroller hint give 200 + 2 + 15
    // = 217.
    return lines * verticalHeader()->defaultSectionSize() + 2 * frameWidth() +
           horizontalScrollBar()->sizeHint().height();
}

// Every row of every range is offered to UserTag, even after one is refused; the result is false
// if any was refused. Rows without a row list index are skipped.
bool ListTable::ReportTags(const QItemSelection& range, bool tagged) {
    ListModel* list = model_.List();
    bool accepted = true;
    for (const QItemSelectionRange& r : range) {
        for (int shown = r.top(); shown <= r.bottom(); ++shown) {
            const int index = model_.RowIndex(shown);
            if (index >= 0 && !list->UserTag(static_cast<size_t>(index), tagged)) accepted = false;
        }
    }
    return accepted;
}

void ListTable::OnSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    // Changes the view makes itself (syncing_) and changes after Disconnect are not reported.
    if (syncing_ || !model_.List()) return;
    // The shared model decides; where it refused, the view shows its tags.
    const bool untagged = ReportTags(deselected, false);
    const bool tagged = ReportTags(selected, true);
    // On any refusal the whole selection is rebuilt from the rows' tagged flags, so the view again
    // matches the shared model.
    if (!untagged || !tagged) SelectTaggedRows();
    // Clicks report themselves on release; a change by keyboard (Shift+cursor,
    // Ctrl+A) is reported here, so the program sees every change of the tags.
    if (QGuiApplication::mouseButtons() == Qt::NoButton && onRelease)
        onRelease(model_.RowIndex(currentIndex().row()), false);
}

// The walk goes one past the last row so that a run ending at the bottom is closed too: tags on
// rows 1, 2 and 4 of 5 give the ranges 1–2 and 4–4, each across all columns.
void ListTable::SelectTaggedRows() {
    QItemSelection selection;
    const int count = model_.rowCount();
    const int lastColumn = model_.columnCount() - 1;
    int start = -1;
    for (int shown = 0; shown <= count; ++shown) {
        const bool tagged = shown < count && model_.Row(shown)->tagged;
        if (tagged && start < 0) start = shown;
        if (!tagged && start >= 0) {
            selection.select(model_.index(start, 0), model_.index(shown - 1, lastColumn));
            start = -1;
        }
    }
    syncing_ = true;
    // ClearAndSelect replaces the whole selection; syncing_ keeps OnSelectionChanged from taking
    // it as the user's tagging.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    syncing_ = false;
}

// Only the first cell is measured: the text's advance in the view's font, plus the image's width
// divided by its device pixel ratio taken as a whole number of at least 1, plus kCellPadding.
int ListTable::TextWidth(const ListRow& row) const {
    if (row.cells.empty()) return 0;
    const ListCell& cell = row.cells.front();
    int width = QFontMetrics(font()).horizontalAdvance(ToQt(cell.text));
    if (const auto it = images_.find(cell.image); it != images_.end())
        width += it->second.width() / std::max(1, static_cast<int>(it->second.devicePixelRatio()));
    return width + kCellPadding;
}

void ListTable::FitSingleColumn() {
    // The column never gets narrower than the viewport, so a one-column list fills the width and
    // grows wider, with a horizontal scroller, only when its contents need it.
    horizontalHeader()->resizeSection(0, std::max(singleColumnWidth_, viewport()->width()));
}

bool ListTable::SingleAutoColumn() const {
    const ListModel* list = model_.List();
    // True only for a single column whose width is 0, meaning it is sized from its contents.
    return list && list->Columns().size() == 1 && list->Columns()[0].width == 0;
}

void ListTable::FitColumns() {
    if (!model_.List()) return;
    const std::vector<ListColumn>& columns = model_.List()->Columns();
    // A single auto column takes Qt's size hint for column 0 and skips the sharing of room.
    if (SingleAutoColumn()) {
        singleColumnWidth_ = sizeHintForColumn(0);
        FitSingleColumn();
        return;
    }
    // One width per column, each either the fixed width or the contents width, kept before
    // ShareRoomLeft adds its share so that later resizes start from these and do not pile up.
    fittedWidths_.assign(columns.size(), 0);
    for (size_t c = 0; c < columns.size(); ++c) {
        const int column = static_cast<int>(c);
        if (columns[c].width > 0) {
            horizontalHeader()->resizeSection(column, columns[c].width);
        } else {
            resizeColumnToContents(column);
        }
        fittedWidths_[c] = horizontalHeader()->sectionSize(column);
    }
    ShareRoomLeft();
}

void ListTable::ShareRoomLeft() {
    const ListModel* list = model_.List();
    // Nothing is done unless fittedWidths_ holds one width per current column, as FitColumns
    // leaves it.
    if (!list || fittedWidths_.size() != list->Columns().size()) return;
    const std::vector<ListColumn>& columns = list->Columns();
    int totalWeight = 0;
    int used = 0;
    for (size_t c = 0; c < columns.size(); ++c) {
        // Negative weights count as 0.
        totalWeight += std::max(0, columns[c].weight);
        used += fittedWidths_[c];
    }
    // With no weighted column the fitted widths stay as they are.
    if (totalWeight == 0) return;
    // The room is never negative: when the fitted columns already overflow, weighted columns go
    // back to their fitted widths.
    const int room = std::max(0, viewport()->width() - used);
    for (size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].weight <= 0) continue;
        // For example, a 600 px viewport with fitted widths 100, 150 and 50 and weights 1, 0 and 2
        // leaves 300 px: column 0 gets 100 (200 px) and column 2 gets 200 (250 px). Shares are
        // rounded down, so a few pixels can stay unused.
        const int share = static_cast<int>(static_cast<long long>(room) * columns[c].weight / totalWeight);
        horizontalHeader()->resizeSection(static_cast<int>(c), fittedWidths_[c] + share);
    }
}

void ListTable::SizeImageRows() {
    // Rows made taller for the last list's images (the welcome list's logo)
    // would keep their height in the next list.
    const int plain = verticalHeader()->defaultSectionSize();
    // Only rows that still exist are reset to the plain height.
    for (const int shown : tallRows_)
        if (shown < model_.rowCount()) setRowHeight(shown, plain);
    tallRows_.clear();
    for (int shown = 0; shown < model_.rowCount(); ++shown) {
        int height = 0;
        for (const ListCell& cell : model_.Row(shown)->cells) {
            // Cells without an image are skipped before the table lookup.
            if (cell.image == kNoImage) continue;
            if (const auto it = images_.find(cell.image); it != images_.end())
                height = std::max(height, static_cast<int>(it->second.height() / it->second.devicePixelRatio()));
        }
        if (height == 0) continue;
        // The row takes the tallest image in device-independent pixels plus padding, and never
        // less than the plain height.
        setRowHeight(shown, std::max(height + kRowPadding, plain));
        tallRows_.push_back(shown);
    }
}

void ListTable::BeginReset() {
    // syncing_ stays set until EndReset, so the selection Qt drops while the rows go is not
    // reported as untagging.
    syncing_ = true;
    model_.BeginReset();
}

void ListTable::EndReset() {
    model_.EndReset();
    syncing_ = false;
    singleColumnWidth_ = 0;
    ShowRows();
}

void ListTable::ShowTitles() {
    const ListModel* list = model_.List();
    const std::vector<ListColumn> none;
    // After Disconnect an empty column list is used, which hides the header and the sort mark.
    const std::vector<ListColumn>& columns = list ? list->Columns() : none;
    const bool sortable = std::any_of(columns.begin(), columns.end(), [](const ListColumn& c) { return c.sortable; });
    horizontalHeader()->setVisible(sortable);
    const auto marked = std::find_if(columns.begin(), columns.end(),
                                     [](const ListColumn& c) { return c.sortMark != SortMark::None; });
    // Only the first column with a sort mark gets the indicator; with none the indicator is
    // hidden.
    horizontalHeader()->setSortIndicatorShown(marked != columns.end());
    if (marked != columns.end())
        horizontalHeader()->setSortIndicator(static_cast<int>(marked - columns.begin()),
                                             marked->sortMark == SortMark::Ascending ? Qt::AscendingOrder
                                                                                     : Qt::DescendingOrder);
}

void ListTable::ShowRows() {
    // Titles, heights and widths come first, then the selection and focus frame taken from the
    // shared model's tags and current row.
    ShowTitles();
    SizeImageRows();
    FitColumns();
    SelectTaggedRows();
    ShowCurrentRow();
}

void ListTable::BeginInsert(int shownRow) {
    // syncing_ covers the whole insertion, as it does for resets and removals.
    syncing_ = true;
    model_.BeginInsert(shownRow);
}

void ListTable::EndInsert() {
    model_.EndInsert();
    syncing_ = false;
    // Only the last shown row is measured, and the single column only ever widens here; a narrower
    // row leaves its width.
    const ListRow* added = model_.Row(model_.rowCount() - 1);
    const int width = added ? TextWidth(*added) : 0;
    if (SingleAutoColumn() && width > singleColumnWidth_) {
        singleColumnWidth_ = width;
        FitSingleColumn();
    }
}

void ListTable::BeginRemove(int shownRow) {
    syncing_ = true;
    model_.BeginRemove(shownRow);
}

void ListTable::EndRemove() {
    model_.EndRemove();
    syncing_ = false;
    // After a removal the focus frame goes back on the shared model's current row.
    ShowCurrentRow();
}

void ListTable::ScrollToEndNow() {
    // Rows inserted or reset lay the view out later; the scroll range must
    // be current before it can reach the end.
    updateGeometries();
    scrollToBottom();
}

// Line and page steps scale with count and are clamped by the scroll bar's range; Top and Bottom
// ignore count. updateGeometries first brings that range up to date.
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
    const int shown = model_.List() ? model_.List()->ShownRow(rowIndex) : -1;
    // A row list index that is not shown does nothing.
    if (shown < 0) return;
    updateGeometries();
    scrollTo(model_.index(shown, 0));
}

void ListTable::resizeEvent(QResizeEvent* event) {
    // On each resize a single auto column is refitted to the new viewport width, and weighted
    // columns share the room again from their fitted widths.
    QTableView::resizeEvent(event);
    if (SingleAutoColumn()) FitSingleColumn();
    ShareRoomLeft();
}

}  // namespace vorlix::toolkit::qt
