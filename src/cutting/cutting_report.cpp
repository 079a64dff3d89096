// The cutting report and the quick calculation.
#include "cutting/cutting_report.h"

#include "cutting/plan_input.h"
#include "document/number_text.h"

namespace kandrel {

namespace {

// Types the quick plan into a ReportDocument: a centred title, the stock fields, the cut list as
// length*quantity pairs, one line per pattern and the bar count. RunQuickCalculation checks the
// input, plans and writes the report, and every failure ends in a critical message box. WriteLine
// closes its paragraph, while a bare TypeText keeps the line open, as it does for the list and the
// closing count.
void WriteLine(ReportDocument& document, const std::string& text) {
    document.TypeText(text);
    document.NewParagraph();
}

}  // namespace

void WriteCuttingReport(ReportDocument& document, const CutList& list, const CuttingFields& fields,
                        const QuickPlan& plan, const std::map<std::string, std::string>& marks) {
    document.SetAlignment(ParagraphAlignment::Centre);
    document.SetFontSize(25);
    WriteLine(document, "型材优化切割下料表");
    document.SetAlignment(ParagraphAlignment::Left);
    document.SetFontSize(14);
    WriteLine(document, "原材料长度：" + fields.stockLength + "  锯口长度：" + fields.kerfWidth +
                            "  最小交库长：" + fields.minReturnLength);
    document.TypeText("下料尺寸：");
    // Row 0 is the header, so the data starts at row 1.
    for (int row = 1; row < list.RowCount(); ++row) {
        // Marks are looked up by the length cell's exact text, so "1500" and "1500.0" are
        // different keys.
        auto mark = marks.find(list.Cell(row, kLengthColumn));
        document.TypeText(list.Cell(row, kLengthColumn) + "*" + list.Cell(row, kQuantityColumn) +
                          (mark == marks.end() ? "" : "（" + mark->second + "）") + "，");
    }
    document.NewParagraph();
    document.SetFontSize(10);
    WriteLine(document, std::string(71, '-'));
    document.SetFontSize(14);
    WriteLine(document, "切割方式如下：");
    for (size_t u = 0; u < plan.patterns.size(); ++u) {
        const CuttingPattern& pattern = plan.patterns[u];
        document.SetFontSize(10);
        WriteLine(document, FormatInt(static_cast<long long>(u) + 1) + "#方式:" +
                                pattern.description + "    余：" + FormatReal(pattern.remainder) +
                                "    需：" + FormatInt(pattern.needCount) + "根");
    }
    document.SetFontSize(11);
    WriteLine(document, std::string(62, '-'));
    document.TypeText("用" + FormatInt(plan.barCount) + "根 ");
}

void RunQuickCalculation(const CutList& list, const CuttingFields& fields, ReportBackend& backend,
                         MessagePort& messages, const std::map<std::string, std::string>& marks) {
    auto refuse = [&](const std::string& text) {
        messages.Show(kErrorTitle, text, MessageButtons::Ok, MessageIcon::Critical);
    };
    // The input is checked, including the quick plan's piece limit, before any planning is tried.
    if (std::string problem = CheckPlanInput(list, fields, kMaxQuickPieces);
        !problem.empty())
        return refuse(problem);
    std::optional<QuickPlan> plan =
        QuickOptimisation(BuildPieceList(list), fields.stockLength, fields.kerfWidth);
    // A plan that cannot be made is reported with the piece-too-long message.
    if (!plan) return refuse(kPieceTooLongMessage);

    std::unique_ptr<ReportDocument> document = backend.NewDocument();
    // With no document from the backend, nothing is written.
    if (!document) return refuse(kNoWordProcessorMessage);
    WriteCuttingReport(*document, list, fields, *plan, marks);
    // Finish returns an empty string on success; any other text is the reason it failed.
    if (std::string failure = document->Finish(); !failure.empty()) refuse(failure);
}

}  // namespace kandrel
