/*
 * Holds a table whose cells sit row after row in one vector, beside per-row heights and serials
 * and per-column widths, plus column types, merges, formulas and totals. Text written into a
 * number column is normalised to that column's decimals. SetText then reruns every formula reading
 * the changed column and every total summing it, and a formula's result refreshes the totals over
 * its own column. Row serials come from one counter shared by all tables and stay with a row as
 * rows are deleted, copied and replaced. SameRow uses them to match rows across two tables.
 */
#include "document/table.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "document/number_text.h"

namespace kandrel {

namespace {
constexpr int kDrawingColumns = 11;

// Serials start at 1 and are shared by every Table, so 0 never names a row; the atomic counter
// keeps them distinct across threads.
std::uint64_t NewRowSerial() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

Table::Table() { Reset(); }

// Clear sets columns_ to 0, so SetColumnCount starts from no cells; properties are reset first so
// the new columns get the default colWidth. AppendRow then adds the single first row at height 24.
void Table::Reset() {
    Clear();
    properties_ = TableProperties();
    SetColumnCount(kDrawingColumns);
    AppendRow();
}

void Table::Clear() {
    cells_.clear();
    rowHeights_.clear();
    rowSerials_.ids.clear();
    columnWidths_.clear();
    rows_ = 0;
    columns_ = 0;
    columnTypes_.clear();
    typeOfColumn_.clear();
    merges_.clear();
    formulas_.clear();
    totals_.clear();
}

// Constructing a Table builds a one-row grid, which Clear throws away; the copy keeps the
// properties and nothing else.
Table Table::EmptyCopy() const {
    Table copy;
    copy.Clear();
    copy.properties_ = properties_;
    return copy;
}

std::string_view Table::Text(int row, int column) const {
    const Cell* cell = CellAt(row, column);
    return cell ? cell->text.View() : std::string_view();
}

// typeOfColumn_ maps a column to an index into columnTypes_; the pointer is good only until the
// next AddColumnType may reallocate the vector.
const ColumnType* Table::TypeOfColumn(int column) const {
    auto it = typeOfColumn_.find(column);
    return it == typeOfColumn_.end() ? nullptr : &columnTypes_[it->second];
}

// Header rows never count as number cells, even in a number column.
bool Table::IsNumberCell(int row, int column) const {
    const ColumnType* type = TypeOfColumn(column);
    return row >= properties_.headRowCount && type &&
           (type->kind == kColumnNumber || type->kind == kColumnFormattedNumber);
}

namespace {
bool DecimalsApply(const ColumnType& type) { return type.decimals >= 0 && type.decimals <= 9; }

// A number shown with a column's decimal places: halves round away from zero (2.5 -> 3), and
// a value that rounds to zero shows no minus sign.
std::string DecimalText(double value, int decimals) {
    double rounded = RoundHalfAway(value, decimals);
    // When rounding overflows or gives NaN, the value is formatted unrounded.
    if (!std::isfinite(rounded)) rounded = value;
    // -0.0 compares equal to 0.0, so this replaces it with +0: -0.004 at 2 decimals shows as 0.00,
    // not -0.00.
    if (rounded == 0.0) rounded = 0.0;
    return FormatFixed(rounded, decimals);
}
}  // namespace

std::string Table::ComputedText(int row, int column, double value) const {
    // Zero is blanked only in number cells when showZero is off; decimals outside 0..9 fall back
    // to FormatReal. The dereference is safe because IsNumberCell found the type.
    if (!IsNumberCell(row, column)) return FormatReal(value);
    if (value == 0.0 && !properties_.showZero) return std::string();
    const ColumnType& type = *TypeOfColumn(column);
    return DecimalsApply(type) ? DecimalText(value, type.decimals) : FormatReal(value);
}

void Table::SetText(int row, int column, std::string_view text) {
    Cell* cell = MutableCellAt(row, column);
    if (!cell) return;
    // Non-empty number text is parsed and stored reformatted: "2.5" in a 0-decimal column becomes
    // "3". Text reading as zero is cleared when zeros are hidden, and empty text is stored
    // unchanged.
    if (IsNumberCell(row, column) && !text.empty()) {
        double value = ReadReal(text);
        if (value == 0.0 && !properties_.showZero)
            cell->text.clear();
        else if (DecimalsApply(*TypeOfColumn(column)))
            cell->text = DecimalText(value, TypeOfColumn(column)->decimals);
        else
            cell->text = text;
    } else {
        cell->text = text;
    }
    // Edits in header rows rerun no formulas or totals.
    if (row >= properties_.headRowCount) {
        ApplyFormulas(row, column);
        ApplyTotals(row, column);
    }
}

// Each formula using the changed column recomputes its result in this row from the operands'
// current text. Both empty clears the result, and division by zero gives 0. An unknown operation
// skips the formula, and its totals, altogether.
void Table::ApplyFormulas(int row, int changedColumn) {
    for (const ColumnFormula& f : formulas_) {
        if (f.first != changedColumn && f.second != changedColumn) continue;
        if (f.result == changedColumn) continue;  // a formula never feeds itself
        Cell* target = MutableCellAt(row, f.result);
        if (!target) continue;
        const std::string_view a = Text(row, f.first);
        const std::string_view b = Text(row, f.second);
        if (a.empty() && b.empty()) {
            target->text.clear();
        } else {
            double x = ReadReal(a), y = ReadReal(b), r = 0.0;
            switch (f.operation) {
                case kAdd: r = x + y; break;
                case kSubtract: r = x - y; break;
                case kMultiply: r = x * y; break;
                case kDivide: r = y == 0.0 ? 0.0 : x / y; break;
                default: continue;
            }
            target->text = ComputedText(row, f.result, r);
        }
        // A total over the result column follows; results do not feed further formulas, so a
        // circle of formulas cannot loop.
        ApplyTotals(row, f.result);
    }
}

// Only totals over the changed column whose range holds the row rerun; an edit to the total cell
// itself triggers nothing. The sum reads every row in range except the target, clipped to the
// table: firstRow 2, lastRow 5, targetRow 6 sums rows 2 to 5.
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
        target->text = ComputedText(t.targetRow, t.column, sum);
    }
}

// A new cell inherits only the alignment of the one above, and is a header cell when its row or
// column lies in the head counts.
Cell Table::NewCell(int row, int column, const Cell* above) const {
    Cell cell;
    if (above) cell.alignment = above->alignment;
    if (row < properties_.headRowCount || column < properties_.headColCount)
        cell.state |= kStateHeader;
    return cell;
}

void Table::AddRows(int count, int height) {
    if (count <= 0) return;
    // Room for all at once (cells of a row refer to the row above while it is built), growing
    // geometrically so that appending rows one by one stays linear.
    const size_t needed = cells_.size() + static_cast<size_t>(count) * columns_;
    if (needed > cells_.capacity()) cells_.reserve(std::max(needed, 2 * cells_.capacity()));
    int built = 0;
    // Rows are built cell by cell while the last row built is a header row, and always the first.
    // With headRowCount 2, adding 5 rows to an empty table builds rows 0 to 2 this way.
    for (; built < count && (built == 0 || rows_ - 1 < properties_.headRowCount); ++built) {
        const int row = rows_;
        for (int c = 0; c < columns_; ++c)
            cells_.push_back(NewCell(row, c, row > 0 ? &cells_[Index(row - 1, c)] : nullptr));
        rowHeights_.push_back(height);
        rowSerials_.ids.push_back(NewRowSerial());
        ++rows_;
    }
    // Below the header rows a new cell takes the new cell above's alignment and only the
    // column's header state: each further row repeats the last one built.
    const int rest = count - built;
    const size_t end = cells_.size() + static_cast<size_t>(rest) * columns_;
    // The remaining rows copy state and alignment from the cell one row up.
    for (size_t k = cells_.size(); k < end; ++k) {
        Cell& cell = cells_.emplace_back();
        cell.state = cells_[k - columns_].state;
        cell.alignment = cells_[k - columns_].alignment;
    }
    rowHeights_.insert(rowHeights_.end(), rest, height);
    for (int i = 0; i < rest; ++i) rowSerials_.ids.push_back(NewRowSerial());
    rows_ += rest;
}

// An appended row takes the first row's height, or 24 in a table with no rows.
void Table::AppendRow() { AddRows(1, rowHeights_.empty() ? 24 : rowHeights_.front()); }

void Table::DeleteRow(int row) {
    if (row < 0 || row >= rows_) return;
    // Later rows move up one and keep their serials; an out-of-range row is ignored.
    cells_.erase(cells_.begin() + Index(row, 0), cells_.begin() + Index(row + 1, 0));
    rowHeights_.erase(rowHeights_.begin() + row);
    rowSerials_.ids.erase(rowSerials_.ids.begin() + row);
    --rows_;
}

std::uint64_t Table::RowSerial(int row) const {
    return row >= 0 && row < rows_ ? rowSerials_.ids[row] : 0;
}

int Table::RowOfSerial(std::uint64_t serial) const {
    // The search is linear in the row count.
    auto it = std::find(rowSerials_.ids.begin(), rowSerials_.ids.end(), serial);
    return serial != 0 && it != rowSerials_.ids.end()
               ? static_cast<int>(it - rowSerials_.ids.begin())
               : -1;
}

std::vector<Table::RowCopy> Table::CopyRows(int first, int count) const {
    // The range is clipped to the table: with 10 rows, first 8 and count 5 copy rows 8 and 9.
    first = std::clamp(first, 0, rows_);
    count = std::clamp(count, 0, rows_ - first);
    std::vector<RowCopy> out(count);
    for (int i = 0; i < count; ++i) {
        const int row = first + i;
        out[i].cells.assign(cells_.begin() + Index(row, 0), cells_.begin() + Index(row + 1, 0));
        out[i].height = rowHeights_[row];
        out[i].serial = rowSerials_.ids[row];
    }
    return out;
}

void Table::ReplaceRows(int first, int count, const std::vector<RowCopy>& rows) {
    first = std::clamp(first, 0, rows_);
    // count rows at first are replaced by the copies, so the row count changes by rows.size() -
    // count. count 0 inserts, and an empty rows deletes. Copies with serial 0 get a fresh serial,
    // and cells beyond this table's width are dropped.
    count = std::clamp(count, 0, rows_ - first);
    std::vector<Cell> cells;
    cells.reserve(rows.size() * columns_);
    std::vector<int> heights;
    std::vector<std::uint64_t> serials;
    for (const RowCopy& r : rows) {
        // A copy from a table of another width keeps its leading cells and gets fresh ones.
        for (int c = 0; c < columns_; ++c)
            cells.push_back(c < static_cast<int>(r.cells.size()) ? r.cells[c]
                                                                 : NewCell(first, c, nullptr));
        heights.push_back(r.height);
        serials.push_back(r.serial ? r.serial : NewRowSerial());
    }
    const auto at = [](auto& v, size_t i) { return v.begin() + static_cast<std::ptrdiff_t>(i); };
    cells_.erase(at(cells_, Index(first, 0)), at(cells_, Index(first + count, 0)));
    cells_.insert(at(cells_, Index(first, 0)), cells.begin(), cells.end());
    rowHeights_.erase(at(rowHeights_, first), at(rowHeights_, first + count));
    rowHeights_.insert(at(rowHeights_, first), heights.begin(), heights.end());
    rowSerials_.ids.erase(at(rowSerials_.ids, first), at(rowSerials_.ids, first + count));
    rowSerials_.ids.insert(at(rowSerials_.ids, first), serials.begin(), serials.end());
    rows_ += static_cast<int>(rows.size()) - count;
}

bool Table::SameRow(int row, const Table& other, int otherRow) const {
    // Both rows are indexed without bounds checks, so each must exist in its table.
    if (RowSerial(row) != other.RowSerial(otherRow) || columns_ != other.columns_ ||
        rowHeights_[row] != other.rowHeights_[otherRow])
        return false;
    return std::equal(cells_.begin() + Index(row, 0), cells_.begin() + Index(row + 1, 0),
                      other.cells_.begin() + other.Index(otherRow, 0));
}

bool Table::SameFrame(const Table& other) const {
    // Compares everything except the rows themselves: their count, cells, heights and serials.
    return properties_ == other.properties_ &&
           columns_ == other.columns_ && columnWidths_ == other.columnWidths_ &&
           columnTypes_ == other.columnTypes_ && merges_ == other.merges_ &&
           formulas_ == other.formulas_ && totals_ == other.totals_;
}

void Table::AppendColumn() { SetColumnCount(columns_ + 1); }

void Table::SetRowCount(int rows) {
    rows = std::max(rows, 0);
    // Shrinking drops trailing rows with their serials; growing uses the properties' rowHeight,
    // unlike AppendRow, which uses the first row's height.
    if (rows < rows_) {
        cells_.resize(Index(rows, 0));
        rowHeights_.resize(rows);
        rowSerials_.ids.resize(rows);
        rows_ = rows;
        return;
    }
    AddRows(rows - rows_, properties_.rowHeight);
}

void Table::SetColumnCount(int columns) {
    columns = std::max(columns, 0);
    if (columns == columns_) return;
    // Cells are stored row after row: a new column count lays the whole grid out anew.
    std::vector<Cell> next;
    next.reserve(static_cast<size_t>(rows_) * columns);
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns; ++c) {
            if (c < columns_)
                next.push_back(std::move(cells_[Index(r, c)]));
            else
                next.push_back(NewCell(r, c, r > 0 ? &next[(r - 1) * size_t(columns) + c] : nullptr));
        }
    cells_ = std::move(next);
    // New columns get the default colWidth; shrinking drops the trailing widths.
    columnWidths_.resize(columns, properties_.colWidth);
    columns_ = columns;
}

int Table::RowHeight(int row) const {
    // Out-of-range rows and columns read as 0 and are ignored when set.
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

void Table::AddColumnType(const ColumnType& type) {
    columnTypes_.push_back(type);
    // A second type for the same column repoints the map to it; the earlier one stays in the
    // vector.
    typeOfColumn_[type.column] = columnTypes_.size() - 1;
}

void Table::AddMerge(const MergeRange& range) { AddMerges({range}); }

void Table::AddMerges(const std::vector<MergeRange>& ranges) {
    // Every range is kept, even one clipped away entirely, but only the new ranges mark cells, and
    // covered flags are only ever set.
    merges_.insert(merges_.end(), ranges.begin(), ranges.end());
    const int rows = RowCount(), columns = columns_;
    if (ranges.empty() || rows == 0 || columns == 0) return;
    // Ranges read from a file may claim any size and overlap at will: count the ranges over
    // each cell with a two-dimensional difference array rather than walking every range.
    const size_t stride = static_cast<size_t>(columns) + 1;
    std::vector<std::int32_t> count(stride * (static_cast<size_t>(rows) + 1), 0);
    std::unordered_map<size_t, std::int32_t> masterInside;
    for (const MergeRange& m : ranges) {
        int top = std::max(m.top, 0), left = std::max(m.left, 0);
        int bottom = std::min(m.bottom, rows - 1), right = std::min(m.right, columns - 1);
        if (top > bottom || left > right) continue;
        // Corner marks of the difference array: rows 1-2 and columns 0-1 add +1 at (1,0), -1 at
        // (1,2), -1 at (3,0) and +1 at (3,2). The prefix sums below then give 1 in exactly that
        // block.
        count[top * stride + left] += 1;
        count[top * stride + right + 1] -= 1;
        count[(bottom + 1) * stride + left] -= 1;
        count[(bottom + 1) * stride + right + 1] += 1;
        // A master counts for a range only when it lies inside the clipped range.
        if (m.masterRow >= top && m.masterRow <= bottom && m.masterColumn >= left &&
            m.masterColumn <= right)
            ++masterInside[m.masterRow * stride + m.masterColumn];
    }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // An in-place two-dimensional prefix sum turns the marks into the number of ranges
            // over the cell.
            size_t i = r * stride + c;
            if (r > 0) count[i] += count[i - stride];
            if (c > 0) count[i] += count[i - 1];
            if (r > 0 && c > 0) count[i] -= count[i - stride - 1];
            std::int32_t covering = count[i];
            if (covering == 0) continue;
            // A cell is covered unless every range over it is one it is the master of.
            auto master = masterInside.find(i);
            // Two ranges over (1,1), one with (1,1) as master, give 2 - 1 = 1, so the cell is
            // covered.
            if (master != masterInside.end()) covering -= master->second;
            if (covering > 0) cells_[Index(r, c)].state |= kStateCovered;
        }
}

// A new formula or total computes nothing when added; it first runs on the next SetText in a
// column it reads.
void Table::AddFormula(const ColumnFormula& formula) { formulas_.push_back(formula); }
void Table::AddTotal(const ColumnTotal& total) { totals_.push_back(total); }

void Table::ClearSelection() {
    for (Cell& cell : cells_) cell.state &= ~kStateSelected;
}

}  // namespace kandrel
