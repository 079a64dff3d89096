#include "render/repaint.h"

#include <cmath>

#include "document/number_text.h"
#include "render/dimensions.h"
#include "render/symbols.h"
#include "render/unit_labels.h"

namespace kandrel {

const char* const kCanvasNotice =
    "Kandrel_CAD 门窗立面图  单位：毫米\r\n命令行输入命令，F1 查看帮助；滚轮缩放，中键平移";

void DrawEntityRow(const EntityTable& table, int row, double viewScale, Canvas& canvas) {
    const std::string_view code = table.Read(row, kTypeCode);
    int x1 = table.ReadInt(row, kX1), y1 = table.ReadInt(row, kY1);
    int x2 = table.ReadInt(row, kX2), y2 = table.ReadInt(row, kY2);
    using Draw = void (*)(Canvas&, int, int, int, int);
    struct Entry {
        const char* code;
        Draw draw;
        bool thinPen;
    };
    static const Entry kSymbols[] = {
        {"0", symbols::Frame, false},         {"1", symbols::Mullion, false},
        {"2", symbols::Transom, false},       {"3", symbols::ApexLeft, true},
        {"4", symbols::ApexRight, true},      {"5", symbols::DiagonalMark, true},
        {"6", symbols::ApexBottom, true},     {"7", symbols::ApexTop, true},
        {"8", symbols::SlidingPair, true},    {"9", symbols::SlidingQuad, true},
        {"10", symbols::ApexBothSides, true}, {"-1", symbols::Seam, false},
        {"-2", symbols::Seam, false},         {"33", symbols::FreeLine, false},
        {"34", symbols::FreeRectangle, false},
    };
    if (code == "17") {
        symbols::Text(canvas, x1, y1, std::string(table.Read(row, kUnitNo)),
                      table.ReadInt(row, kInkColor), table.ReadInt(row, kTextSize), viewScale);
        return;
    }
    for (const Entry& e : kSymbols) {
        if (code != e.code) continue;
        if (e.thinPen) canvas.SetPenWidth(1);
        e.draw(canvas, x1, y1, x2, y2);
        return;
    }
}

void DrawCanvasNotice(Canvas& canvas) {
    canvas.SetFont("宋体", 10);
    canvas.SetWritePosition(TruncToInt(canvas.Width() / 2.0 - 150),
                            TruncToInt(canvas.Height() - 50.0));
    canvas.SetTextBackground(kTransparent);
    canvas.SetTextColor(kNoticeColor);
    canvas.WriteText(kCanvasNotice);
}

void Repaint(const EntityTable& table, DrawingState& state, Canvas& canvas) {
    CanvasFrame frame(canvas);
    canvas.Clear();
    const int n = table.RowCount();
    for (int i = 1; i < n; ++i) {
        canvas.SetPenStyle(PenStyle::Solid);
        canvas.SetPenColor(table.ReadInt(i, kElementId));
        if (static_cast<int>(state.selectionMarks.size()) < n - 1) state.selectionMarks.clear();
        if (!state.selectionMarks.empty()) {
            if (state.selectionMarks[i - 1] == 1) {
                canvas.SetPenColor(kSelectionColor);
                canvas.SetPenStyle(PenStyle::Dotted);
            } else {
                canvas.SetPenStyle(PenStyle::Solid);
                canvas.SetPenColor(table.ReadInt(i, kElementId));
            }
        }
        DrawEntityRow(table, i, state.viewScale, canvas);
    }
    if (n > 1) {
        double width = table.ReadReal(0, kRefWidth);
        double span = table.ReadReal(0, kRefX2) - table.ReadReal(0, kRefX1);
        // Without a reference frame (or with a zero span) the scale keeps its last value.
        if (!table.Read(0, kRefWidth).empty() && span != 0.0) {
            double scale = width / span;
            if (std::isfinite(scale) && scale > 0.0) state.viewScale = scale;
        }
        AnnotateDimensions(table, state, canvas);
        DrawUnitLabels(table, state.viewScale, canvas);
    }
    DrawCanvasNotice(canvas);
}

}  // namespace kandrel
