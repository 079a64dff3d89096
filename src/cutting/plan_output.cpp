// JSON and CSV of a deep plan.
#include "cutting/plan_output.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "document/number_text.h"

namespace kandrel {

namespace {

// Tenths of a millimetre as a real number of millimetres, the unit of every length in both
// outputs.
double Millimetres(long long tenths) { return static_cast<double>(tenths) / kTenthsPerMillimetre; }

// The pattern's pieces in stored order, repeats kept, joined by single blanks with none at either
// end; blanks rather than commas keep them in one CSV field.
std::string PiecesText(const BarPattern& pattern) {
    std::string text;
    for (long long piece : pattern.pieces) text += (text.empty() ? "" : " ") + MillimetreText(piece);
    return text;
}

}  // namespace

std::string MillimetreText(long long tenths) { return FormatReal(Millimetres(tenths)); }

std::string PlanJson(const CuttingRequest& request, const CuttingPlan& plan,
                     const PieceMarks& marks) {
    QJsonObject root;
    // Counts, cost and bound go out as the plan holds them; only lengths are converted to
    // millimetres.
    root["bars"] = plan.bars;
    root["lower_bound"] = plan.lowerBound;
    root["proven_optimal"] = plan.provenOptimal;
    // Indexed by the objective's integer value, so this array must list the names in the enum's
    // own order and gain an entry with any new objective.
    const char* objective[] = {"bars", "stock_length", "price"};
    root["objective"] = QString::fromLatin1(objective[static_cast<int>(ObjectiveOf(request))]);
    root["cost"] = plan.cost;
    root["kerf"] = Millimetres(request.kerf);
    root["trim"] = Millimetres(request.trim);
    root["min_return"] = Millimetres(request.minReturn);
    root["seconds"] = plan.seconds;
    QJsonArray patterns;
    for (const BarPattern& pattern : plan.patterns) {
        QJsonObject item;
        item["stock"] = Millimetres(pattern.stockLength);
        item["count"] = pattern.count;
        QJsonArray pieces;
        for (long long piece : pattern.pieces) pieces.append(Millimetres(piece));
        item["pieces"] = pieces;
        item["remnant"] = Millimetres(pattern.remnant);
        item["scrap"] = Millimetres(pattern.scrap);
        patterns.append(item);
    }
    root["patterns"] = patterns;
    PlanTotals totals = TotalsOf(plan);
    QJsonObject sums;
    sums["stock_used"] = Millimetres(totals.stockUsed);
    sums["pieces"] = Millimetres(totals.piecesLength);
    sums["remnants"] = Millimetres(totals.remnants);
    sums["remnant_bars"] = totals.remnantCount;
    sums["scrap"] = Millimetres(totals.scrap);
    sums["utilisation"] = totals.utilisation;
    root["totals"] = sums;
    // The key is written only when marks exist, so a plain list keeps the shorter shape; the map
    // yields the marks by ascending length.
    if (!marks.empty()) {
        QJsonArray list;
        for (const auto& [length, mark] : marks)
            list.append(QJsonObject{{"length", Millimetres(length)},
                                    {"mark", QString::fromStdString(mark)}});
        root["piece_marks"] = list;
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}

std::string PlanCsv(const CuttingPlan& plan, const PieceMarks& marks) {
    // The byte order mark lets spreadsheet programs read the header as UTF-8; every line ends in
    // CRLF.
    std::string out = "\xEF\xBB\xBF方式,原材料长度,根数,下料尺寸,余料,废料\r\n";
    for (size_t k = 0; k < plan.patterns.size(); ++k) {
        const BarPattern& p = plan.patterns[k];
        // Patterns are numbered from 1 in plan order.
        out += FormatInt(static_cast<long long>(k) + 1) + "," + MillimetreText(p.stockLength) +
               "," + FormatInt(p.count) + "," + PiecesText(p) + "," + MillimetreText(p.remnant) +
               "," + MillimetreText(p.scrap) + "\r\n";
    }
    PlanTotals totals = TotalsOf(plan);
    // The totals line leaves the stock and pieces columns empty and puts the plan's bar count
    // under the count column.
    out += "合计,," + FormatInt(plan.bars) + ",," + MillimetreText(totals.remnants) + "," +
           MillimetreText(totals.scrap) + "\r\n";
    if (!marks.empty()) out += "\r\n下料尺寸,角度及位置\r\n";
    for (const auto& [length, mark] : marks) {
        // A mark holding a comma or double quote is wrapped in double quotes so that it stays one
        // field.
        const bool quote = mark.find_first_of(",\"") != std::string::npos;
        out += MillimetreText(length) + "," + (quote ? "\"" + mark + "\"" : mark) + "\r\n";
    }
    return out;
}

}  // namespace kandrel
