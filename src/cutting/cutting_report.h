// The cutting report: the plan of the quick optimisation typed into a new document, and the
// click on "快速计算[1]" that checks the input, plans and writes the report.
#pragma once

#include <string>

#include "cutting/cut_list.h"
#include "cutting/plan_input.h"
#include "cutting/quick_optimisation.h"
#include "cutting/report_document.h"
#include "ui/ports.h"

namespace kandrel {

void WriteCuttingReport(ReportDocument& document, const CutList& list, const CuttingFields& fields,
                        const QuickPlan& plan);

// "快速计算[1]": refuses input a plan cannot work through, otherwise plans and writes the
// report through the backend. Every failure ends in a message box.
void RunQuickCalculation(const CutList& list, const CuttingFields& fields, ReportBackend& backend,
                         MessagePort& messages);

}  // namespace kandrel
