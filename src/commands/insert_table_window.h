// The window "插入表格" of the drawing menu: an empty group box, nothing more yet.
#pragma once

#include <QDialog>

namespace kandrel {

class InsertTableWindow : public QDialog {
    Q_OBJECT
public:
    explicit InsertTableWindow(QWidget* parent = nullptr);
};

}  // namespace kandrel
