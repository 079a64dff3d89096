/*
 * Draws the whole drawing onto a paper canvas. Each entity row is drawn with its ElementId pen
 * colour and a line kind taken from its type code, then the dimensions and unit labels follow.
 */
#include "render/drawing_renderer.h"

#include "render/dimensions.h"
#include "render/repaint.h"
#include "render/unit_labels.h"

namespace kandrel {

namespace {
// Codes are matched as exact text, so "1.0" or " 0" falls through to Symbol.
LineKind KindOf(std::string_view code) {
    if (code == "0") return LineKind::Frame;
    if (code == "1" || code == "2") return LineKind::Bar;
    if (code == "-1" || code == "-2") return LineKind::Seam;
    if (code == "33" || code == "34" || code == "35" || code == "36") return LineKind::Free;
    return LineKind::Symbol;
}
}  // namespace

void RenderDrawing(const EntityTable& table, const ViewTransform& view, bool letterMode,
                   PaperCanvas& canvas) {
    // Curved frames are gathered once, before the row loop, and every row is drawn against them.
    const std::vector<CurvedFrame> curved = CurvedFramesOf(table);
    for (int i = 1; i < table.RowCount(); ++i) {
        canvas.SetPenStyle(PenStyle::Solid);
        canvas.SetPenColor(table.ReadInt(i, kElementId));
        canvas.SetLineKind(KindOf(table.Read(i, kTypeCode)));
        DrawEntityRow(table, i, view, canvas, &curved);
    }
    // Rows start at 1, so fewer than two rows leaves nothing to dimension or label.
    if (table.RowCount() < 2) return;
    canvas.SetLineKind(LineKind::Dimension);
    // On a to-scale canvas the dimension ends sit on the true edges instead of the screen's frame
    // symbol.
    DrawDimensions(canvas, ComputeDimensions(table, view, letterMode, canvas.MeasuresToScale()));
    DrawUnitLabels(table, view, canvas);
}

}  // namespace kandrel
