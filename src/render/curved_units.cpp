/*
 * Draws curved window outlines on a canvas. An outline is first mapped from millimetres to screen
 * coordinates. The frame is then drawn as two boundaries, and pane and frame contents are kept
 * inside the outline by ClippedCanvas. ClippedCanvas passes every call to the wrapped canvas but
 * cuts lines and rectangle sides with the outline's Clip. Arcs pass through it uncut, so each
 * curve is drawn straight on the canvas and limited to the pieces ArcPiecesWithin returns for a
 * box.
 */
#include "render/curved_units.h"

#include <algorithm>

namespace kandrel {

namespace {

// Hands everything on to `inner`, but lines and boxes only where they lie inside `region`.
class ClippedCanvas : public Canvas {
public:
    // Holds references only; in this file each one lives within a scope that the canvas and
    // outline outlast.
    ClippedCanvas(Canvas& inner, const CurvedOutline& region) : inner_(inner), region_(region) {}

    int Width() const override { return inner_.Width(); }
    int Height() const override { return inner_.Height(); }
    void BeginFrame() override { inner_.BeginFrame(); }
    void EndFrame() override { inner_.EndFrame(); }
    void Clear() override { inner_.Clear(); }
    void DrawLine(double x1, double y1, double x2, double y2) override {
        // Only the segments Clip returns are drawn; a line wholly outside the region draws
        // nothing.
        for (const auto& s : region_.Clip(x1, y1, x2, y2)) inner_.DrawLine(s.x1, s.y1, s.x2, s.y2);
    }
    // Drawn as four clipped lines, so no brush fill ever reaches the inner canvas.
    void DrawRectangle(double x1, double y1, double x2, double y2) override {
        DrawLine(x1, y1, x2, y1);
        DrawLine(x2, y1, x2, y2);
        DrawLine(x2, y2, x1, y2);
        DrawLine(x1, y2, x1, y1);
    }
    // Inversions are not clipped.
    void InvertRectangle(int x1, int y1, int x2, int y2) override {
        inner_.InvertRectangle(x1, y1, x2, y2);
    }
    // Arcs are not clipped either; callers limit them with ArcPiecesWithin.
    void DrawArc(double cx, double cy, double r, double startDeg, double sweepDeg) override {
        inner_.DrawArc(cx, cy, r, startDeg, sweepDeg);
    }
    void SetWritePosition(double x, double y) override { inner_.SetWritePosition(x, y); }
    void WriteText(const std::string& text) override { inner_.WriteText(text); }
    void SetPenStyle(PenStyle style) override { inner_.SetPenStyle(style); }
    PenStyle CurrentPenStyle() const override { return inner_.CurrentPenStyle(); }
    void SetPenWidth(int width) override { inner_.SetPenWidth(width); }
    void SetPenColor(std::int32_t color) override { inner_.SetPenColor(color); }
    void SetBrushColor(std::int32_t color) override { inner_.SetBrushColor(color); }
    void SetTextColor(std::int32_t color) override { inner_.SetTextColor(color); }
    void SetTextBackground(std::int32_t color) override { inner_.SetTextBackground(color); }
    void SetFont(const std::string& face, int points) override { inner_.SetFont(face, points); }
    bool MeasuresToScale() const override { return inner_.MeasuresToScale(); }
    std::int32_t ReadPixel(int x, int y) const override { return inner_.ReadPixel(x, y); }
    void SetPointerShape(PointerShape shape) override { inner_.SetPointerShape(shape); }

private:
    Canvas& inner_;
    const CurvedOutline& region_;
};

// The outline's boundary within its own box: the straight sides where they are inside, and
// the curve.
void DrawBoundary(Canvas& canvas, const CurvedOutline& o) {
    ClippedCanvas clipped(canvas, o);
    // The straight sides go through the clip, so only their parts inside the outline remain; the
    // curve is drawn on the unclipped canvas.
    clipped.DrawRectangle(o.left, o.top, o.right, o.bottom);
    for (const auto& piece : o.ArcPiecesWithin(o.left, o.top, o.right, o.bottom))
        canvas.DrawArc(o.cx, o.cy, o.r, piece.startDeg, piece.sweepDeg);
}

// The frame symbol's profile half on the screen (a rectangle's frame is drawn 3 pixels either
// side of its box), and the sash inset of the pane symbols.
constexpr double kProfileHalf = 3;
// Both are screen pixels, since they inset outlines already mapped to the screen.
constexpr double kSashInset = 6;

}  // namespace

CurvedOutline OutlineInView(const CurvedOutline& mm, const ViewTransform& view) {
    CurvedOutline o = mm;
    o.left = view.ScreenX(mm.left), o.right = view.ScreenX(mm.right);
    o.top = view.ScreenY(mm.top), o.bottom = view.ScreenY(mm.bottom);
    o.cx = view.ScreenX(mm.cx), o.cy = view.ScreenY(mm.cy);
    // The radius is mapped as a length, not as a position.
    o.r = view.ScreenLength(mm.r);
    o.springY = view.ScreenY(mm.springY);
    return o;
}

void DrawCurvedFrame(Canvas& canvas, const CurvedOutline& px) {
    canvas.SetPenWidth(1);
    // Drawn to scale the outer line is the frame's true edge, as for the rectangle.
    const double out = canvas.MeasuresToScale() ? 0 : kProfileHalf;
    // A negative inset grows the outline. On screen, out is 3, so the two boundaries lie 3 pixels
    // outside and 3 inside px, 6 apart; to scale, the outer one is px itself.
    DrawBoundary(canvas, px.Inset(-out));
    DrawBoundary(canvas, px.Inset(kProfileHalf));
}

void DrawClippedToFrame(Canvas& canvas, const CurvedOutline& px,
                        const std::function<void(Canvas&)>& draw) {
    // Contents stop at the frame's inner boundary.
    const CurvedOutline inner = px.Inset(kProfileHalf);
    ClippedCanvas clipped(canvas, inner);
    draw(clipped);
}

void DrawPaneSymbolInCurve(Canvas& canvas, const CurvedOutline& px, double l, double t, double r,
                           double b, const std::function<void(Canvas&)>& draw) {
    // The arc pieces use the pane box shrunk by the same 6 pixels; for l=100, r=300 the curve is
    // kept within x 106 to 294.
    const CurvedOutline sash = px.Inset(kSashInset);
    {
        // Scoped so the clipped canvas is gone before the arcs are drawn directly on the canvas.
        ClippedCanvas clipped(canvas, sash);
        draw(clipped);
    }
    for (const auto& piece :
         sash.ArcPiecesWithin(l + kSashInset, t + kSashInset, r - kSashInset, b - kSashInset))
        canvas.DrawArc(sash.cx, sash.cy, sash.r, piece.startDeg, piece.sweepDeg);
}

}  // namespace kandrel
