/*
 * A modal window that edits the text content of the property panel's current row. The box opens
 * with that row's value. 导入文本 replaces the box's content with a file read through
 * ReadTextForImport. 确定 hands the box's text to the panel and closes with accept, while 取消 rejects
 * and writes nothing. The panel only changes on 确定, so an import followed by 取消 leaves the drawing
 * as it was.
 */
#include "commands/text_content_window.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "commands/text_import.h"
#include "commands/workbench.h"
#include "properties/property_panel.h"

namespace kandrel {

TextContentWindow::TextContentWindow(PropertyPanel& panel, Workbench& bench, QWidget* parent)
    : QDialog(parent), panel_(panel), bench_(bench) {
    setWindowTitle(QStringLiteral("请输入文本"));
    setFixedSize(380, 389);

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("编辑框1"));
    text_->setGeometry(7, 9, 360, 288);
    // The box starts from the panel's current value, so 确定 without typing writes the same text
    // back.
    text_->setPlainText(QString::fromStdString(panel_.PropertyRowValue()));

    import_ = new QPushButton(QStringLiteral("导入文本"), this);
    import_->setObjectName(QStringLiteral("按钮1"));
    import_->setGeometry(8, 312, 80, 32);
    ok_ = new QPushButton(QStringLiteral("确定"), this);
    ok_->setObjectName(QStringLiteral("按钮2"));
    ok_->setGeometry(232, 312, 60, 32);
    cancel_ = new QPushButton(QStringLiteral("取消"), this);
    cancel_->setObjectName(QStringLiteral("按钮3"));
    cancel_->setGeometry(304, 312, 60, 32);
    // Enter belongs to the text box.
    for (QPushButton* b : {import_, ok_, cancel_}) b->setAutoDefault(false);

    connect(import_, &QPushButton::clicked, this, &TextContentWindow::Import);
    connect(ok_, &QPushButton::clicked, this, &TextContentWindow::Confirm);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TextContentWindow::Import() {
    FileDialogRequest request;
    request.mode = FileDialogRequest::Open;
    request.filter = "文本（*.txt）|*.txt";
    const auto path = bench_.ports.fileDialog.Show(request);
    // A cancelled file dialog returns nothing and leaves the box untouched.
    if (!path) return;
    const TextImport read = ReadTextForImport(*path);
    // A refused file shows its reason as a warning, and the box keeps what it had.
    if (!read.ok) {
        bench_.ports.messages.Show("导入文本", read.message, MessageButtons::Ok,
                                   MessageIcon::Warning);
        return;
    }
    // An import replaces the whole box rather than inserting at the caret.
    text_->setPlainText(QString::fromStdString(read.text));
}

void TextContentWindow::Confirm() {
    panel_.ApplyTextContent(text_->toPlainText().toStdString());
    accept();
}

}  // namespace kandrel
