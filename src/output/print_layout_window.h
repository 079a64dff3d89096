// The print layout window "打印": places and scales the drawing picture on the printable area
// of one page and prints it there.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <array>

#include "output/picture_printer.h"
#include "output/print_layout.h"
#include "render/image_canvas.h"
#include "ui/ports.h"
#include "ui/print_dialog_port.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace kandrel {

class PrintLayoutWindow : public QDialog {
    Q_OBJECT
public:
    // `picture` is the drawing picture's BMP bytes; the quarter turn draws into the picture
    // canvas.
    PrintLayoutWindow(const QByteArray& picture, ImageCanvas& pictureCanvas,
                      MessagePort& messages, PrintDialogPort& printDialog,
                      QWidget* parent = nullptr);

    PrintLayout& Layout() { return layout_; }
    // What 打印(&P) prints; the picture itself until the drawing is given.
    void SetPrintContent(PrintContent content) { content_ = std::move(content); }
    // The paper choices the controls make now.
    PageChoice Page() const;
    QWidget* PreviewArea() const { return area_; }
    QLabel* PreviewPicture() const { return picture_; }
    QWidget* Handle(int handle) const { return handles_[handle]; }
    // What the preview shows now (turned after a double click).
    const QImage& PreviewImage() const { return previewImage_; }
    const QImage& PrintImage() const { return printImage_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ReadFields();
    void ShowLayout();
    void Print();
    void QuarterTurn();
    // The point under the pointer in the preview area, kept inside it.
    QPoint AreaPoint(QWidget* widget, QPoint local) const;

    ImageCanvas& pictureCanvas_;
    MessagePort& messages_;
    PrintDialogPort& printDialog_;
    PrintLayout layout_;
    QImage printImage_;
    QImage previewImage_;
    PrintContent content_;
    int quarterTurns_ = 0;

    QWidget* area_ = nullptr;
    QLabel* picture_ = nullptr;
    std::array<QWidget*, kHandleCount> handles_{};
    QLineEdit* topEdit_ = nullptr;
    QLineEdit* leftEdit_ = nullptr;
    QLineEdit* scaleEdit_ = nullptr;
    QLineEdit* heightEdit_ = nullptr;
    QLineEdit* widthEdit_ = nullptr;
    QCheckBox* centre_ = nullptr;
    QCheckBox* fit_ = nullptr;
    QComboBox* paperSize_ = nullptr;
    QRadioButton* portrait_ = nullptr;
    QRadioButton* landscape_ = nullptr;
    QLabel* pictureWidthLabel_ = nullptr;
    QLabel* pictureHeightLabel_ = nullptr;
    QLabel* paperWidthLabel_ = nullptr;
    QLabel* paperHeightLabel_ = nullptr;
    QWidget* portraitPicture_ = nullptr;
    QWidget* landscapePicture_ = nullptr;

    QWidget* dragged_ = nullptr;
    QPoint grabOffset_;
};

}  // namespace kandrel
