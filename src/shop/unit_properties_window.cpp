/*
 * Edits one unit's properties in a modal form and writes them back as one undoable edit of the
 * drawing. The form shows the unit's code, name, series, count, glass, colour and note, plus one
 * opaque-panel checkbox for each pane ReadUnitShape finds, numbered in that reading order.
 * Confirming validates the input, decides whether the copy of the series kept in the drawing must
 * be taken from the library, added or removed, and writes both in one Edit. When a library lookup
 * is given, a further button compares the kept series with the library's and replaces it after the
 * user agrees.
 */
#include "shop/unit_properties_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

#include "commands/workbench.h"
#include "document/number_text.h"
#include "shop/kept_series.h"
#include "shop/unit_geometry.h"

namespace kandrel {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
// Every text field is trimmed before it is stored.
std::string S(const QString& s) { return s.trimmed().toStdString(); }
}  // namespace

UnitPropertiesWindow::UnitPropertiesWindow(Workbench& bench, int unitNo,
                                           const std::vector<std::string>& series,
                                           QWidget* parent, SeriesLookup library)
    : QDialog(parent), bench_(bench), library_(std::move(library)), unitNo_(unitNo) {
    setObjectName(QStringLiteral("门窗特性"));
    setWindowTitle(QStringLiteral("门窗特性 - 第 %1 樘").arg(unitNo));
    auto* form = new QFormLayout(this);
    code_ = new QLineEdit(this);
    code_->setPlaceholderText(QStringLiteral("C1、M1 …"));
    name_ = new QLineEdit(this);
    series_ = new QComboBox(this);
    series_->setEditable(true);
    // The empty first item allows a unit with no series; the combo is also editable for names not
    // in the list.
    series_->addItem(QString());
    for (const std::string& s : series) series_->addItem(Q(s));
    count_ = new QSpinBox(this);
    // A unit count below 1 cannot be entered.
    count_->setRange(1, 9999);
    glass_ = new QLineEdit(this);
    glass_->setPlaceholderText(QStringLiteral("5+12A+5"));
    color_ = new QLineEdit(this);
    note_ = new QLineEdit(this);
    const std::pair<const char*, QWidget*> rows[] = {
        {"编号", code_},  {"名称", name_},  {"系列", series_}, {"樘数", count_},
        {"玻璃", glass_}, {"颜色", color_}, {"备注", note_},
    };
    for (const auto& [label, field] : rows) {
        field->setObjectName(QString::fromUtf8(label));
        form->addRow(QString::fromUtf8(label), field);
    }
    // Panes as the take-off and the thermal check number them.
    const std::size_t panes = ReadUnitShape(bench.table, UnitRows(bench.table, unitNo)).panes.size();
    auto* panelRow = new QHBoxLayout;
    for (std::size_t i = 1; i <= panes; ++i) {
        auto* box = new QCheckBox(QStringLiteral("格%1").arg(i), this);
        box->setObjectName(QStringLiteral("不透明板-格%1").arg(i));
        panels_.push_back(box);
        panelRow->addWidget(box);
    }
    panelRow->addStretch();
    form->addRow(QStringLiteral("不透明板"), panelRow);
    panelU_ = new QLineEdit(this);
    panelU_->setObjectName(QStringLiteral("板Up"));
    panelU_->setPlaceholderText(QStringLiteral("W/(m²·K)，如 0.8"));
    form->addRow(QStringLiteral("板 Up"), panelU_);
    auto* buttons = new QDialogButtonBox(this);
    // The library button appears only when a lookup was given.
    if (library_) {
        QPushButton* update =
            buttons->addButton(QStringLiteral("从型材库更新"), QDialogButtonBox::ActionRole);
        update->setObjectName(QStringLiteral("从型材库更新"));
        connect(update, &QPushButton::clicked, this, &UnitPropertiesWindow::UpdateFromLibrary);
    }
    // Enter confirms, whatever other buttons the box holds.
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    form->addRow(buttons);
    // The dialog closes only when Apply succeeds; on a validation problem it stays open with the
    // input kept.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Apply()) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    SetEntered(ReadUnitProperties(bench.table, unitNo));
}

UnitProperties UnitPropertiesWindow::Entered() const {
    std::vector<int> panes;
    for (std::size_t i = 0; i < panels_.size(); ++i)
        if (panels_[i]->isChecked()) panes.push_back(static_cast<int>(i) + 1);
    // Panel U is dropped when no pane is checked, so it cannot outlive the panels.
    return {S(code_->text()),  S(name_->text()),  S(series_->currentText()), count_->value(),
            S(glass_->text()), S(color_->text()), S(note_->text()), PanelText(panes),
            panes.empty() ? std::string() : S(panelU_->text())};
}

void UnitPropertiesWindow::SetEntered(const UnitProperties& p) {
    code_->setText(Q(p.code));
    name_->setText(Q(p.name));
    series_->setCurrentText(Q(p.series));
    count_->setValue(p.count);
    glass_->setText(Q(p.glass));
    color_->setText(Q(p.color));
    note_->setText(Q(p.note));
    // Panel text that PanelPanes cannot read leaves every box unchecked; numbers beyond the
    // checkbox count are ignored.
    const std::vector<int> panes = PanelPanes(p.panels).value_or(std::vector<int>{});
    for (std::size_t i = 0; i < panels_.size(); ++i)
        panels_[i]->setChecked(std::find(panes.begin(), panes.end(), static_cast<int>(i) + 1) !=
                               panes.end());
    panelU_->setText(Q(p.panelU));
}

bool UnitPropertiesWindow::Apply() {
    const UnitProperties props = Entered();
    if (auto problem = CheckUnitProperties(bench_.table, unitNo_, props)) {
        bench_.ports.messages.Show("门窗特性", *problem, MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    const UnitProperties old = ReadUnitProperties(bench_.table, unitNo_);
    const std::optional<ProfileSeries> kept = KeptSeries(bench_.table, unitNo_);
    // A newly chosen series is kept with the drawing; an old drawing's unit gets its copy the
    // first time its properties are confirmed.
    std::optional<ProfileSeries> keep = kept;
    // No series removes the kept copy. Otherwise a copy is fetched from the library when the
    // series changed, none is kept yet or the kept one has another name; a lookup that finds
    // nothing clears it.
    if (props.series.empty())
        keep.reset();
    else if (library_ && (props.series != old.series || !kept || kept->name != props.series))
        keep = library_(props.series);
    // With nothing changed no edit is recorded, but the dialog still closes.
    if (props == old && keep == kept) return true;
    bench_.Edit("门窗特性", [&] {
        // The copy first: removing it last could leave empty property columns behind.
        if (keep != kept) KeepSeries(bench_.Editing(), unitNo_, keep ? &*keep : nullptr);
        WriteUnitProperties(bench_.Editing(), unitNo_, props);
    });
    bench_.Repaint();
    bench_.Panel().RefreshEntityList();
    return true;
}

// Takes the series name from the combo text as it stands, which may not match the saved properties
// yet.
void UnitPropertiesWindow::UpdateFromLibrary() {
    const std::string name = S(series_->currentText());
    const std::optional<ProfileSeries> kept = KeptSeries(bench_.table, unitNo_);
    // Without a lookup this ends in the "not in library" message.
    const std::optional<ProfileSeries> library = library_ ? library_(name) : std::nullopt;
    MessagePort& messages = bench_.ports.messages;
    if (!library) {
        messages.Show("从型材库更新", "型材库中没有系列“" + name + "”。", MessageButtons::Ok,
                      MessageIcon::Warning);
        return;
    }
    if (kept && kept->name == name && *kept == *library) {
        messages.Show("从型材库更新", "图中保存的系列“" + name + "”与型材库相同。",
                      MessageButtons::Ok, MessageIcon::Information);
        return;
    }
    std::string text;
    if (kept && kept->name == name) {
        const std::vector<std::string> differences = SeriesDifferences(*kept, *library);
        text = "型材库中的系列“" + name + "”与图中保存的不同：\n";
        // At most 20 differences are listed. Example: 25 differences give 20 lines and then "……共
        // 25 处".
        for (std::size_t i = 0; i < differences.size() && i < 20; ++i) text += differences[i] + "\n";
        if (differences.size() > 20) text += "……共 " + FormatInt(static_cast<int>(differences.size())) + " 处\n";
    } else {
        text = "图中没有保存这樘门窗的系列“" + name + "”。\n";
    }
    text += "用型材库中的系列更新这樘门窗？（下料单随之改变）";
    if (messages.Show("从型材库更新", text, MessageButtons::YesNo, MessageIcon::Question) !=
        MessageAnswer::Yes)
        return;
    UnitProperties props = ReadUnitProperties(bench_.table, unitNo_);
    props.series = name;
    bench_.Edit("从型材库更新", [&] {
        // The library's series replaces the kept copy even when the names match, and the series
        // name in the properties is set to match.
        KeepSeries(bench_.Editing(), unitNo_, &*library);
        WriteUnitProperties(bench_.Editing(), unitNo_, props);
    });
    bench_.Panel().RefreshEntityList();
}

}  // namespace kandrel
