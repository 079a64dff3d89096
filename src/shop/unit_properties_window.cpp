#include "shop/unit_properties_window.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

#include "commands/workbench.h"
#include "document/number_text.h"

namespace kandrel {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.trimmed().toStdString(); }
}  // namespace

UnitPropertiesWindow::UnitPropertiesWindow(Workbench& bench, int unitNo,
                                           const std::vector<std::string>& series,
                                           QWidget* parent)
    : QDialog(parent), bench_(bench), unitNo_(unitNo) {
    setObjectName(QStringLiteral("门窗特性"));
    setWindowTitle(QStringLiteral("门窗特性 - 第 %1 樘").arg(unitNo));
    auto* form = new QFormLayout(this);
    code_ = new QLineEdit(this);
    code_->setPlaceholderText(QStringLiteral("C1、M1 …"));
    name_ = new QLineEdit(this);
    series_ = new QComboBox(this);
    series_->setEditable(true);
    series_->addItem(QString());
    for (const std::string& s : series) series_->addItem(Q(s));
    count_ = new QSpinBox(this);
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
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Apply()) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    SetEntered(ReadUnitProperties(bench.table, unitNo));
}

UnitProperties UnitPropertiesWindow::Entered() const {
    return {S(code_->text()),  S(name_->text()),  S(series_->currentText()), count_->value(),
            S(glass_->text()), S(color_->text()), S(note_->text())};
}

void UnitPropertiesWindow::SetEntered(const UnitProperties& p) {
    code_->setText(Q(p.code));
    name_->setText(Q(p.name));
    series_->setCurrentText(Q(p.series));
    count_->setValue(p.count);
    glass_->setText(Q(p.glass));
    color_->setText(Q(p.color));
    note_->setText(Q(p.note));
}

bool UnitPropertiesWindow::Apply() {
    const UnitProperties props = Entered();
    if (auto problem = CheckUnitProperties(bench_.table, unitNo_, props)) {
        bench_.ports.messages.Show("门窗特性", *problem, MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    if (props == ReadUnitProperties(bench_.table, unitNo_)) return true;
    bench_.Edit("门窗特性", [&] { WriteUnitProperties(bench_.table, unitNo_, props); });
    bench_.Repaint();
    bench_.Panel().RefreshEntityList();
    return true;
}

}  // namespace kandrel
