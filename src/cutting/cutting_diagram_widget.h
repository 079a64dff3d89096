// The cutting diagram of the deep plan shown in the cutting window; grows as tall as the plan
// needs inside a scroll area.
#pragma once

#include <QWidget>

#include "cutting/bar_optimiser.h"

namespace kandrel {

class CuttingDiagramWidget : public QWidget {
    Q_OBJECT
  public:
    explicit CuttingDiagramWidget(QWidget* parent = nullptr);
    void SetPlan(const CuttingRequest& request, const CuttingPlan& plan);
    const CuttingPlan& Plan() const { return plan_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    CuttingRequest request_;
    CuttingPlan plan_;
};

}  // namespace kandrel
