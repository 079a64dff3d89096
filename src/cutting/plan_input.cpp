// The piece list and the checks made before a cutting plan starts.
#include "cutting/plan_input.h"

#include <algorithm>

#include "document/number_text.h"

namespace kandrel {

std::vector<std::string> BuildPieceList(const CutList& list) {
    std::vector<std::string> pieces;
    for (int row = 1; row < list.RowCount(); ++row) {
        int quantity = ReadInt(list.Cell(row, kQuantityColumn));
        if (quantity > 0) pieces.insert(pieces.end(), quantity, list.Cell(row, kLengthColumn));
    }
    return pieces;
}

long long CountPieces(const CutList& list) {
    long long count = 0;
    for (int row = 1; row < list.RowCount(); ++row)
        count += std::max(0, ReadInt(list.Cell(row, kQuantityColumn)));
    return count;
}

std::string RemoveBlanks(const std::string& text) {
    std::string out = text;
    std::erase(out, ' ');
    return out;
}

std::string CheckPlanInput(const CutList& list, const CuttingFields& fields, long long maxPieces) {
    int stock = ReadInt(fields.stockLength);
    if (stock <= 0) return "原材料长度必须大于0，请修改后再计算！";
    // A negative kerf would let pieces overlap: more length on a bar than the bar has.
    if (ReadReal(fields.kerfWidth) < 0)
        return "锯口长度" + fields.kerfWidth + "不能小于0，请修改后再计算！";
    // A piece longer than the stock never fits on any bar, so a plan would never end. Rows that
    // add no piece cannot stand in the way.
    for (int row = 1; row < list.RowCount(); ++row) {
        const std::string& length = list.Cell(row, kLengthColumn);
        if (RemoveBlanks(length).empty() || ReadInt(list.Cell(row, kQuantityColumn)) <= 0)
            continue;
        int piece = ReadInt(length);
        if (piece <= 0)
            return "第" + FormatInt(row) + "行的下料尺寸" + length + "必须大于0，请修改后再计算！";
        if (piece > stock)
            return "第" + FormatInt(row) + "行的下料尺寸" + FormatInt(piece) + "大于原材料长度" +
                   FormatInt(stock) + "，请修改后再计算！";
    }
    long long pieces = CountPieces(list);
    if (pieces > maxPieces)
        return "下料总根数" + FormatInt(pieces) + "超过了一次最多能计算的" + FormatInt(maxPieces) +
               "根，请分批计算！";
    return {};
}

}  // namespace kandrel
