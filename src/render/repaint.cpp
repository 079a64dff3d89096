/*
 * Clears the canvas, then draws each entity row from row 1 on, skipping row 0. Before each row,
 * Repaint sets a solid pen in the colour read from the row's kElementId column, or a dotted
 * kSelectionColor pen when the row's selection mark is 1. DrawEntityRow then picks a symbol
 * routine by the row's type code and, for codes 1 to 10, cuts it to any arched or round frame
 * around it. Curved frames are gathered once per pass and passed down, so rows need not search the
 * table again. Dimensions and unit labels follow only when there is at least one entity row, and
 * the notice is written last.
 */
#include "render/repaint.h"

#include <cmath>

#include "document/arc_geometry.h"
#include "document/number_text.h"
#include "render/curved_units.h"
#include "render/dimensions.h"
#include "render/symbols.h"
#include "render/unit_labels.h"

namespace kandrel {

const char* const kCanvasNotice =
    "Kandrel_CAD 门窗立面图  单位：毫米\r\n命令行输入命令，F1 查看帮助；滚轮缩放，中键平移";

void DrawEntityRow(const EntityTable& table, int row, const ViewTransform& view, Canvas& canvas,
                   const std::vector<CurvedFrame>* curved) {
    const std::string_view code = table.Read(row, kTypeCode);
    // The screen draws from whole pixels, as its symbols always have.
    const bool toScale = canvas.MeasuresToScale();
    // On a to-scale canvas the screen coordinates keep their fractions; otherwise each is snapped
    // through PixelOf, so every symbol offset starts from a whole pixel.
    auto at = [toScale](double px) { return toScale ? px : static_cast<double>(PixelOf(px)); };
    const double x1 = at(view.ScreenX(table.ReadReal(row, kX1)));
    const double y1 = at(view.ScreenY(table.ReadReal(row, kY1)));
    const double x2 = at(view.ScreenX(table.ReadReal(row, kX2)));
    const double y2 = at(view.ScreenY(table.ReadReal(row, kY2)));
    using Draw = void (*)(Canvas&, double, double, double, double);
    struct Entry {
        const char* code;
        Draw draw;
        bool thinPen;
    };
    // Maps a type code to its routine. For thinPen entries the caller sets pen width 1 first, and
    // inside a curve they go through the pane-symbol clip rather than the frame clip. Codes -1 and
    // -2 share Seam. A code found neither here nor in the 35 and 17 branches draws nothing.
    static const Entry kSymbols[] = {
        {"0", symbols::Frame, false},         {"1", symbols::Mullion, false},
        {"2", symbols::Transom, false},       {"3", symbols::ApexLeft, true},
        {"4", symbols::ApexRight, true},      {"5", symbols::DiagonalMark, true},
        {"6", symbols::ApexBottom, true},     {"7", symbols::ApexTop, true},
        {"8", symbols::SlidingPair, true},    {"9", symbols::SlidingQuad, true},
        {"10", symbols::ApexBothSides, true}, {"-1", symbols::Seam, false},
        {"-2", symbols::Seam, false},         {"33", symbols::FreeLine, false},
        {"34", symbols::FreeRectangle, false}, {"36", symbols::FreeCircle, false},
    };
    // Code 35 is an arc given by its two ends and a bulge in millimetres. When ArcFromBulge gives
    // a shape, its centre and radius are taken through the view unsnapped; only the straight-line
    // fallback uses the snapped ends.
    if (code == "35") {
        const std::optional<ArcShape> arc =
            ArcFromBulge(table.ReadReal(row, kX1), table.ReadReal(row, kY1), table.ReadReal(row, kX2),
                         table.ReadReal(row, kY2), table.ReadReal(row, kArcBulge));
        if (arc)
            canvas.DrawArc(view.ScreenX(arc->cx), view.ScreenY(arc->cy), view.ScreenLength(arc->r),
                           arc->startDeg, arc->sweepDeg);
        else  // no bulge: the straight line between its ends
            canvas.DrawLine(x1, y1, x2, y2);
        return;
    }
    // Code 17 writes the row's kUnitNo text at the first corner. Text divides the stored size by
    // the view scale.
    if (code == "17") {
        symbols::Text(canvas, x1, y1, std::string(table.Read(row, kUnitNo)),
                      table.ReadInt(row, kInkColor), table.ReadInt(row, kTextSize),
                      view.ViewScale());
        return;
    }
    // Arched and round units: the frame's curve, and what reaches into it cut there.
    const CurvedFrame* around = nullptr;
    std::vector<CurvedFrame> own;
    // A frame with a non-empty shape column is drawn as its curved outline and ends here. If
    // OutlineOfRow finds no outline, the row falls through to the rectangular Frame symbol below.
    if (code == "0" && !table.Read(row, kFrameShape).empty()) {
        if (const std::optional<CurvedOutline> o = OutlineOfRow(table, row)) {
            DrawCurvedFrame(canvas, OutlineInView(*o, view));
            return;
        }
    } else if (code != "0" && ReadInt(code) >= 1 && ReadInt(code) <= 10 && code.size() <= 2) {
        // Without a list from the caller, the frames are gathered into `own`, which lives to the
        // end of the function, so the pointer stays valid.
        if (!curved) own = CurvedFramesOf(table), curved = &own;
        around = CurvedFrameAround(*curved, table, row);
    }
    for (const Entry& e : kSymbols) {
        if (code != e.code) continue;
        if (e.thinPen) canvas.SetPenWidth(1);
        if (!around) {
            e.draw(canvas, x1, y1, x2, y2);
        } else {
            // The frame's outline is in millimetres and is moved into screen coordinates before
            // clipping.
            const CurvedOutline px = OutlineInView(around->mm, view);
            auto draw = [&](Canvas& c) { e.draw(c, x1, y1, x2, y2); };
            if (e.thinPen)
                DrawPaneSymbolInCurve(canvas, px, x1, y1, x2, y2, draw);
            else
                DrawClippedToFrame(canvas, px, draw);
        }
        return;
    }
}

void DrawCanvasNotice(Canvas& canvas) {
    canvas.SetFont("宋体", 10);
    // Places the text 150 pixels left of centre and 50 above the bottom. For example, an 800 by
    // 600 canvas writes at (250, 550).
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
    const std::vector<CurvedFrame> curved = CurvedFramesOf(table);
    for (int i = 1; i < n; ++i) {
        canvas.SetPenStyle(PenStyle::Solid);
        canvas.SetPenColor(table.ReadInt(i, kElementId));
        // The marks index rows from 1, one per entity row. A list shorter than n - 1 is dropped,
        // so indexing i - 1 stays in range; a longer one is kept. This is why state is not const.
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
        // Passing the pass-wide curved list spares each row a fresh search of the table.
        DrawEntityRow(table, i, state.view, canvas, &curved);
    }
    // With only row 0 there is nothing to dimension or label.
    if (n > 1) {
        AnnotateDimensions(table, state, canvas);
        DrawUnitLabels(table, state.view, canvas);
    }
    DrawCanvasNotice(canvas);
}

}  // namespace kandrel
