// The cutting diagram of the deep plan shown in the cutting window; grows as tall as the plan
// needs inside a scroll area.
#pragma once

#include <QWidget>

#include "cutting/bar_optimiser.h"
#include "cutting/plan_output.h"

namespace kandrel {

class CuttingDiagramWidget : public QWidget {
    Q_OBJECT
  public:
    explicit CuttingDiagramWidget(QWidget* parent = nullptr);
    // With marks (by length) each pattern also lists the angles and places of its lengths.
    void SetPlan(const CuttingRequest& request, const CuttingPlan& plan,
                 const PieceMarks& marks = {});
    const CuttingPlan& Plan() const { return plan_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    CuttingRequest request_;
    CuttingPlan plan_;
    PieceMarks marks_;
};

}  // namespace kandrel
