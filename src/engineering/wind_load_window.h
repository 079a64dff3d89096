// "风压计算": the wind inputs of one unit beside its members' loads and checks, recomputed on
// every change, with the report.
#pragma once

#include "engineering/check_window.h"
#include "engineering/wind_load.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QTableWidget;

namespace kandrel {

class WindLoadWindow : public CheckWindow {
    Q_OBJECT
  public:
    // With settings the inputs are remembered between uses (CheckWindow::RememberInputs).
    WindLoadWindow(Workbench& bench, ProfileLibrary& library, int unit, QWidget* parent = nullptr,
          QSettings* settings = nullptr);

    WindInput Input() const;
    // The last result; nullopt when the inputs give no pressure.
    const std::optional<WindCheck>& Result() const { return result_; }
    CheckReport Report() const override;
    QTableWidget* Members() const { return members_; }

    QDoubleSpinBox *w0 = nullptr, *height = nullptr, *muSl = nullptr, *wk = nullptr,
                   *gamma = nullptr, *single = nullptr, *insulating = nullptr,
                   *absolute = nullptr, *strength = nullptr;
    QComboBox* terrain = nullptr;
    QCheckBox *typeWk = nullptr, *typeStrength = nullptr;

  public slots:
    void Recompute() override;

  private:
    std::optional<WindCheck> result_;
    QLabel* pressure_ = nullptr;
    QTableWidget* members_ = nullptr;
    QTableWidget* loads_ = nullptr;
};

}  // namespace kandrel
