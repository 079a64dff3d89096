// "门窗特性": the shop properties of one unit. 确定 checks them (a unique 编号, an Up for
// panels) and stores them on the drawing; a refused value keeps the window open with a message.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "document/unit_properties.h"
#include "shop/takeoff.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace kandrel {

class Workbench;

class UnitPropertiesWindow : public QDialog {
    Q_OBJECT
  public:
    // `series` fills the 系列 list (the library's series names); any other text may be typed.
    // With a lookup, 确定 keeps a copy of the chosen series with the drawing, so the order's
    // lists stay as they were when the library changes later.
    UnitPropertiesWindow(Workbench& bench, int unitNo, const std::vector<std::string>& series,
                         QWidget* parent = nullptr, SeriesLookup library = {});

    UnitProperties Entered() const;
    void SetEntered(const UnitProperties& props);
    // What 确定 does; false (and a message) when the values were refused.
    bool Apply();
    // "从型材库更新": lists how the library's series differs from the kept copy and, when the
    // user agrees, takes the library's.
    void UpdateFromLibrary();

  private:
    Workbench& bench_;
    SeriesLookup library_;
    int unitNo_;
    QLineEdit* code_;
    QLineEdit* name_;
    QComboBox* series_;
    QSpinBox* count_;
    QLineEdit* glass_;
    QLineEdit* color_;
    QLineEdit* note_;
    // One box per pane (格1, 格2 … in reading order): checked when it is an opaque panel.
    std::vector<QCheckBox*> panels_;
    QLineEdit* panelU_;
};

}  // namespace kandrel
