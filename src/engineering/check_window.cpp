/*
 * Provides the dialog shared by the engineering checks, plus the prompt that picks which unit to
 * check. ChooseUnitToCheck prefers the selected unit, then the only unit, and otherwise asks the
 * user. CheckWindow builds a frame with an empty input form, a results area, a coloured verdict
 * and export buttons. Fill, ShowVerdict and Report() are called on it to show and export results.
 * RememberInputs restores the form's values from settings and stores the settings object, and
 * done() writes the values back when the dialog closes in any way.
 */
#include "engineering/check_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QVBoxLayout>

#include "commands/workbench.h"
#include "document/unit_properties.h"
#include "engineering/library_values_window.h"

namespace kandrel {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

std::optional<int> ChooseUnitToCheck(QWidget* parent, const Workbench& b, const std::string& title) {
    // A selected unit wins over everything else. SelectedUnit returns 0 when no selected row
    // belongs to a unit, and the code then falls through.
    if (const int selected = SelectedUnit(b.table, b.state.selectionMarks)) return selected;
    const std::vector<int> units = UnitNumbers(b.table);
    if (units.empty()) {
        b.ports.messages.Show(title, "图中没有门窗：请先画一樘门窗。", MessageButtons::Ok,
                              MessageIcon::Information);
        return std::nullopt;
    }
    // With a single unit there is nothing to choose, so no dialog is shown.
    if (units.size() == 1) return units[0];
    QStringList names;
    for (int unit : units) names << Q(DescribeUnit(b.table, unit).label);
    bool ok = false;
    // The list is not editable, so the chosen text is one of the labels and indexOf finds its
    // position in units.
    const QString chosen = QInputDialog::getItem(parent, Q(title), QStringLiteral("门窗："), names,
                                                 0, false, &ok);
    if (!ok) return std::nullopt;
    return units[static_cast<std::size_t>(names.indexOf(chosen))];
}

CheckWindow::CheckWindow(Workbench& bench, ProfileLibrary& library, int unit,
                         const std::string& title, QWidget* parent)
    : QDialog(parent),
      bench_(bench),
      library_(library),
      values_(LoadEngineeringValues(library)),
      lookup_([&library](const std::string& name) { return library.Load(name); }),
      unit_(DescribeUnit(bench.table, unit)),
      title_(title) {
    setObjectName(Q(title));
    setWindowTitle(Q(title + " - " + unit_.label));
    resize(900, 620);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        Q("门窗：" + unit_.label + "　　系列：" +
          (unit_.series.empty() ? std::string("（未指定，请在“门窗特性”中指定）") : unit_.series) +
          "　　玻璃：" + (unit_.glass.empty() ? std::string("（未指定）") : unit_.glass)),
        this));
    auto* body = new QHBoxLayout;
    auto* inputBox = new QGroupBox(QStringLiteral("输入"), this);
    // The form and the results area start empty here. Rows added to inputs_ are what InputRows
    // later reads for remembering.
    inputs_ = new QFormLayout(inputBox);
    body->addWidget(inputBox);
    auto* resultBox = new QGroupBox(QStringLiteral("结果"), this);
    results_ = new QVBoxLayout(resultBox);
    body->addWidget(resultBox, 1);
    layout->addLayout(body, 1);
    verdict_ = new QLabel(this);
    verdict_->setObjectName(QStringLiteral("结论"));
    problems_ = new QLabel(this);
    problems_->setWordWrap(true);
    layout->addWidget(verdict_);
    layout->addWidget(problems_);

    auto* buttons = new QHBoxLayout;
    auto* values = new QPushButton(QStringLiteral("型材库数值…"), this);
    auto* docx = new QPushButton(QStringLiteral("导出Word…"), this);
    auto* pdf = new QPushButton(QStringLiteral("导出PDF…"), this);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    buttons->addWidget(values);
    buttons->addStretch(1);
    buttons->addWidget(docx);
    buttons->addWidget(pdf);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(values, &QPushButton::clicked, this, &CheckWindow::EditLibraryValues);
    connect(docx, &QPushButton::clicked, this, [this] { AskAndExport(false); });
    connect(pdf, &QPushButton::clicked, this, [this] { AskAndExport(true); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}


std::string CheckWindow::DrawingName() const {
    // An unsaved drawing has an empty path, which gives an empty name, and AskAndExport then drops
    // the name prefix.
    return QFileInfo(Q(bench_.state.drawingPath)).completeBaseName().toStdString();
}

CheckReport CheckWindow::StartReport(const std::string& title) const {
    // The elevation and order are read from the current table each time a report is started.
    return StartCheckReport(title, DrawingName(), unit_,
                            UnitElevationPng(bench_.table, unit_.unit), ReadOrderData(bench_.table));
}

// rows[0] becomes the column headers, so the grid gets one row fewer than the list. An empty list
// leaves a cleared 0×0 grid. Cells are read-only.
void CheckWindow::Fill(QTableWidget* grid, const std::vector<std::vector<std::string>>& rows) {
    grid->clear();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setRowCount(rows.empty() ? 0 : static_cast<int>(rows.size()) - 1);
    grid->setColumnCount(rows.empty() ? 0 : static_cast<int>(rows[0].size()));
    if (rows.empty()) return;
    QStringList header;
    for (const std::string& h : rows[0]) header << Q(h);
    grid->setHorizontalHeaderLabels(header);
    for (std::size_t r = 1; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            grid->setItem(static_cast<int>(r - 1), static_cast<int>(c),
                          new QTableWidgetItem(Q(rows[r][c])));
    grid->resizeColumnsToContents();
}

void CheckWindow::ShowVerdict(bool passed, const std::string& text,
                              const std::vector<std::string>& problems) {
    verdict_->setText(Q(text));
    verdict_->setStyleSheet(passed ? QStringLiteral("color: #006400; font-weight: bold")
                                   : QStringLiteral("color: #b00000; font-weight: bold"));
    std::string lines;
    // Problems are joined one per line. An empty list clears the label.
    for (const std::string& p : problems) lines += (lines.empty() ? "" : "\n") + p;
    problems_->setText(Q(lines));
}

// The report is rebuilt from the current inputs at export time. A failure shows a warning, while
// success is only logged.
bool CheckWindow::ExportTo(const std::string& path) {
    const std::string error = SaveCheckReport(Report(), path);
    if (!error.empty()) {
        bench_.ports.messages.Show(title_, error, MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    bench_.ports.commandLog.Append(title_ + "书已保存为：" + path + "\r\n");
    return true;
}

void CheckWindow::AskAndExport(bool pdf) {
    const std::string base = DrawingName();
    // The suggested file name is drawing-unit-check title plus "书"; for example, a drawing "A",
    // unit "C1" and title "风压计算" give "A-C1-风压计算书".
    FileDialogRequest request{FileDialogRequest::Save,
                              pdf ? "PDF 文件（*.pdf）|*.pdf" : "Word 文档（*.docx）|*.docx",
                              pdf ? "pdf" : "docx",
                              (base.empty() ? "" : base + "-") + unit_.label + "-" + title_ + "书",
                              "导出" + title_ + "书", {}};
    // A cancelled dialog returns nothing, and no export happens.
    if (const std::optional<std::string> path = bench_.ports.fileDialog.Show(request))
        ExportTo(*path);
}

void CheckWindow::EditLibraryValues() {
    LibraryValuesWindow window(library_, bench_.ports.messages, this);
    window.exec();
    // The values are reloaded after the modal window closes, however it closed, so the results
    // reflect any edits made in the library.
    values_ = LoadEngineeringValues(library_);
    Recompute();
}

std::vector<CheckWindow::InputRow> CheckWindow::InputRows() const {
    std::vector<InputRow> rows;
    for (int r = 0; r < inputs_->rowCount(); ++r) {
        QLayoutItem* label = inputs_->itemAt(r, QFormLayout::LabelRole);
        QLayoutItem* field = inputs_->itemAt(r, QFormLayout::FieldRole);
        if (!label || !field || !field->widget()) continue;
        // Only a field whose "remembered" property is set to false is skipped. An unset property
        // is not equal to false, so such fields are remembered.
        if (field->widget()->property("remembered") == QVariant(false)) continue;
        InputRow row{{}, field->widget(), qobject_cast<QCheckBox*>(label->widget())};
        // When the label is a checkbox, its text is the key, and its checked state is stored
        // separately under key + "_on".
        if (row.toggle)
            row.key = row.toggle->text();
        else if (auto* text = qobject_cast<QLabel*>(label->widget()))
            row.key = text->text();
        // A slash would open a settings group.
        row.key.replace(QLatin1Char('/'), QLatin1Char('_'));
        // Rows whose label gives no text are dropped, since they would have no settings key.
        if (!row.key.isEmpty()) rows.push_back(row);
    }
    return rows;
}

// Must be called after the form's rows exist, because only rows present now are restored. The
// pointer is also kept for done(), and a null pointer turns remembering off.
void CheckWindow::RememberInputs(QSettings* settings) {
    settings_ = settings;
    if (!settings_) return;
    // Each check title has its own group, so checks with the same field labels do not share
    // values.
    settings_->beginGroup(Q("check/" + title_));
    for (const InputRow& row : InputRows()) {
        const QVariant value = settings_->value(row.key);
        if (value.isValid()) {
            if (auto* spin = qobject_cast<QDoubleSpinBox*>(row.field)) {
                bool number = false;
                const double v = value.toDouble(&number);
                if (number) spin->setValue(v);  // the box keeps it within its range
            } else if (auto* combo = qobject_cast<QComboBox*>(row.field)) {
                // A stored text no longer in the list is ignored, and the combo keeps its current
                // item.
                if (const int i = combo->findText(value.toString()); i >= 0)
                    combo->setCurrentIndex(i);
            }
        }
        if (row.toggle && settings_->contains(row.key + "_on"))
            row.toggle->setChecked(settings_->value(row.key + "_on").toBool());
    }
    settings_->endGroup();
}

// Overriding done() saves the inputs on accept and reject alike, including closing the window. The
// values are saved before the dialog finishes.
void CheckWindow::done(int result) {
    if (settings_) {
        settings_->beginGroup(Q("check/" + title_));
        for (const InputRow& row : InputRows()) {
            if (auto* spin = qobject_cast<QDoubleSpinBox*>(row.field))
                settings_->setValue(row.key, spin->value());
            else if (auto* combo = qobject_cast<QComboBox*>(row.field))
                settings_->setValue(row.key, combo->currentText());
            if (row.toggle) settings_->setValue(row.key + "_on", row.toggle->isChecked());
        }
        settings_->endGroup();
        settings_->sync();
    }
    QDialog::done(result);
}

}  // namespace kandrel
