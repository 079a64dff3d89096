/*
 * Holds the fixed list of label stocks, the arithmetic that places a run of labels on pages, and
 * the text of one label built from a planned piece and the order. Stocks are found by key. A
 * label's page and corner follow from its index alone, filling each page row by row.
 */
#include "shop/piece_labels.h"

#include <cmath>

#include "document/number_text.h"

namespace kandrel {

const std::vector<LabelStock>& LabelStocks() {
    // The sheets' margins centre the labels on A4 as the common stocks are cut.
    static const std::vector<LabelStock> stocks = {
        {"a4-3x8", "A4 3×8 标签（70×37 mm）", 210, 297, 3, 8, 70, 37, 0, 0.5, 0, 0},
        {"a4-2x7", "A4 2×7 标签（99×38 mm）", 210, 297, 2, 7, 99, 38, 5, 15.5, 2, 0},
        {"roll-100x50", "卷筒标签（100×50 mm，每页一张）", 100, 50, 1, 1, 100, 50, 0, 0, 0, 0},
    };
    return stocks;
}

const LabelStock* FindLabelStock(const std::string& key) {
    for (const LabelStock& stock : LabelStocks())
        if (stock.key == key) return &stock;
    return nullptr;
}

std::string LabelStockKeys() {
    std::string keys;
    for (const LabelStock& stock : LabelStocks()) keys += (keys.empty() ? "" : "、") + stock.key;
    return keys;
}

LabelPlace PlaceOfLabel(const LabelStock& stock, int index) {
    // Worked: a4-3x8 holds 24 labels a page, so index 25 gives page 1 and place 1 on it. That is
    // column 1 and row 0, with its corner at x 70 and y 0.5 mm.
    const int onPage = index % stock.PerPage();
    const int column = onPage % stock.columns, row = onPage / stock.columns;
    return {index / stock.PerPage(), stock.left + column * (stock.width + stock.gapX),
            stock.top + row * (stock.height + stock.gapY)};
}

int PagesOfLabels(const LabelStock& stock, int labels) {
    // Rounds up: 25 labels at 24 a page take 2 pages; zero or fewer labels take none.
    return labels <= 0 ? 0 : (labels + stock.PerPage() - 1) / stock.PerPage();
}

LabelContent ContentOfLabel(const PlannedPiece& piece, int total, const OrderData& order) {
    LabelContent c;
    c.place = piece.position.empty() ? piece.unit : piece.unit + " " + piece.position;
    c.count = FormatInt(piece.number) + "/" + FormatInt(total);
    c.cut = FormatReal(RoundHalfAway(piece.length, 1)) + " mm  " + FormatInt(piece.angle) + "°/" +
            FormatInt(piece.angle2) + "°";
    c.profile = piece.profile;
    if (!piece.profileName.empty()) c.profile += " " + piece.profileName;
    if (!piece.color.empty()) c.profile += "  " + piece.color;
    c.bar = "第" + FormatInt(piece.bar) + "根  " + FormatInt(piece.pattern) + "#";
    // The order number leads the bar line only when one is set.
    if (!order.number.empty()) c.bar = "订单 " + order.number + "  " + c.bar;
    c.barcode = piece.id;
    return c;
}

}  // namespace kandrel
