// Cut lists as CSV text: what 保存下料单 writes and 打开下料单 and kandrel-cut read. Written as
// UTF-8 with a byte order mark so spreadsheets pick the right encoding; read as UTF-8 or GBK.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "cutting/bar_optimiser.h"
#include "cutting/cut_list.h"

namespace kandrel {

// A length text and a quantity text, and the line of the file they stand on.
struct CutListFileRow {
    int line = 0;
    std::string length, quantity;
    std::string mark;  // a third field: the piece's angles and places, when given
};
using CutListRows = std::vector<CutListFileRow>;

// "尺寸,数量" and one row per data row of the list, lines ended by "\r\n"; with marks (by
// length text) a third column "角度及位置".
std::string CutListCsv(const CutList& list, const std::map<std::string, std::string>& marks = {});

// The file's bytes as UTF-8: a byte order mark is dropped; bytes that are not UTF-8 are read as
// GBK. Empty error when it could be decoded.
std::string DecodeTextFile(std::string_view bytes, std::string* error);

// One row per non-blank line (ended by LF, CR LF or a lone CR): the first two fields, separated
// by a comma (also a full-width one), a tab or a semicolon, with blanks and quotes around them
// removed. A first line that holds no number at all is a header and skipped.
CutListRows ParseCutListText(std::string_view text);

// kandrel-shop's cut list is told by its first line, which names the columns 型材, 长度… and
// 支数 (series, angles and places are read when present).
bool IsShopCutList(std::string_view text);
// The rows of one profile of such a list, its angles and places as their mark. `profile` is a
// code or "series/code"; empty takes the list's only profile. Empty rows and the reason when the
// choice does not name exactly one profile of the list.
CutListRows ShopCutListRows(std::string_view text, const std::string& profile,
                            std::string* error);
// The profiles of such a list as "series/code", in the list's order; empty for another text.
std::vector<std::string> ShopCutListProfiles(std::string_view text);

// Strict millimetre number ("1500", "1500.5", "1.2e3"): tenths of a millimetre, rounded; false
// when the text is not a finite number or is out of range.
bool ParseMillimetres(std::string_view text, long long* tenths);

// The pieces of the rows for the optimiser: a length must be a positive number and a quantity a
// whole number of 0 or more (an empty quantity is one piece). The error names the line and the
// real fault (not a number, or beyond the limits).
std::vector<PieceDemand> PiecesOfRows(const CutListRows& rows, std::string* error);
// The marks of the rows by length in tenths; rows of one length share theirs.
std::map<long long, std::string> MarksOfRows(const CutListRows& rows);
// Marks kept by length text, by the length in tenths; a text that is no length is left out.
std::map<long long, std::string> MarksByTenths(const std::map<std::string, std::string>& marks);

// "6000", "6000,6500x20,2200x3" or with prices "6000@120,2200x3@20": stock sizes in
// millimetres, x (or ×, *) the bars on hand, @ the price of one bar.
std::vector<StockSize> ParseStockSizes(std::string_view text, std::string* error);

// The texts of the window's fields the deep plan reads.
struct DeepPlanFields {
    std::string stock, kerf, minReturn, trim, otherStock;
};

// The deep plan's request from the cut list: 原材料长度 as a size without limit plus the other
// sizes, lengths as strict numbers. Rows that ask for no piece are left out; any other row whose
// length is not a positive number is refused with a message naming it.
CuttingRequest RequestFromCutList(const CutList& list, const DeepPlanFields& fields,
                                  std::string* error);

}  // namespace kandrel
