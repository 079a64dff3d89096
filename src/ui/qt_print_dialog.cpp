/*
 * Runs a modal print dialog that edits the printer, returning true only when it is accepted.
 */
#include "ui/qt_print_dialog.h"

#include <QPrintDialog>
#include <QPrinter>

namespace kandrel {

bool QtPrintDialog::Ask(QPrinter& printer) {
    QPrintDialog dialog(&printer, parent_);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace kandrel
