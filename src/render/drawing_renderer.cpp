#include "render/drawing_renderer.h"

#include <cmath>

#include "render/dimensions.h"
#include "render/repaint.h"
#include "render/unit_labels.h"

namespace kandrel {

double TableViewScale(const EntityTable& table, double fallback) {
    if (table.RowCount() < 1 || table.Read(0, kRefWidth).empty()) return fallback;
    const double span = table.ReadReal(0, kRefX2) - table.ReadReal(0, kRefX1);
    if (span == 0.0) return fallback;
    const double scale = table.ReadReal(0, kRefWidth) / span;
    return std::isfinite(scale) && scale > 0.0 ? scale : fallback;
}

EntityTable RescaledTable(const EntityTable& table, double fromScale, double toScale) {
    EntityTable out = table;
    const double factor = fromScale / toScale;
    for (int row = 1; row < out.RowCount(); ++row)
        for (int column : {kX1, kY1, kX2, kY2})
            if (!out.Read(row, column).empty())
                out.WriteReal(row, column, out.ReadReal(row, column) * factor);
    return out;
}

namespace {
LineKind KindOf(std::string_view code) {
    if (code == "0") return LineKind::Frame;
    if (code == "1" || code == "2") return LineKind::Bar;
    if (code == "-1" || code == "-2") return LineKind::Seam;
    if (code == "33" || code == "34") return LineKind::Free;
    return LineKind::Symbol;
}
}  // namespace

void RenderDrawing(const EntityTable& table, double viewScale, bool letterMode,
                   PaperCanvas& canvas) {
    for (int i = 1; i < table.RowCount(); ++i) {
        canvas.SetPenStyle(PenStyle::Solid);
        canvas.SetPenColor(table.ReadInt(i, kElementId));
        canvas.SetLineKind(KindOf(table.Read(i, kTypeCode)));
        DrawEntityRow(table, i, viewScale, canvas);
    }
    if (table.RowCount() < 2) return;
    canvas.SetLineKind(LineKind::Dimension);
    for (const Dimension& d : ComputeDimensions(table, viewScale, letterMode))
        DrawDimension(canvas, d.x1, d.y1, d.x2, d.y2, d.offset, d.label);
    DrawUnitLabels(table, viewScale, canvas);
}

}  // namespace kandrel
