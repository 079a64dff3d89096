// The cut list of the cutting window: a header row and one row per required piece length,
// with the edits the window offers (add a row, clear, paste rows copied from a spreadsheet).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kandrel {

// Columns of the cut list.
constexpr int kSerialColumn = 0;
constexpr int kLengthColumn = 1;
constexpr int kQuantityColumn = 2;
constexpr int kCutListColumns = 3;

// A grid of texts whose row 0 is the header "序号", "尺寸", "数量". Values keep the texts that
// were entered; the plans convert them when they run.
class CutList {
  public:
    CutList();

    // Row count, the header row included.
    int RowCount() const { return static_cast<int>(rows_.size()); }
    // Empty text for a cell outside the grid.
    const std::string& Cell(int row, int column) const;
    void SetCell(int row, int column, std::string text);
    void AppendRow(std::string serial);
    // Deletes every data row; the header stays.
    void Clear();
    // Deletes one data row; the rows after it are numbered anew so serials stay row indices.
    void DeleteRow(int row);

  private:
    std::vector<std::array<std::string, kCutListColumns>> rows_;
};

// Messages and titles of the cut list edits.
inline constexpr const char* kErrorTitle = "错误";
inline constexpr const char* kOptimiseTitle = "优化";
inline constexpr const char* kPieceTooLongMessage = "下料尺寸和不能大于原材料长度！";
inline constexpr const char* kClipboardEmptyMessage = "复制错误或者没有复制到数据。";
inline constexpr const char* kPasteFailedMessage = "复制失败！";

enum class AddRowOutcome {
    Ignored,  // length or quantity empty
    Added,
    TooLong,  // the length is greater than the stock length
};

// "添加": appends the typed length and quantity texts unchanged, after comparing the length
// with the stock length as single-precision reals.
AddRowOutcome AddCutListRow(CutList& list, const std::string& length, const std::string& quantity,
                            const std::string& stockLength);

enum class PasteOutcome {
    Done,            // every complete line became a row (possibly none)
    ClipboardEmpty,  // nothing to paste
    EmptyLine,       // stopped at an empty line; the rows before it stay
};

// "复制EXCEL": appends one row per line of tab-separated spreadsheet text (length, quantity),
// each converted to its integer value. Only lines ended by a carriage return are used.
PasteOutcome PasteSpreadsheetRows(CutList& list, std::string_view clipboardText);

// Spreadsheets on this desktop end copied lines with a line feed alone; such text gets the
// carriage returns the paste splits at. Text that has any carriage return stays as it is.
std::string WithCarriageReturns(std::string_view clipboardText);

}  // namespace kandrel
