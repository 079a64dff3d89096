#include "commands/text_window.h"

#include <QComboBox>
#include <QFontMetrics>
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
    // The label's blanks make room for the size box; widen them until "文字颜色：" starts
    // past the box, whatever the font's blank is.
    const QString caption = QStringLiteral("文字大小：");
    const int blanks = label->text().count(QLatin1Char(' '));
    const int room = size_->geometry().right() + 4 - label->x();
    QFont font = label->font();
    const int blanksWidth = room - QFontMetrics(font).horizontalAdvance(caption);
    const int naturalWidth = QFontMetrics(font).horizontalAdvance(QString(blanks, ' '));
    if (blanks > 0 && blanksWidth > naturalWidth) {
        font.setWordSpacing(static_cast<qreal>(blanksWidth - naturalWidth) / blanks);
        label->setFont(font);
    }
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
