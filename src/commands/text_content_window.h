// "请输入文本": edits the content of the text entity chosen in the property panel; the text can
// also be imported from a file. Its 确定 writes the content unchanged (capitals and colons stay).
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace kandrel {

class PropertyPanel;
class Workbench;

class TextContentWindow : public QDialog {
    Q_OBJECT
public:
    TextContentWindow(PropertyPanel& panel, Workbench& bench, QWidget* parent = nullptr);

    QPlainTextEdit* TextBox() const { return text_; }
    QPushButton* ImportButton() const { return import_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

private:
    void Import();
    void Confirm();

    PropertyPanel& panel_;
    Workbench& bench_;
    QPlainTextEdit* text_ = nullptr;
    QPushButton* import_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace kandrel
