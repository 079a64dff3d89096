/*
 * Edits the drawing's order data in a dialog of five labelled fields. The constructor fills the
 * fields from the table, Entered and SetEntered move an OrderData out of and into them, and the
 * accept button goes through Apply, which closes the dialog only when the values are stored.
 */
#include "shop/order_window.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "commands/order_commands.h"

namespace kandrel {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QLineEdit* edit) { return edit->text().toStdString(); }
}  // namespace

OrderWindow::OrderWindow(Workbench& bench, QWidget* parent) : QDialog(parent), bench_(bench) {
    setObjectName(QStringLiteral("订单信息"));
    setWindowTitle(QStringLiteral("订单信息"));
    setMinimumWidth(420);
    auto* form = new QFormLayout(this);
    customer_ = new QLineEdit(this);
    number_ = new QLineEdit(this);
    number_->setPlaceholderText(QStringLiteral("如 2026-018，印在标签和条码上"));
    delivery_ = new QLineEdit(this);
    delivery_->setPlaceholderText(QStringLiteral("年-月-日，如 2026-12-31"));
    address_ = new QLineEdit(this);
    note_ = new QLineEdit(this);
    // Each label serves as both the row's text and the field's object name, so the two cannot
    // drift apart; this array's order is the order of the rows.
    const std::pair<const char*, QLineEdit*> rows[] = {
        {"客户", customer_}, {"订单号", number_}, {"交货日期", delivery_},
        {"地址", address_},  {"备注", note_},
    };
    for (const auto& [label, field] : rows) {
        field->setObjectName(QString::fromUtf8(label));
        form->addRow(QString::fromUtf8(label), field);
    }
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Apply()) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Starts from what the table holds, so reopening the window shows the stored order.
    SetEntered(ReadOrderData(bench.table));
}

OrderData OrderWindow::Entered() const {
    return {S(customer_), S(number_), S(delivery_), S(address_), S(note_)};
}

void OrderWindow::SetEntered(const OrderData& order) {
    customer_->setText(Q(order.customer));
    number_->setText(Q(order.number));
    delivery_->setText(Q(order.delivery));
    address_->setText(Q(order.address));
    note_->setText(Q(order.note));
}

bool OrderWindow::Apply() {
    // StoreOrderData hands back a message only when it refuses the values; the dialog then stays
    // open with focus on the delivery field.
    if (auto problem = StoreOrderData(bench_, Entered())) {
        bench_.ports.messages.Show("订单信息", *problem, MessageButtons::Ok, MessageIcon::Warning);
        delivery_->setFocus();
        return false;
    }
    // Reading back from the table shows what was actually stored rather than what was typed.
    SetEntered(ReadOrderData(bench_.table));
    return true;
}

}  // namespace kandrel
