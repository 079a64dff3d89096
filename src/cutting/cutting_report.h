// The cutting report: the plan of the quick optimisation typed into a new document, and the
// click on "快速计算[1]" that checks the input, plans and writes the report.
#pragma once

#include <map>
#include <string>

#include "cutting/cut_list.h"
#include "cutting/plan_input.h"
#include "cutting/quick_optimisation.h"
#include "cutting/report_document.h"
#include "ui/ports.h"

namespace kandrel {

// With marks (by length text) a marked length is followed by its angles and places, as in the
// deep plan's report; without, the report is as it always was.
void WriteCuttingReport(ReportDocument& document, const CutList& list, const CuttingFields& fields,
                        const QuickPlan& plan,
                        const std::map<std::string, std::string>& marks = {});

// "快速计算[1]": refuses input a plan cannot work through, otherwise plans and writes the
// report through the backend. Every failure ends in a message box.
void RunQuickCalculation(const CutList& list, const CuttingFields& fields, ReportBackend& backend,
                         MessagePort& messages,
                         const std::map<std::string, std::string>& marks = {});

}  // namespace kandrel
