// One print job of one picture: job name, the system print dialog, the picture drawn into a
// rectangle in tenths of a millimetre from the printable area's corner, end of job.
#pragma once

#include <QImage>
#include <QRect>

#include "commands/workbench.h"
#include "render/image_canvas.h"
#include "ui/print_dialog_port.h"

namespace kandrel {

inline constexpr const char* kPrintJobName = "kd_cad";

// The printable area the layout window stands for: A4 less 5 mm left and right and 10.5 mm
// top and bottom, 20 x 27.6 cm.
inline constexpr double kPrintMarginLeftMm = 5.0;
inline constexpr double kPrintMarginTopMm = 10.5;

enum class PrintOutcome { Printed, Cancelled, Failed };

PrintOutcome PrintPicture(PrintDialogPort& dialog, const QImage& picture, const QRect& tenthsMm);

inline constexpr const char* kPrintFailed = "无法开始打印，请检查打印机或输出文件。";

// The file toolbar's 打印: the drawing picture at (1, 1) with twice its size.
void PrintDrawing(Workbench& bench, ImageCanvas& pictureCanvas, PrintDialogPort& dialog);

}  // namespace kandrel
