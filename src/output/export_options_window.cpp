/*
 * Builds the export options dialog as a form and reads its widgets back into an ExportOptions. The
 * constructor keeps pointers to the paper box, the landscape button and the scale box, and for PNG
 * only a resolution spin box. Options reads those widgets as they stand, leaving dpi at its
 * default when there is no spin box.
 */
#include "output/export_options_window.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace kandrel {

ExportOptionsWindow::ExportOptionsWindow(Target target, QWidget* parent) : QDialog(parent) {
    setWindowTitle(target == Target::Pdf ? QStringLiteral("导出PDF") : QStringLiteral("导出PNG"));
    // Passing this makes the layout belong to the dialog; every widget below has a Qt parent and
    // is deleted with the dialog.
    auto* form = new QFormLayout(this);

    paper_ = new QComboBox(this);
    paper_->addItems({QStringLiteral("A4纸"), QStringLiteral("A3纸")});
    form->addRow(QStringLiteral("纸张(&Z)"), paper_);

    auto* turn = new QWidget(this);
    auto* turnRow = new QHBoxLayout(turn);
    turnRow->setContentsMargins(0, 0, 0, 0);
    // Only landscape_ is kept. Both buttons share one parent, so Qt makes them exclusive, and
    // landscape unchecked means portrait.
    auto* portrait = new QRadioButton(QStringLiteral("纵向(&O)"), turn);
    landscape_ = new QRadioButton(QStringLiteral("横向(&A)"), turn);
    portrait->setChecked(true);
    turnRow->addWidget(portrait);
    turnRow->addWidget(landscape_);
    form->addRow(QStringLiteral("方向"), turn);

    scale_ = new QComboBox(this);
    for (int n : kExportScales)
        scale_->addItem(n ? QStringLiteral("1:%1").arg(n) : QStringLiteral("适合纸张"), n);
    form->addRow(QStringLiteral("比例(&S)"), scale_);

    // Only PNG gets a resolution, from 50 to 1200 dpi, starting at 200; for PDF dpi_ stays null.
    if (target == Target::Png) {
        dpi_ = new QSpinBox(this);
        dpi_->setRange(50, 1200);
        dpi_->setValue(200);
        dpi_->setSuffix(QStringLiteral(" dpi"));
        form->addRow(QStringLiteral("分辨率(&R)"), dpi_);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("导出"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

ExportOptions ExportOptionsWindow::Options() const {
    ExportOptions o;
    // Index 1 is A3 and any other index is A4, following the order the items were added.
    o.paper = paper_->currentIndex() == 1 ? PaperSize::A3 : PaperSize::A4;
    o.landscape = landscape_->isChecked();
    o.scale = scale_->currentData().toInt();
    // For PDF dpi_ is null, and o.dpi keeps the ExportOptions default.
    if (dpi_) o.dpi = dpi_->value();
    return o;
}

}  // namespace kandrel
