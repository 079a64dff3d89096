// The general table object a drawing is stored in: table-wide settings, row heights, column
// widths, per-cell text and display attributes, typed columns, merged ranges, column formulas
// and column totals. The drawing file is a dump of exactly this object.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "document/cell_text.h"

namespace kandrel {

// Colours are 0x00BBGGRR; a value with a non-zero high byte means "default" or "transparent".
constexpr std::int32_t kDefaultColor = static_cast<std::int32_t>(0xFF000000u);
inline bool IsRealColor(std::int32_t c) { return (static_cast<std::uint32_t>(c) >> 24) == 0; }

constexpr std::uint32_t kDefaultAlignment = 0x824;  // left, vertically centred, single line
constexpr std::uint32_t kStateSelected = 0x02;
constexpr std::uint32_t kStateHeader = 0x10;
constexpr std::uint32_t kStateCovered = 0x40;
constexpr int kDefaultTextMargin = 9;

// The cell font as the file's 60-byte record lays it out.
struct CellFont {
    std::int32_t height = -12;
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 400;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 134;  // GB2312
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::string face = "宋体";  // UTF-8; at most 31 GBK bytes in the file

    // The fields the file compares against the default font.
    bool SameLook(const CellFont& o) const {
        return face == o.face && height == o.height && weight == o.weight &&
               italic == o.italic && underline == o.underline && strikeOut == o.strikeOut;
    }
    bool operator==(const CellFont&) const = default;
};

// What few cells carry beyond their text, state and alignment.
struct CellExtras {
    std::int32_t background = kDefaultColor;
    std::int32_t textColor = kDefaultColor;
    CellFont font;
    std::string picture;  // opaque bytes
    std::int32_t check = 0;
    std::int32_t margin = kDefaultTextMargin;
    std::int32_t diagonal = 0;
    std::int32_t mask = 0;
    bool operator==(const CellExtras&) const = default;
};

inline const CellExtras kNoCellExtras{};

// A large drawing has a million cells, nearly all holding a short text and nothing more: the
// rarely set attributes live out of line, allocated by the first setter that stores something
// other than the default.
class Cell {
public:
    CellText text;
    std::uint32_t state = 0;
    std::uint32_t alignment = kDefaultAlignment;

    Cell() = default;
    Cell(const Cell& o)
        : text(o.text), state(o.state), alignment(o.alignment),
          extras_(o.extras_ ? std::make_unique<CellExtras>(*o.extras_) : nullptr) {}
    Cell& operator=(const Cell& o) {
        if (this != &o) *this = Cell(o);
        return *this;
    }
    Cell(Cell&&) noexcept = default;
    Cell& operator=(Cell&&) noexcept = default;

    std::int32_t Background() const { return Rare().background; }
    std::int32_t TextColor() const { return Rare().textColor; }
    const CellFont& Font() const { return Rare().font; }
    const std::string& Picture() const { return Rare().picture; }
    std::int32_t Check() const { return Rare().check; }
    std::int32_t Margin() const { return Rare().margin; }
    std::int32_t Diagonal() const { return Rare().diagonal; }
    std::int32_t Mask() const { return Rare().mask; }
    void SetBackground(std::int32_t color) { Store(&CellExtras::background, color); }
    void SetTextColor(std::int32_t color) { Store(&CellExtras::textColor, color); }
    void SetFont(const CellFont& font) { Store(&CellExtras::font, font); }
    void SetPicture(std::string bytes) { Store(&CellExtras::picture, std::move(bytes)); }
    void SetCheck(std::int32_t check) { Store(&CellExtras::check, check); }
    void SetMargin(std::int32_t margin) { Store(&CellExtras::margin, margin); }
    void SetDiagonal(std::int32_t diagonal) { Store(&CellExtras::diagonal, diagonal); }
    void SetMask(std::int32_t mask) { Store(&CellExtras::mask, mask); }
    // Null while every rare attribute has its default.
    const CellExtras* Extras() const { return extras_.get(); }

    bool operator==(const Cell& o) const {
        return text == o.text && state == o.state && alignment == o.alignment &&
               Rare() == o.Rare();
    }

private:
    const CellExtras& Rare() const { return extras_ ? *extras_ : kNoCellExtras; }
    template <class T>
    void Store(T CellExtras::*member, T value) {
        if (!extras_ && value == kNoCellExtras.*member) return;
        if (!extras_) extras_ = std::make_unique<CellExtras>();
        extras_.get()->*member = std::move(value);
    }

    std::unique_ptr<CellExtras> extras_;
};

enum ColumnKind : std::int32_t {
    kColumnText = 101,
    kColumnNumber = 102,
    kColumnDate = 103,
    kColumnList = 104,
    kColumnCheck = 105,
    kColumnPicture = 106,
    kColumnFormattedNumber = 107,
};

struct ColumnType {
    std::int32_t column = 0;
    std::int32_t kind = kColumnText;
    std::string format;      // type 107, at most 7 bytes in the file
    std::string dateFormat;  // type 103, at most 11 bytes
    std::int32_t pictureMode = 203;
    std::int32_t decimals = 0;
    std::vector<std::string> choices;  // type 104, each at most 99 bytes
    bool operator==(const ColumnType&) const = default;
};

struct MergeRange {
    std::int32_t masterRow = 0, masterColumn = 0;
    std::int32_t top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const MergeRange&) const = default;
};

enum FormulaOperation : std::int32_t { kAdd = 501, kSubtract = 502, kMultiply = 503, kDivide = 504 };

struct ColumnFormula {
    std::int32_t first = 0, second = 0, operation = kAdd, result = 0;
    bool operator==(const ColumnFormula&) const = default;
};

struct ColumnTotal {
    std::int32_t column = 0, firstRow = 0, lastRow = 0, targetRow = 0;
    bool operator==(const ColumnTotal&) const = default;
};

struct TableProperties {
    std::int32_t rowHeight = 24;
    std::int32_t colWidth = 60;
    std::int32_t headRowCount = 1;
    std::int32_t headColCount = 1;
    std::int32_t lineColor = 0xC0C0C0;
    std::int32_t bkColor = 0xFFFFFF;
    std::int32_t textColor = 0;
    std::int32_t lightColor = 0;
    std::int32_t lineType = 3;
    std::int32_t isResizeHeight = 1;
    std::int32_t isResizeWidth = 1;
    std::int32_t isEdit = 1;
    std::int32_t isShowDialog = 1;
    std::int32_t canSelection = 0;
    std::int32_t showPrintButton = 1;
    std::int32_t alternating = 0;
    std::int32_t alternateByRows = 1;
    std::int32_t oddColor = 0xFFFFFF;
    std::int32_t evenColor = 0xFFFFFF;
    std::string printTitle;  // at most 255 GBK bytes in the file
    std::string titleFontFace;  // at most 31
    std::int32_t titleFontHeight = 20;
    std::int32_t titleBold = 1;
    std::int32_t titleAlignment = 2;
    std::array<std::int32_t, 7> margins{60, 60, 40, 40, 20, 20, 20};
    // Not stored in the file; they only matter while reading one.
    std::int32_t lineWidth = 0;
    bool showZero = true;
    bool operator==(const TableProperties&) const = default;
};

class Table {
public:
    // The new-drawing state: one row, 11 columns, the design settings.
    Table();

    void Reset();

    int RowCount() const { return rows_; }
    int ColumnCount() const { return columns_; }

    // Empty text outside the table.
    std::string_view Text(int row, int column) const;
    // Stores the text through the table's rules: in a number-typed column of a data row the
    // text is rewritten with the column's decimal places (and a zero becomes empty when
    // showZero is off); column formulas and totals that depend on the cell are updated.
    void SetText(int row, int column, std::string_view text);

    // Null outside the table. The cells of a row follow each other: CellAt(r, 0)[c] is (r, c).
    const Cell* CellAt(int row, int column) const {
        return Contains(row, column) ? &cells_[Index(row, column)] : nullptr;
    }
    Cell* MutableCellAt(int row, int column) {
        return Contains(row, column) ? &cells_[Index(row, column)] : nullptr;
    }

    void AppendRow();
    void DeleteRow(int row);
    void AppendColumn();
    // A number that names a row for as long as it exists, never reused in this process (not
    // stored in files, not compared). The row that carries it, or -1 once it is gone.
    std::uint64_t RowSerial(int row) const;
    int RowOfSerial(std::uint64_t serial) const;
    // One row with its height and identity, to be put back later exactly as it was.
    struct RowCopy {
        std::vector<Cell> cells;
        int height = 0;
        std::uint64_t serial = 0;
    };
    std::vector<RowCopy> CopyRows(int first, int count) const;
    // Replaces rows [first, first + count) (clipped to the table) by `rows`, identities included.
    void ReplaceRows(int first, int count, const std::vector<RowCopy>& rows);
    // Whether `row` here and `otherRow` of `other` are the same element with the same cells.
    bool SameRow(int row, const Table& other, int otherRow) const;
    // Whether everything but the rows (settings, columns, lists) is equal.
    bool SameFrame(const Table& other) const;
    // Grows or shrinks the table, giving added rows RowHeight and added columns ColWidth.
    void SetRowCount(int rows);
    void SetColumnCount(int columns);

    int RowHeight(int row) const;
    void SetRowHeight(int row, int height);
    int ColumnWidth(int column) const;
    void SetColumnWidth(int column, int width);

    TableProperties& Properties() { return properties_; }
    const TableProperties& Properties() const { return properties_; }
    const CellFont& DefaultFont() const { return kNoCellExtras.font; }

    const std::vector<ColumnType>& ColumnTypes() const { return columnTypes_; }
    // The record that applies to the column (the last one added for it), or null.
    const ColumnType* TypeOfColumn(int column) const;
    void AddColumnType(const ColumnType& type);

    const std::vector<MergeRange>& Merges() const { return merges_; }
    // Marks the covered cells (state bit 0x40); the master cell shows the range.
    void AddMerge(const MergeRange& range);
    // The same for many ranges at once, in time linear in the table size however large or
    // overlapping the ranges are.
    void AddMerges(const std::vector<MergeRange>& ranges);

    const std::vector<ColumnFormula>& Formulas() const { return formulas_; }
    void AddFormula(const ColumnFormula& formula);
    const std::vector<ColumnTotal>& Totals() const { return totals_; }
    void AddTotal(const ColumnTotal& total);

    // Removes every row, column, cell and list (the first step of reading a file); the
    // settings stay.
    void Clear();
    // A table with this one's settings and nothing else, to read a file into.
    Table EmptyCopy() const;
    // Removes the selected state from every cell (saving stores no selection).
    void ClearSelection();

    bool operator==(const Table&) const = default;

private:
    // A created cell: the alignment of the cell above (if any), the header state in a header
    // row or column.
    Cell NewCell(int row, int column, const Cell* above) const;
    void AddRows(int count, int height);
    bool Contains(int row, int column) const {
        return row >= 0 && column >= 0 && row < rows_ && column < columns_;
    }
    size_t Index(int row, int column) const {
        return static_cast<size_t>(row) * columns_ + column;
    }
    bool IsNumberCell(int row, int column) const;
    // The text a computed value gets in a cell: the column's decimal places in a number column.
    std::string ComputedText(int row, int column, double value) const;
    void ApplyFormulas(int row, int changedColumn);
    void ApplyTotals(int row, int changedColumn);

    TableProperties properties_;
    int rows_ = 0;
    int columns_ = 0;
    std::vector<Cell> cells_;  // row after row
    std::vector<int> rowHeights_;
    // Row identities are not part of a table's content.
    struct Serials {
        std::vector<std::uint64_t> ids;
        bool operator==(const Serials&) const { return true; }
    } rowSerials_;
    std::vector<int> columnWidths_;
    std::vector<ColumnType> columnTypes_;
    std::unordered_map<int, size_t> typeOfColumn_;  // column -> index into columnTypes_
    std::vector<MergeRange> merges_;
    std::vector<ColumnFormula> formulas_;
    std::vector<ColumnTotal> totals_;
};

}  // namespace kandrel
