// The cutting diagram widget.
#include "cutting/cutting_diagram_widget.h"

#include <QPainter>

#include "cutting/cutting_diagram.h"

namespace kandrel {

// Holds its own copies of the request, plan and marks and repaints from them. SetPlan sets the
// minimum height to the full plan with totals so a scroll area can show all of it. paintEvent
// paints every pattern at the widget's current width, and draws nothing for an empty plan.
CuttingDiagramWidget::CuttingDiagramWidget(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

void CuttingDiagramWidget::SetPlan(const CuttingRequest& request, const CuttingPlan& plan,
                                   const PieceMarks& marks) {
    request_ = request;
    plan_ = plan;
    marks_ = marks;
    setMinimumHeight(plan_.patterns.empty()
                         ? 0
                         : CuttingDiagramHeight(plan_, marks_, 0, plan_.patterns.size(), true));
    update();
}

void CuttingDiagramWidget::paintEvent(QPaintEvent*) {
    if (plan_.patterns.empty()) return;
    QPainter painter(this);
    PaintCuttingDiagram(painter, width(), request_, plan_, marks_, 0, plan_.patterns.size(),
                        true);
}

}  // namespace kandrel
