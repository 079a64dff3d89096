/*
 * Binds the output commands to the workbench's action registry: exports, printing, the print
 * layout, the table window, the help and about boxes, panning, the zoom hint and centring. Each
 * handler reads the workbench only when it runs. The handlers capture this, so this object must
 * outlive the registry. Every modal window goes through RunModal and every print goes through
 * printDialog_, which lets tests replace both.
 */
#include "app/output_actions.h"

#include <QDate>
#include <QShortcut>

#include "commands/help_box.h"
#include "commands/insert_table_window.h"
#include "output/bitmap_export.h"
#include "output/drawing_picture.h"
#include "output/export_commands.h"
#include "output/export_options_window.h"
#include "output/dxf_cad_automation.h"
#include "output/picture_printer.h"
#include "output/print_layout_window.h"
#include "render/view.h"

namespace kandrel {

namespace {
const char* const kZoomHintText = "鼠标中键 滚动即可缩放";
}

// printDialog_ starts at systemDialog_, which is declared just before it, so its address is taken
// from a member that is already built.
OutputActions::OutputActions(Workbench& bench, QWidget* window)
    : bench_(bench),
      window_(window),
      pictureCanvas_(kPictureCanvasInitialSize, kPictureCanvasInitialSize),
      systemDialog_(window),
      printDialog_(&systemDialog_) {}

void OutputActions::Register() {
    ActionRegistry& actions = bench_.actions;
    actions.Register(action::kSaveBitmap, [this] { ExportBitmap(bench_, pictureCanvas_); });
    actions.Register(action::kExportCad, [this] { ExportCadDrawing(bench_); });
    // The PDF and PNG exports run only when their options window is accepted; a cancel exports
    // nothing.
    actions.Register(action::kExportPdf, [this] {
        ExportOptionsWindow options(ExportOptionsWindow::Target::Pdf, window_);
        if (RunModal(options) == QDialog::Accepted) ExportPdf(bench_, options.Options());
    });
    actions.Register(action::kExportDxf, [this] { ExportDxf(bench_); });
    actions.Register(action::kExportPng, [this] {
        ExportOptionsWindow options(ExportOptionsWindow::Target::Png, window_);
        if (RunModal(options) == QDialog::Accepted) ExportPng(bench_, options.Options());
    });
    actions.Register(action::kPublish, [this] { PublishDrawing(bench_); });
    actions.Register(action::kPrint,
                     [this] { PrintDrawing(bench_, pictureCanvas_, *printDialog_); });
    actions.Register(action::kPrintLayout, [this] { OpenPrintLayout(); });
    actions.Register(action::kInsertTable, [this] {
        InsertTableWindow window(window_);
        RunModal(window);
    });
    actions.Register(action::kHelp, [this] { ShowHelpBox(bench_.ports.messages); });
    actions.Register(action::kAbout, [this] {
        ShowAboutBox(bench_.ports.messages, QDate::currentDate().year());
    });
    // This only arms the pan: the pointer shape changes and the pending command is set, but
    // nothing moves here.
    actions.Register(action::kPanTool, [this] {
        bench_.canvas.SetPointerShape(PointerShape::Pan);
        bench_.state.pendingCommand = pending::kPan;
    });
    actions.Register(action::kZoomHint, [this] {
        bench_.ports.messages.Show("", kZoomHintText, MessageButtons::Ok, MessageIcon::None);
    });
    actions.Register(action::kCentre, [this] {
        CentreDrawing(bench_.table, bench_.state, bench_.canvas, true);
    });

    // The shortcut is parented to the window, which owns it. It triggers the registered help
    // action rather than calling ShowHelpBox, so whatever is registered under kHelp is what runs.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), window_);
    f1->setObjectName(QStringLiteral("F1"));
    QObject::connect(f1, &QShortcut::activated, window_,
                     [this] { bench_.actions.Trigger(action::kHelp); });
}

void OutputActions::OpenPrintLayout() {
    const std::optional<QByteArray> picture =
        RenderDrawingPicture(bench_.table, bench_.state.view, bench_.canvas, pictureCanvas_);
    // When no picture comes back, the warning is shown and the layout window is not opened.
    if (!picture) {
        bench_.ports.messages.Show("", kPictureTooLarge, MessageButtons::Ok,
                                   MessageIcon::Warning);
        return;
    }
    PrintLayoutWindow window(*picture, pictureCanvas_, bench_.ports.messages, *printDialog_,
                             window_);
    // The print content is optional; without it the window opens with only what its constructor
    // was given.
    if (std::optional<PrintContent> drawing = DrawingPictureContent(bench_))
        window.SetPrintContent(std::move(*drawing));
    RunModal(window);
}

// With a runner set, the dialog is handed to it instead of exec(), and whatever result the runner
// left on the dialog is returned.
int OutputActions::RunModal(QDialog& dialog) {
    if (!modalRunner_) return dialog.exec();
    modalRunner_(dialog);
    return dialog.result();
}

}  // namespace kandrel
