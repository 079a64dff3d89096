/*
 * Builds the wind-load window's input form and result tables, and reruns the unit's check on every
 * input change. Input reads the widgets into a WindInput. Recompute turns that into a pressure,
 * runs CheckUnitWind on the unit and fills the pressure line, the member table and the load table.
 * Report builds the calculation report from the last stored result.
 */
#include "engineering/wind_load_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "commands/workbench.h"
#include "document/number_text.h"

namespace kandrel {

namespace {

// A spin box with its range, decimals, starting value and unit suffix; the suffix is read as UTF-8
// so that units such as kN/m² display.
QDoubleSpinBox* Spin(QWidget* parent, double low, double high, double value, int decimals,
                     const char* suffix) {
    auto* spin = new QDoubleSpinBox(parent);
    spin->setRange(low, high);
    spin->setDecimals(decimals);
    spin->setValue(value);
    spin->setSuffix(QString::fromUtf8(suffix));
    return spin;
}

std::string F(double v, int digits) { return FormatFixed(v, digits); }

}  // namespace

WindLoadWindow::WindLoadWindow(Workbench& bench, ProfileLibrary& library, int unit,
                               QWidget* parent, QSettings* settings)
    : CheckWindow(bench, library, unit, "风压计算", parent) {
    // The starting values come from a default-constructed WindInput, so the form opens at the same
    // values the calculation assumes.
    const WindInput d;
    QFormLayout* form = Inputs();
    w0 = Spin(this, 0.3, 10, d.w0, 2, " kN/m²");
    terrain = new QComboBox(this);
    for (const char* t : {"A", "B", "C", "D"}) terrain->addItem(QString::fromLatin1(t));
    terrain->setCurrentText(QStringLiteral("C"));
    height = Spin(this, 0.1, 1000, d.height, 1, " m");
    muSl = Spin(this, 0.1, 5, d.muSl, 2, "");
    typeWk = new QCheckBox(QStringLiteral("直接输入 wk"), this);
    wk = Spin(this, 0.01, 20, 1.0, 3, " kN/m²");
    gamma = Spin(this, 1, 3, d.gamma, 2, "");
    single = Spin(this, 50, 500, d.spanRatioSingle, 0, "");
    insulating = Spin(this, 50, 500, d.spanRatioInsulating, 0, "");
    absolute = Spin(this, 1, 100, d.absoluteLimit, 1, " mm");
    typeStrength = new QCheckBox(QStringLiteral("直接输入 f"), this);
    strength = Spin(this, 1, 1000, 85.5, 1, " N/mm²");
    form->addRow(QStringLiteral("基本风压 w0"), w0);
    form->addRow(QStringLiteral("地面粗糙度"), terrain);
    form->addRow(QStringLiteral("高度 z"), height);
    form->addRow(QStringLiteral("体型系数 μsl"), muSl);
    form->addRow(typeWk, wk);
    form->addRow(QStringLiteral("荷载分项系数 γ"), gamma);
    form->addRow(QStringLiteral("挠度 单层玻璃 L/"), single);
    form->addRow(QStringLiteral("挠度 中空玻璃 L/"), insulating);
    form->addRow(QStringLiteral("挠度绝对限值"), absolute);
    form->addRow(typeStrength, strength);

    pressure_ = new QLabel(this);
    pressure_->setObjectName(QStringLiteral("风荷载"));
    members_ = new QTableWidget(this);
    members_->setObjectName(QStringLiteral("杆件校核"));
    loads_ = new QTableWidget(this);
    loads_->setObjectName(QStringLiteral("杆件荷载"));
    Results()->addWidget(pressure_);
    Results()->addWidget(members_, 2);
    Results()->addWidget(loads_, 1);

    // Every input widget is connected to Recompute, so each change reruns the whole check.
    for (QDoubleSpinBox* s : {w0, height, muSl, wk, gamma, single, insulating, absolute, strength})
        connect(s, &QDoubleSpinBox::valueChanged, this, &WindLoadWindow::Recompute);
    connect(terrain, &QComboBox::currentIndexChanged, this, &WindLoadWindow::Recompute);
    for (QCheckBox* c : {typeWk, typeStrength})
        connect(c, &QCheckBox::toggled, this, &WindLoadWindow::Recompute);
    // Remembered inputs are restored before the first Recompute, so the first result already uses
    // them.
    RememberInputs(settings);
    Recompute();
}

WindInput WindLoadWindow::Input() const {
    WindInput in;
    in.w0 = w0->value();
    // Only the first Latin-1 character of the chosen text is taken, one of A to D.
    in.terrain = terrain->currentText().toLatin1().at(0);
    in.height = height->value();
    in.muSl = muSl->value();
    // The optional fields are set only while their check box is ticked; otherwise wk is derived
    // and the alloy's strength is used.
    if (typeWk->isChecked()) in.wkTyped = wk->value();
    in.gamma = gamma->value();
    in.spanRatioSingle = single->value();
    in.spanRatioInsulating = insulating->value();
    in.absoluteLimit = absolute->value();
    if (typeStrength->isChecked()) in.strength = strength->value();
    return in;
}

void WindLoadWindow::Recompute() {
    const WindInput in = Input();
    // Typing wk disables the four inputs it replaces, and the wk and f boxes are enabled only
    // while their check box is ticked.
    for (QWidget* w : std::initializer_list<QWidget*>{w0, terrain, height, muSl})
        w->setEnabled(!in.wkTyped);
    wk->setEnabled(in.wkTyped.has_value());
    strength->setEnabled(in.strength.has_value());
    std::string error;
    const std::optional<WindPressure> p = CharacteristicPressure(in, error);
    // When no pressure results, the stored result is cleared so Report adds no sections, and the
    // error text takes the place of the pressure line.
    if (!p) {
        result_.reset();
        pressure_->setText(QString::fromStdString(error));
        ShowVerdict(false, "无法计算", {});
        return;
    }
    result_ = CheckUnitWind(bench_.table, unit_.unit, lookup_, values_, in, *p);
    const WindCheck& c = *result_;
    pressure_->setText(QString::fromStdString(
        p->typed ? "wk = " + F(p->wk, 4) + " kN/m²（直接输入）"
                 : "μz = " + F(p->muZ, 3) + "　βgz = " + F(p->betaGz, 3) + "　wk = βgz·μsl·μz·w0 = " +
                       F(p->wk, 4) + " kN/m²"));
    std::vector<std::vector<std::string>> rows{{"杆件", "型材", "L (mm)", "q (N/mm)", "M (N·mm)",
                                                "δ (mm)", "δ限 (mm)", "σ (N/mm²)", "f (N/mm²)",
                                                "结论", "建议型材"}};
    // Members without a section show blank check columns and 缺少数据 instead of a verdict.
    for (const MemberCheck& m : c.members)
        rows.push_back({m.name, m.profile, F(m.span, 0), F(m.q, 4), F(m.moment, 0),
                        m.hasSection ? F(m.deflection, 3) : "", m.hasSection ? F(m.deflectionLimit, 2) : "",
                        m.hasSection ? F(m.stress, 2) : "", m.hasSection ? F(m.strength, 1) : "",
                        m.hasSection ? (m.Passes() ? "满足" : "不满足") : "缺少数据", m.suggestion});
    Fill(members_, rows);
    std::vector<std::vector<std::string>> loads{{"杆件", "侧", "分格 (mm)", "形状", "a (mm)",
                                                 "q (N/mm)"}};
    for (const MemberCheck& m : c.members) {
        for (const PaneLoad& l : m.loads)
            loads.push_back({m.name, l.side, F(l.paneWidth, 0) + "×" + F(l.paneHeight, 0),
                             l.Triangle() ? "三角形" : "梯形", F(l.ramp, 1), F(l.peak, 4)});
        // Point loads share the load table: the member that rests here goes in the pane column,
        // the force in the shape column and its position in the a column.
        for (const PointLoad& pt : m.points)
            loads.push_back({m.name, "集中力", pt.from, F(pt.force, 1) + " N",
                             F(pt.at, 0), ""});
    }
    Fill(loads_, loads);
    // A unit without mullions or transoms counts as passing, with its own message.
    if (c.members.empty())
        ShowVerdict(true, "门窗没有竖梃或横梃，无需校核杆件。", c.problems);
    else
        ShowVerdict(c.Passes(), c.Passes() ? "全部杆件满足要求" : "有杆件不满足要求", c.problems);
}

// Without a result the report holds only what StartReport gives.
CheckReport WindLoadWindow::Report() const {
    CheckReport r = StartReport("门窗风压计算书");
    if (result_) AddWindSections(r, unit_, *result_);
    return r;
}

}  // namespace kandrel
