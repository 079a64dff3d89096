// The cutting diagram of a deep plan: each pattern a bar drawn to scale with its pieces as
// labelled segments, the kerfs, the end trim, the remnant (reusable, green) and the scrap
// (hatched), the number of bars cut that way, under the bar the angles and places of its
// lengths when the list has them, and the plan's totals. One painter for the window, the
// report picture and the PDF.
#pragma once

#include <QImage>
#include <string>
#include <vector>

#include "cutting/bar_optimiser.h"
#include "cutting/plan_output.h"

class QPainter;

namespace kandrel {

// Pixel height of the patterns [first, last) plus, when withTotals, the totals line.
int CuttingDiagramHeight(const CuttingPlan& plan, const PieceMarks& marks, size_t first,
                         size_t last, bool withTotals);

// "1500：45°/45° C1 左右框" for each marked length of the pattern, in cutting order.
std::vector<std::string> PatternMarkLines(const BarPattern& pattern, const PieceMarks& marks);

// Paints the patterns [first, last) from the top left of the painter's area, width wide.
void PaintCuttingDiagram(QPainter& painter, int width, const CuttingRequest& request,
                         const CuttingPlan& plan, const PieceMarks& marks, size_t first,
                         size_t last, bool withTotals);

// "共用N根原材料，利用率97.5%，废料120mm，余料2300mm（2根）"
std::string PlanTotalsText(const CuttingPlan& plan);

// The patterns [first, last) on a white image, width pixels wide.
QImage CuttingDiagramImage(const CuttingRequest& request, const CuttingPlan& plan,
                           const PieceMarks& marks, int width, size_t first, size_t last,
                           bool withTotals);

}  // namespace kandrel
