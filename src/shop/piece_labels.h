// Piece labels: the label stocks a shop prints on (A4 sheets of common sizes and a roll for
// label printers), where each label of a run lies on which page, and what a label says.
// Pure geometry and text; label_sheet.h draws them.
#pragma once

#include <string>
#include <vector>

#include "shop/piece_plan.h"

namespace kandrel {

struct LabelStock {
    std::string key;   // the command line's and the settings' word: "a4-3x8"
    std::string name;  // the dialog's: "A4 3×8 标签（70×37 mm）"
    double pageWidth = 0, pageHeight = 0;  // mm
    int columns = 1, rows = 1;
    double width = 0, height = 0;  // one label, mm
    double left = 0, top = 0;      // the first label's corner on the page, mm
    double gapX = 0, gapY = 0;     // between labels, mm
    int PerPage() const { return columns * rows; }
};

// A4 3 × 8 of 70 × 37 mm, A4 2 × 7 of 99 × 38 mm, and a 100 × 50 mm roll (one label a page);
// the first is the default.
const std::vector<LabelStock>& LabelStocks();
// The stock of that key, or nullptr.
const LabelStock* FindLabelStock(const std::string& key);
// "a4-3x8、a4-2x7、roll-100x50", for messages.
std::string LabelStockKeys();

// Where the index-th label (from 0) of a run lies: labels fill a page row by row.
struct LabelPlace {
    int page = 0;
    double x = 0, y = 0;  // its corner, mm from the page's corner
};
LabelPlace PlaceOfLabel(const LabelStock& stock, int index);
int PagesOfLabels(const LabelStock& stock, int labels);

// What one label says, line by line.
struct LabelContent {
    std::string place;    // "C1 左框"
    std::string count;    // "12/96"
    std::string cut;      // "1500 mm  45°/45°"
    std::string profile;  // "K60 示例外框  白"
    std::string bar;      // "订单 2026-018  第3根  1#"
    std::string barcode;  // the piece id
};
LabelContent ContentOfLabel(const PlannedPiece& piece, int total, const OrderData& order);

}  // namespace kandrel
