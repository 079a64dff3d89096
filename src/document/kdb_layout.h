// The byte layout of the drawing file that its reader and writer share: sizes of the header,
// the table block and the records, the block's field offsets and the cell sections' order.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kandrel::kdb {

constexpr char kMagic[4] = {'E', 'G', 'R', 'D'};
constexpr std::int32_t kWrittenVersion = 6;
constexpr size_t kHeaderSize = 12;
constexpr size_t kFullBlockSize = 464;
constexpr size_t kMinimumFileSize = 540;

// A table's cells take memory that its file does not hold (an empty cell costs no bytes in
// the file), so the grid a file may ask for is capped: far above any drawing, far below what
// would exhaust memory.
constexpr std::int64_t kMaxCells = std::int64_t{1} << 22;
// A drawing narrower than 10 columns is widened to 11 once opened; the cap counts the cells of
// the table as it will then be.
constexpr std::int32_t kWidenedColumns = 11;

inline std::int64_t CellsOnceOpened(std::int32_t rows, std::int32_t columns) {
    return std::int64_t{rows} * (columns < 10 ? kWidenedColumns : columns);
}

// Fixed text fields: field width in the file; the text takes at most width - 1 bytes.
constexpr size_t kTitleField = 256;
constexpr size_t kFaceField = 32;
constexpr size_t kFormatField = 8;
constexpr size_t kDateFormatField = 12;
constexpr size_t kChoiceField = 100;
constexpr size_t kOldTextField = 256;

constexpr size_t kColumnTypeRecord = 40;
constexpr size_t kMergeRecord = 24;
constexpr size_t kFontRecord = 8 + 60;
constexpr size_t kCellIntRecord = 12;
constexpr size_t kFormulaRecord = 16;
constexpr size_t kTotalRecord = 16;

inline size_t BlockSize(std::int32_t version) {
    switch (version) {
        case 1: return 124;
        case 2: return 128;
        case 3: return 132;
        case 4: return 136;
        default: return kFullBlockSize;
    }
}

// Offsets of the table block.
namespace block {
constexpr size_t kRowCount = 0, kColCount = 4, kHeadRowCount = 8, kHeadColCount = 12;
constexpr size_t kRowHeight = 16, kColWidth = 20, kLineColor = 24, kBkColor = 28;
constexpr size_t kTextColor = 32, kLightColor = 36, kLineType = 40, kIsResizeHeight = 44;
constexpr size_t kIsResizeWidth = 48, kIsEdit = 52, kIsShowDialog = 56, kCanSelection = 60;
constexpr size_t kShowPrintButton = 64, kAlternating = 68, kAlternateByRows = 72;
constexpr size_t kOddColor = 76, kEvenColor = 80, kColumnTypeCount = 84, kMergeCount = 88;
// Counts of the cell sections 7a to 7i, in file order.
constexpr size_t kCellCounts = 92;
constexpr size_t kFormulaCount = 128, kTotalCount = 132, kTitle = 136, kFace = 392;
constexpr size_t kTitleFontHeight = 424, kTitleBold = 428, kTitleAlignment = 432;
constexpr size_t kMargins = 436;
}  // namespace block

enum CellSection { kText, kFont, kBackground, kTextColor, kAlignment, kDiagonal, kMargin, kMask,
                   kState, kCellSections };

}  // namespace kandrel::kdb
