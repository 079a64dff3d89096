// The captionless window of the text command: size, colour and the text, handed to the command
// line by 确定.
#pragma once

#include <QDialog>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace kandrel {

class ColourPickerButton;
class Workbench;

class TextWindow : public QDialog {
    Q_OBJECT
public:
    explicit TextWindow(Workbench& bench, QWidget* parent = nullptr);

    QComboBox* SizeBox() const { return size_; }
    ColourPickerButton* ColourPicker() const { return colour_; }
    QPushButton* OkButton() const { return ok_; }
    QPlainTextEdit* TextBox() const { return text_; }

    // However it closes: the press that opened it never sees its release on the canvas.
    void done(int result) override;

private:
    void Confirm();

    Workbench& bench_;
    QComboBox* size_ = nullptr;
    ColourPickerButton* colour_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
};

}  // namespace kandrel
