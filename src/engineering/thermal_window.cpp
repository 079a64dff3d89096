/*
 * The 热工计算 window has glass, spacer and optional target inputs, a summary line, and tables of
 * fields and frame parts. Every input change runs Recompute. Recompute refreshes the choice lists,
 * builds a ThermalInput, reruns CheckUnitThermal, and redraws the summary, tables and verdict.
 * Report builds its report from the last stored result. The constructor calls Recompute last so
 * the window opens with a result.
 */
#include "engineering/thermal_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "commands/workbench.h"
#include "document/number_text.h"

namespace kandrel {

namespace {
std::string F(double v, int digits) { return FormatFixed(v, digits); }
// The first entry of each list: take the value from the unit / the glass build-up.
const QString kFromUnit = QStringLiteral("（按门窗特性）");
const QString kFromGlass = QStringLiteral("（按玻璃）");
}  // namespace

ThermalWindow::ThermalWindow(Workbench& bench, ProfileLibrary& library, int unit, QWidget* parent,
                             QSettings* settings)
    : CheckWindow(bench, library, unit, "热工计算", parent) {
    glass = new QComboBox(this);
    spacer = new QComboBox(this);
    useTarget = new QCheckBox(QStringLiteral("目标传热系数"), this);
    target = new QDoubleSpinBox(this);
    target->setRange(0.1, 10);
    target->setDecimals(2);
    target->setValue(2.0);
    target->setSuffix(QStringLiteral(" W/(m²·K)"));
    Inputs()->addRow(QStringLiteral("玻璃"), glass);
    Inputs()->addRow(QStringLiteral("间隔条"), spacer);
    // The check box stands as the row's label. Recompute enables the spin box only while it is
    // checked.
    Inputs()->addRow(useTarget, target);
    FillChoices();
    // Another glass or spacer is a choice for this unit, not a habit to carry to the next one.
    glass->setProperty("remembered", false);
    spacer->setProperty("remembered", false);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("传热系数"));
    fields_ = new QTableWidget(this);
    fields_->setObjectName(QStringLiteral("玻璃分格"));
    parts_ = new QTableWidget(this);
    parts_->setObjectName(QStringLiteral("型材部位"));
    Results()->addWidget(summary_);
    Results()->addWidget(fields_, 1);
    Results()->addWidget(parts_, 1);

    for (QComboBox* c : {glass, spacer})
        connect(c, &QComboBox::currentIndexChanged, this, &ThermalWindow::Recompute);
    connect(useTarget, &QCheckBox::toggled, this, &ThermalWindow::Recompute);
    connect(target, &QDoubleSpinBox::valueChanged, this, &ThermalWindow::Recompute);
    RememberInputs(settings);
    Recompute();
}

void ThermalWindow::FillChoices() {
    // The blockers keep clear and addItem from emitting currentIndexChanged, which would run
    // Recompute and so FillChoices again from inside itself.
    const QSignalBlocker blockGlass(glass), blockSpacer(spacer);
    const QString g = glass->currentText(), s = spacer->currentText();
    glass->clear();
    spacer->clear();
    glass->addItem(kFromUnit);
    for (const GlassBuildUp& b : values_.glass) glass->addItem(QString::fromStdString(b.name));
    spacer->addItem(kFromGlass);
    for (const Spacer& b : values_.spacers) spacer->addItem(QString::fromStdString(b.name));
    // A name no longer in the library gives findText −1, which falls back to the first entry.
    glass->setCurrentIndex(std::max(0, glass->findText(g)));
    spacer->setCurrentIndex(std::max(0, spacer->findText(s)));
}

ThermalInput ThermalWindow::Input() const {
    ThermalInput in;
    // Index 0 is the first entry and leaves the field empty, which CheckThermal reads as the
    // unit's glass or the build-up's spacer.
    if (glass->currentIndex() > 0) in.glass = glass->currentText().toStdString();
    if (spacer->currentIndex() > 0) in.spacer = spacer->currentText().toStdString();
    if (useTarget->isChecked()) in.targetU = target->value();
    return in;
}

void ThermalWindow::Recompute() {
    // Refilling on every run picks up changed library values while keeping the choice by its text.
    FillChoices();
    target->setEnabled(useTarget->isChecked());
    // result_ is kept for Report.
    result_ = CheckUnitThermal(bench_.table, unit_.unit, lookup_, values_, Input());
    const ThermalCheck& c = result_;
    const UValueTerms& t = c.terms;
    // Ap and Up appear only when the unit has panels.
    const bool panels = !c.input.panels.empty();
    summary_->setText(QString::fromStdString(
        "A = " + F(c.unitArea, 4) + " m²　Σ Ag = " + F(t.glassArea, 4) + " m²" +
        (panels ? "　Σ Ap = " + F(t.panelArea, 4) + " m²" : "") + "　Σ Af = " +
        F(t.frameArea, 4) + " m²　Σ lg = " + F(t.edgeLength, 3) + " m　Ug = " + F(c.ug, 2) +
        (panels ? "　Up = " + F(c.up, 2) : "") + "　Ψg = " + F(c.psi, 3) + "\n" +
        ThermalFormula(panels) + " = " + F(c.uw, 3) + " W/(m²·K)"));
    Fill(fields_, FieldRows(c));
    std::vector<std::vector<std::string>> parts{
        {"部位", "型材", "可视面宽 (mm)", "Af (m²)", "Uf (W/(m²·K))"}};
    for (const FramePart& f : c.frameParts)
        parts.push_back({f.name, f.profile, F(f.sight, 1), F(f.area, 4), F(f.uf, 2)});
    Fill(parts_, parts);
    // Incomplete data always fails. Without a target, a complete result passes and states Uw. With
    // a target, Passes requires uw ≤ target: 1.43 against 1.50 reads 满足.
    if (!c.Complete())
        ShowVerdict(false, "数据不全，传热系数无法确定", c.problems);
    else if (!c.input.targetU)
        ShowVerdict(true, "Uw = " + F(c.uw, 2) + " W/(m²·K)", c.problems);
    else
        ShowVerdict(c.Passes(),
                    "Uw = " + F(c.uw, 2) + " W/(m²·K)，目标 " + F(*c.input.targetU, 2) + "：" +
                        (c.Passes() ? "满足" : "不满足"),
                    c.problems);
}

CheckReport ThermalWindow::Report() const {
    CheckReport r = StartReport("门窗热工计算书");
    AddThermalSections(r, unit_, result_);
    return r;
}

}  // namespace kandrel
