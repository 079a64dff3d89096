// What both cutting plans read from the cut list, and the checks that keep a plan finite:
// every piece must fit on a bar and the number of pieces must stay within what a plan can
// work through while the user waits.
#pragma once

#include <string>
#include <vector>

#include "cutting/cut_list.h"

namespace kandrel {

// The texts of the window's three number boxes, as they stand.
struct CuttingFields {
    std::string stockLength = "6000";
    std::string kerfWidth = "10";
    std::string minReturnLength = "0";
};

// The quick optimisation is quadratic in the number of pieces, the combination search cubic.
constexpr long long kMaxQuickPieces = 50000;
constexpr long long kMaxSearchPieces = 1000;

// The piece length texts in row order, each row's length repeated by the integer value of
// its quantity (nothing for a quantity of 0 or less).
std::vector<std::string> BuildPieceList(const CutList& list);

// Total number of pieces the rows ask for, without building the list.
long long CountPieces(const CutList& list);

// The text without its blanks; a piece whose text is empty then is no piece at all.
std::string RemoveBlanks(const std::string& text);

// Empty when a plan may start; otherwise the message that tells the user why not: the stock
// length is not positive, the kerf is negative, a row that asks for pieces has a length that is
// not positive or is longer than the stock, or there are more pieces than maxPieces.
std::string CheckPlanInput(const CutList& list, const CuttingFields& fields, long long maxPieces);

}  // namespace kandrel
