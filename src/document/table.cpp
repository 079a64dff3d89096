#include "document/table.h"

#include <algorithm>

#include "document/number_text.h"

namespace kandrel {

namespace {
const std::string kEmpty;
constexpr int kDrawingColumns = 11;
}  // namespace

Table::Table() { Reset(); }

void Table::Reset() {
    Clear();
    properties_ = TableProperties();
    SetColumnCount(kDrawingColumns);
    AppendRow();
}

void Table::Clear() {
    cells_.clear();
    rowHeights_.clear();
    columnWidths_.clear();
    columns_ = 0;
    columnTypes_.clear();
    merges_.clear();
    formulas_.clear();
    totals_.clear();
}

const std::string& Table::Text(int row, int column) const {
    const Cell* cell = CellAt(row, column);
    return cell ? cell->text : kEmpty;
}

const Cell* Table::CellAt(int row, int column) const {
    if (row < 0 || column < 0 || row >= RowCount() || column >= columns_) return nullptr;
    return &cells_[row][column];
}

Cell* Table::MutableCellAt(int row, int column) {
    if (row < 0 || column < 0 || row >= RowCount() || column >= columns_) return nullptr;
    return &cells_[row][column];
}

const ColumnType* Table::TypeOfColumn(int column) const {
    // A later record for the same column wins, as it was applied last.
    for (auto it = columnTypes_.rbegin(); it != columnTypes_.rend(); ++it)
        if (it->column == column) return &*it;
    return nullptr;
}

namespace {
bool IsNumberKind(const ColumnType* type) {
    return type && (type->kind == kColumnNumber || type->kind == kColumnFormattedNumber);
}

std::string NumberText(const ColumnType* type, double value, bool showZero) {
    if (!showZero && value == 0.0) return std::string();
    if (IsNumberKind(type) && type->decimals >= 0 && type->decimals <= 9)
        return FormatFixed(value, type->decimals);
    return FormatReal(value);
}
}  // namespace

void Table::SetText(int row, int column, const std::string& text) {
    Cell* cell = MutableCellAt(row, column);
    if (!cell) return;
    const ColumnType* type = TypeOfColumn(column);
    if (row >= properties_.headRowCount && IsNumberKind(type) && !text.empty() &&
        type->decimals >= 0 && type->decimals <= 9) {
        cell->text = NumberText(type, ReadReal(text), properties_.showZero);
    } else {
        cell->text = text;
    }
    if (row >= properties_.headRowCount) {
        ApplyFormulas(row, column);
        ApplyTotals(row, column);
    }
}

void Table::ApplyFormulas(int row, int changedColumn) {
    for (const ColumnFormula& f : formulas_) {
        if (f.first != changedColumn && f.second != changedColumn) continue;
        if (f.result == changedColumn) continue;  // a formula never feeds itself
        Cell* target = MutableCellAt(row, f.result);
        if (!target) continue;
        const std::string& a = Text(row, f.first);
        const std::string& b = Text(row, f.second);
        if (a.empty() && b.empty()) {
            target->text.clear();
            continue;
        }
        double x = ReadReal(a), y = ReadReal(b), r = 0.0;
        switch (f.operation) {
            case kAdd: r = x + y; break;
            case kSubtract: r = x - y; break;
            case kMultiply: r = x * y; break;
            case kDivide: r = y == 0.0 ? 0.0 : x / y; break;
            default: continue;
        }
        target->text = NumberText(TypeOfColumn(f.result), r, properties_.showZero);
    }
}

void Table::ApplyTotals(int row, int changedColumn) {
    for (const ColumnTotal& t : totals_) {
        if (t.column != changedColumn || row < t.firstRow || row > t.lastRow) continue;
        if (row == t.targetRow) continue;
        Cell* target = MutableCellAt(t.targetRow, t.column);
        if (!target) continue;
        double sum = 0.0;
        int last = std::min(t.lastRow, RowCount() - 1);
        for (int r = std::max(t.firstRow, 0); r <= last; ++r)
            if (r != t.targetRow) sum += ReadReal(Text(r, t.column));
        target->text = NumberText(TypeOfColumn(t.column), sum, properties_.showZero);
    }
}

Cell Table::NewCell(int row, int column) const {
    Cell cell;
    cell.font = defaultFont_;
    if (row > 0) {
        if (const Cell* above = CellAt(row - 1, column)) cell.alignment = above->alignment;
    }
    if (row < properties_.headRowCount || column < properties_.headColCount)
        cell.state |= kStateHeader;
    return cell;
}

void Table::AppendRow() {
    int height = rowHeights_.empty() ? 24 : rowHeights_.front();
    int row = RowCount();
    cells_.emplace_back();
    cells_.back().reserve(columns_);
    for (int c = 0; c < columns_; ++c) cells_.back().push_back(NewCell(row, c));
    rowHeights_.push_back(height);
}

void Table::DeleteRow(int row) {
    if (row < 0 || row >= RowCount()) return;
    cells_.erase(cells_.begin() + row);
    rowHeights_.erase(rowHeights_.begin() + row);
}

void Table::AppendColumn() {
    int column = columns_;
    ++columns_;
    columnWidths_.push_back(properties_.colWidth);
    for (int r = 0; r < RowCount(); ++r) cells_[r].push_back(NewCell(r, column));
}

void Table::SetRowCount(int rows) {
    rows = std::max(rows, 0);
    if (rows < RowCount()) {
        cells_.resize(rows);
        rowHeights_.resize(rows);
        return;
    }
    while (RowCount() < rows) {
        int row = RowCount();
        cells_.emplace_back();
        cells_.back().reserve(columns_);
        for (int c = 0; c < columns_; ++c) cells_.back().push_back(NewCell(row, c));
        rowHeights_.push_back(properties_.rowHeight);
    }
}

void Table::SetColumnCount(int columns) {
    columns = std::max(columns, 0);
    if (columns < columns_) {
        for (auto& row : cells_) row.resize(columns);
        columnWidths_.resize(columns);
        columns_ = columns;
        return;
    }
    while (columns_ < columns) AppendColumn();
}

int Table::RowHeight(int row) const {
    return row >= 0 && row < RowCount() ? rowHeights_[row] : 0;
}
void Table::SetRowHeight(int row, int height) {
    if (row >= 0 && row < RowCount()) rowHeights_[row] = height;
}
int Table::ColumnWidth(int column) const {
    return column >= 0 && column < columns_ ? columnWidths_[column] : 0;
}
void Table::SetColumnWidth(int column, int width) {
    if (column >= 0 && column < columns_) columnWidths_[column] = width;
}

void Table::AddColumnType(const ColumnType& type) { columnTypes_.push_back(type); }

void Table::AddMerge(const MergeRange& range) {
    merges_.push_back(range);
    // Clamped to the table: a range read from a file may claim any size.
    int bottom = std::min(range.bottom, RowCount() - 1);
    int right = std::min(range.right, columns_ - 1);
    for (int r = std::max(range.top, 0); r <= bottom; ++r)
        for (int c = std::max(range.left, 0); c <= right; ++c) {
            if (r == range.masterRow && c == range.masterColumn) continue;
            if (Cell* cell = MutableCellAt(r, c)) cell->state |= kStateCovered;
        }
}

void Table::AddFormula(const ColumnFormula& formula) { formulas_.push_back(formula); }
void Table::AddTotal(const ColumnTotal& total) { totals_.push_back(total); }

void Table::ClearSelection() {
    for (auto& row : cells_)
        for (Cell& cell : row) cell.state &= ~kStateSelected;
}

}  // namespace kandrel
