#include "commands/text_window.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "commands/text_entry.h"
#include "commands/workbench.h"
#include "ui/colour_picker_button.h"

namespace kandrel {

namespace {
const char* const kSizes[] = {"8",  "9",  "10", "11", "12", "14", "16", "18",
                              "20", "22", "24", "28", "36", "48", "72"};
}  // namespace

TextWindow::TextWindow(Workbench& bench, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint), bench_(bench) {
    setFixedSize(343, 197);

    auto* label = new QLabel(QStringLiteral("文字大小：          文字颜色："), this);
    label->setObjectName(QStringLiteral("标签1"));
    label->setGeometry(4, 2, 180, 20);
    size_ = new QComboBox(this);
    size_->setObjectName(QStringLiteral("组合框1"));
    size_->setGeometry(64, 2, 48, 20);
    // The label's blanks make the room the size box sits in: in the Song face they are half a
    // character each, as the window was laid out for; narrower ones let the box cover "文".
    label->setFont(QFont(QStringLiteral("宋体"), 9));
    size_->setEditable(true);
    for (const char* s : kSizes) size_->addItem(QString::fromLatin1(s));
    size_->setCurrentText(QStringLiteral("12"));
    colour_ = new ColourPickerButton(this);
    colour_->setObjectName(QStringLiteral("颜色选择器1"));
    colour_->setGeometry(194, 2, 48, 20);
    ok_ = new QPushButton(QStringLiteral("确定"), this);
    ok_->setObjectName(QStringLiteral("按钮1"));
    ok_->setGeometry(264, 2, 64, 20);
    ok_->setAutoDefault(false);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("编辑框1"));
    text_->setGeometry(0, 22, 340, 176);

    connect(ok_, &QPushButton::clicked, this, &TextWindow::Confirm);
    text_->setFocus();
}

void TextWindow::Confirm() {
    SubmitTextWindow(bench_, size_->currentText().toStdString(), colour_->Colour(),
                     text_->toPlainText().toStdString());
    accept();
}

void TextWindow::done(int result) {
    bench_.state.leftButtonDown = 0;
    QDialog::done(result);
}

}  // namespace kandrel
