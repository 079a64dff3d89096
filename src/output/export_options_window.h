// The small window before 导出PDF… and 导出PNG…: paper, orientation, scale and, for pictures,
// the resolution.
#pragma once

#include <QDialog>

#include "output/drawing_export.h"

class QComboBox;
class QRadioButton;
class QSpinBox;

namespace kandrel {

class ExportOptionsWindow : public QDialog {
    Q_OBJECT
public:
    enum class Target { Pdf, Png };
    explicit ExportOptionsWindow(Target target, QWidget* parent = nullptr);

    ExportOptions Options() const;

    QComboBox* PaperBox() const { return paper_; }
    QComboBox* ScaleBox() const { return scale_; }
    QRadioButton* LandscapeButton() const { return landscape_; }
    QSpinBox* DpiBox() const { return dpi_; }

private:
    QComboBox* paper_ = nullptr;
    QComboBox* scale_ = nullptr;
    QRadioButton* landscape_ = nullptr;
    QSpinBox* dpi_ = nullptr;
};

// The scale choices: 0 is "适合纸张".
inline constexpr int kExportScales[] = {0, 5, 10, 15, 20, 25, 30, 40, 50, 75, 100};

}  // namespace kandrel
