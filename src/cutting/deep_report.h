// The report of a deep plan: the quick report's header lines with the job name and date, a
// table of the patterns, the cutting diagram as pictures, and the totals. As a .docx, and as a
// PDF with the diagram drawn in vectors.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cutting/bar_optimiser.h"
#include "cutting/docx_report.h"

namespace kandrel {

struct DeepReportHeader {
    std::string jobName, date;                 // 工程名称, yyyy-MM-dd
    std::string stock, kerf, minReturn, trim;  // the settings as entered
    std::vector<std::pair<std::string, std::string>> rows;  // length and quantity texts
    std::map<std::string, std::string> marks;  // a length text's angles and places
};

// Patterns per picture, so that each picture fits on a page at a readable size.
constexpr size_t kPatternsPerPicture = 12;

// "方式", "原材料", "下料尺寸", "根数", "余料", "废料" and one row per pattern.
std::vector<std::vector<std::string>> PatternTable(const CuttingPlan& plan);

void WriteDeepReport(DocxReport& document, const DeepReportHeader& header,
                     const CuttingRequest& request, const CuttingPlan& plan);

// Empty when written; otherwise the message for the user.
std::string SaveDeepReportPdf(const std::string& path, const DeepReportHeader& header,
                              const CuttingRequest& request, const CuttingPlan& plan);

}  // namespace kandrel
