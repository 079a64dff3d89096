// The output side of the file toolbar and the menus: the picture, printing, the CAD export,
// the help and about boxes, the table window and the view buttons; F1 opens the help box.
#pragma once

#include <QDialog>
#include <functional>

#include "commands/workbench.h"
#include "render/image_canvas.h"
#include "ui/qt_print_dialog.h"

namespace kandrel {

class OutputActions {
public:
    OutputActions(Workbench& bench, QWidget* window);

    // Registers the handlers on the workbench's actions and binds F1.
    void Register();

    // "画板2": the hidden canvas the drawing picture is cut into.
    ImageCanvas& PictureCanvas() { return pictureCanvas_; }
    // Tests answer the print dialog and look at the modal windows instead of running them;
    // nullptr / an empty function restore the system dialog and exec().
    void SetPrintDialog(PrintDialogPort* port) { printDialog_ = port ? port : &systemDialog_; }
    void SetModalRunner(std::function<void(QDialog&)> runner) { modalRunner_ = std::move(runner); }

private:
    void OpenPrintLayout();
    // The dialog's result code.
    int RunModal(QDialog& dialog);

    Workbench& bench_;
    QWidget* window_;
    ImageCanvas pictureCanvas_;
    QtPrintDialog systemDialog_;
    PrintDialogPort* printDialog_;
    std::function<void(QDialog&)> modalRunner_;
};

}  // namespace kandrel
