// The print dialog port with QPrintDialog.
#pragma once

#include "ui/print_dialog_port.h"

class QWidget;

namespace kandrel {

class QtPrintDialog : public PrintDialogPort {
public:
    explicit QtPrintDialog(QWidget* parent) : parent_(parent) {}
    bool Ask(QPrinter& printer) override;

private:
    QWidget* parent_;
};

}  // namespace kandrel
