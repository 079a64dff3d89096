// One print job of the drawing: job name, the system print dialog, the drawing drawn into a
// rectangle in tenths of a millimetre from the printable area's corner, end of job. The
// drawing is drawn again at the printer's resolution, not copied from the screen.
#pragma once

#include <QImage>
#include <QPageSize>
#include <QRect>
#include <functional>
#include <optional>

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

// What goes into the rectangle: `area` (in the content's own units) is drawn by `draw` under
// the painter's transform; `draw` gets the size of one unit on paper in millimetres.
struct PrintContent {
    QRectF area;
    std::function<void(QPainter&, double millimetresPerUnit)> draw;
};

// A picture as it is.
PrintContent PictureContent(const QImage& picture);
// The drawing's picture area (canvas pixels, as the drawing picture cuts it) drawn from the
// table; the content keeps its own copy of the table.
PrintContent DrawingContent(const EntityTable& table, const ViewTransform& view, bool letterMode,
                            const QRectF& pictureArea);

// The drawing of the workbench over the area its drawing picture covers; nullopt when that
// picture would be too large.
std::optional<PrintContent> DrawingPictureContent(const Workbench& bench);

// The layout window's paper choices.
struct PageChoice {
    QPageSize::PageSizeId paper = QPageSize::A4;
    bool landscape = false;
    // The rectangle grown or shrunk, proportions kept, to fill the printable area.
    bool fitToPage = false;
    // The rectangle centred on the printable area.
    bool centre = false;
    // Quarter turns clockwise of the content inside the rectangle.
    int quarterTurns = 0;
};

PrintOutcome PrintOnPage(PrintDialogPort& dialog, const PrintContent& content,
                         const QRect& tenthsMm, const PageChoice& page = {});

// The rectangle actually printed, in tenths of a millimetre from the printable area's corner.
QRectF PlacedRectangle(const QRectF& tenthsMm, const QSizeF& printableTenthsMm,
                       const PageChoice& page);

inline constexpr const char* kPrintFailed = "无法开始打印，请检查打印机或输出文件。";

// The file toolbar's 打印: the drawing picture's area at (1, 1) with twice its size.
void PrintDrawing(Workbench& bench, ImageCanvas& pictureCanvas, PrintDialogPort& dialog);

}  // namespace kandrel
