// 打印标签 and 锯切单 in the program: the drawing's pieces planned (with a progress window while
// the optimiser works), the label stock chosen in a small dialog and remembered, the file
// asked through the file dialog port, and written by the code kandrel-shop uses.
#pragma once

#include <QDialog>
#include <atomic>
#include <functional>

#include "shop/piece_labels.h"

class QComboBox;
class QSettings;

namespace kandrel {

class ProfileLibrary;
class Workbench;

// Runs `plan` off the window's thread behind a progress window whose 停止 takes the best plans
// found so far; without a parent (window-less callers, tests) it runs at once.
ShopPlan PlanWithProgress(QWidget* parent, const std::function<ShopPlan(const std::atomic<bool>*)>& plan);
// The take-off's pieces planned off the window's thread; `lookup` is asked here, before.
ShopPlan PlanTakeoff(const EntityTable& table, const Takeoff& takeoff, const SeriesLookup& lookup,
                     BarSettings bars, QWidget* parent);
// The selected units' pieces (all units when none is selected) with the cutting window's kerf
// and trim.
ShopPlan PlanDrawingPieces(const Workbench& bench, ProfileLibrary& library, QWidget* parent);

// The stock last chosen, the first of LabelStocks() when none or an unknown one is kept.
const LabelStock& RememberedLabelStock(QSettings& settings);
void RememberLabelStock(QSettings& settings, const LabelStock& stock);

// Asks for the PDF and writes the labels; says why nothing was written when the plan is empty
// or the file cannot be written, and names what was in the command log. False when nothing
// was written.
bool SavePieceLabels(Workbench& bench, const ShopPlan& plan, const LabelStock& stock);
// Asks for the CSV or PDF (by the name's extension) and writes the saw list, likewise.
bool SaveSawList(Workbench& bench, const ShopPlan& plan);

// The label stock with how many labels and pages it takes.
class LabelStockDialog : public QDialog {
    Q_OBJECT
  public:
    LabelStockDialog(int labels, const LabelStock& chosen, QWidget* parent = nullptr);
    const LabelStock& Chosen() const;

  private:
    QComboBox* stocks_;
};

// The main menu's and the 下料单 window's entries: plan (unless a plan is given), choose, save.
void RunPrintLabels(Workbench& bench, QWidget* parent, const ShopPlan* plan = nullptr);
void RunSawList(Workbench& bench, QWidget* parent, const ShopPlan* plan = nullptr);

}  // namespace kandrel
