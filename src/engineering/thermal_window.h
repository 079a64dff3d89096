// "热工计算": the unit's glazed fields and frame parts with the window's U-value against a
// target, glass and spacer taken from the unit and the library (changeable here), with the report.
#pragma once

#include "engineering/check_window.h"
#include "engineering/thermal.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QTableWidget;

namespace kandrel {

class ThermalWindow : public CheckWindow {
    Q_OBJECT
  public:
    // With settings the inputs are remembered between uses (CheckWindow::RememberInputs).
    ThermalWindow(Workbench& bench, ProfileLibrary& library, int unit, QWidget* parent = nullptr,
          QSettings* settings = nullptr);

    ThermalInput Input() const;
    const ThermalCheck& Result() const { return result_; }
    CheckReport Report() const override;

    QComboBox *glass = nullptr, *spacer = nullptr;
    QCheckBox* useTarget = nullptr;
    QDoubleSpinBox* target = nullptr;

  public slots:
    void Recompute() override;

  private:
    void FillChoices();

    ThermalCheck result_;
    QLabel* summary_ = nullptr;
    QTableWidget* fields_ = nullptr;
    QTableWidget* parts_ = nullptr;
};

}  // namespace kandrel
