/*
 * Each public routine draws one entity type's symbol from a box's two corners in canvas
 * coordinates, using the Line and Box helpers. Pane symbols first build an Inset 6 or 9 pixels
 * inside the box, then place diagonals, dividers and arrows from its edges and midpoints.
 * Midpoints are truncated to whole numbers by t. The offsets (3, 6, 9, 11 pixels) stay fixed
 * whatever the zoom, so symbols keep their look as boxes scale.
 */
#include "render/symbols.h"

#include <algorithm>

#include "document/number_text.h"

namespace kandrel::symbols {

namespace {

// Pixel canvases truncate what they are given; the offsets a symbol adds are in the canvas's
// pixels either way.
using Pixel = double;

void Line(Canvas& c, Pixel x1, Pixel y1, Pixel x2, Pixel y2) { c.DrawLine(x1, y1, x2, y2); }

void Box(Canvas& c, Pixel x1, Pixel y1, Pixel x2, Pixel y2) { c.DrawRectangle(x1, y1, x2, y2); }

// Truncates toward zero, so midpoints and arrow positions land on whole numbers.
int t(double v) { return TruncToInt(v); }

// The sash outline 6 pixels inside a pane box.
struct Inset {
    Pixel L, T, R, B, mx, my;
    // For example, a box (0, 0)-(100, 50) inset by 6 gives L 6, T 6, R 94, B 44, with mx = t(6 +
    // 44) = 50 and my = t(6 + 19) = 25.
    Inset(Pixel x1, Pixel y1, Pixel x2, Pixel y2, int by)
        : L(x1 + by), T(y1 + by), R(x2 - by), B(y2 - by),
          mx(t(L + (R - L) / 2.0)), my(t(T + (B - T) / 2.0)) {}
};

// A shaft from a to b at height ay, with the head at b: two strokes 3 pixels above and below, back
// to the halfway point. For a = 20 and b = 40, the strokes end at x 30.
void RightArrow(Canvas& c, Pixel a, Pixel b, Pixel ay) {
    Line(c, a, ay, b, ay);
    Pixel h = t(b - (b - a) / 2.0);
    Line(c, b, ay, h, ay + 3);
    Line(c, b, ay, h, ay - 3);
}

// The mirror of RightArrow, with the head at a.
void LeftArrow(Canvas& c, Pixel a, Pixel b, Pixel ay) {
    Line(c, a, ay, b, ay);
    Pixel h = t(a + (b - a) / 2.0);
    Line(c, a, ay, h, ay + 3);
    Line(c, a, ay, h, ay - 3);
}

}  // namespace

void Frame(Canvas& c, double x1, double y1, double x2, double y2) {
    c.SetPenWidth(1);
    const Pixel L = x1, T = y1, R = x2, B = y2;
    // Drawn to scale the outer line is the frame's true edge; the screen draws the profile
    // about it.
    const Pixel out = c.MeasuresToScale() ? 0 : 3;
    // On screen the outer box sits 3 pixels outside the corners and the inner box 3 inside, giving
    // a 6-pixel band. To scale, the outer box is the corners themselves.
    Box(c, L - out, T - out, R + out, B + out);
    Box(c, L + 3, T + 3, R - 3, B - 3);
}

void Mullion(Canvas& c, double x1, double y1, double x2, double y2) {
    c.SetPenWidth(1);
    const Pixel L = x1, T = y1, R = x2, B = y2;
    Line(c, L - 3, T + 3, R - 3, B - 3);
    Line(c, L + 3, T + 3, R + 3, B - 3);
}

void Transom(Canvas& c, double x1, double y1, double x2, double y2) {
    c.SetPenWidth(1);
    const Pixel L = x1, T = y1, R = x2, B = y2;
    Line(c, L + 3, T - 3, R - 3, B - 3);
    Line(c, L + 3, T + 3, R - 3, B + 3);
}

void ApexLeft(Canvas& c, double x1, double y1, double x2, double y2) {
    c.SetPenWidth(1);
    Inset s(x1, y1, x2, y2, 6);
    Box(c, s.L, s.T, s.R, s.B);
    // Both diagonals leave the inset's left midpoint and end at its right-hand corners.
    Line(c, s.L, s.my, s.R, s.T);
    Line(c, s.L, s.my, s.R, s.B);
}

void ApexRight(Canvas& c, double x1, double y1, double x2, double y2) {
    c.SetPenWidth(1);
    Inset s(x1, y1, x2, y2, 6);
    Box(c, s.L, s.T, s.R, s.B);
    Line(c, s.L, s.T, s.R, s.my);
    Line(c, s.L, s.B, s.R, s.my);
}

void DiagonalMark(Canvas& c, double x1, double y1, double x2, double y2) {
    c.SetPenWidth(1);
    Inset s(x1, y1, x2, y2, 6);
    Box(c, s.L, s.T, s.R, s.B);
    const Pixel cx = s.mx, cy = s.my;
    // Three short strokes around the inset's centre, each within 11 pixels of it.
    Line(c, cx + 11, cy, cx, cy - 11);
    Line(c, cx + 9, cy + 9, cx - 9, cy - 9);
    Line(c, cx - 11, cy, cx, cy + 11);
}

void ApexBottom(Canvas& c, double x1, double y1, double x2, double y2) {
    c.SetPenWidth(1);
    Inset s(x1, y1, x2, y2, 6);
    Box(c, s.L, s.T, s.R, s.B);
    Line(c, s.L, s.T, s.mx, s.B);
    Line(c, s.R, s.T, s.mx, s.B);
}

void ApexTop(Canvas& c, double x1, double y1, double x2, double y2) {
    c.SetPenWidth(1);
    Inset s(x1, y1, x2, y2, 6);
    Box(c, s.L, s.T, s.R, s.B);
    Line(c, s.mx, s.T, s.L, s.B);
    Line(c, s.mx, s.T, s.R, s.B);
}

void SlidingPair(Canvas& c, double x1, double y1, double x2, double y2) {
    c.SetPenWidth(1);
    Inset s(x1, y1, x2, y2, 9);
    const Pixel ay = s.my, mp = s.mx;
    // k is a fifth of the left half, so the right arrow spans 2k to 4k and the left arrow 6k to 8k
    // from L. For L = 9 and mx = 59, k = 10, giving arrows over 29 to 49 and 69 to 89.
    double k = (mp - s.L) / 5.0;
    Box(c, s.L, s.T, mp - 3, s.B);
    Box(c, mp + 3, s.T, s.R, s.B);
    // The divider 3 pixels right of the middle reaches 6 pixels beyond the sashes at top and
    // bottom.
    Line(c, mp + 3, s.T - 6, mp + 3, s.B + 6);
    RightArrow(c, t(s.L + 2 * k), t(s.L + 4 * k), ay);
    LeftArrow(c, t(s.L + 6 * k), t(s.L + 8 * k), ay);
}

void SlidingQuad(Canvas& c, double x1, double y1, double x2, double y2) {
    c.SetPenWidth(1);
    Inset s(x1, y1, x2, y2, 9);
    const Pixel L = s.L, T = s.T, R = s.R, B = s.B, ay = s.my;
    double W = R - L;
    double q = W / 4.0;
    // k is a fifth of the first quarter, measured to its truncated end.
    double k = (t(L + q) - L) / 5.0;
    const Pixel top = T - 6, bottom = B + 6;
    Box(c, L, T, t(L + q - 3), B);
    Line(c, t(L + q + 3), top, t(L + q + 3), bottom);
    Line(c, t(L + q + 3), T, t(L + W / 2 - 3), T);
    Line(c, t(L + q + 3), B, t(L + W / 2 - 3), B);
    Line(c, t(L + 2 * q - 3), T, t(L + 2 * q - 3), B);
    Line(c, t(L + 2 * q + 3), T, t(L + 2 * q + 3), B);
    Line(c, t(L + 2 * q + 3), T, t(L + 3 * q - 3), T);
    Line(c, t(L + 2 * q + 3), B, t(L + 3 * q - 3), B);
    Line(c, t(L + 3 * q - 3), top, t(L + 3 * q - 3), bottom);
    Box(c, t(L + 3 * q + 3), T, R, B);
    RightArrow(c, t(L + 2 * k), t(L + 4 * k), ay);
    LeftArrow(c, t(L + 6 * k), t(L + 8 * k), ay);
    // The right-hand pair of arrows is placed by tenths of the width rather than by k.
    RightArrow(c, t(L + 6 * W / 10), t(L + 7 * W / 10), ay);
    LeftArrow(c, t(L + 8 * W / 10), t(L + 9 * W / 10), ay);
}

void ApexBothSides(Canvas& c, double x1, double y1, double x2, double y2) {
    c.SetPenWidth(1);
    Inset s(x1, y1, x2, y2, 6);
    Box(c, s.L, s.T, s.R, s.B);
    // Two verticals 3 pixels either side of the inset's centre.
    const Pixel left = t(s.L + (s.R - s.L) / 2.0 + 3);
    const Pixel right = t(s.L + (s.R - s.L) / 2.0 - 3);
    Line(c, left, s.T, left, s.B);
    Line(c, right, s.T, right, s.B);
    Line(c, s.L, s.my, s.mx, s.T);
    Line(c, s.L, s.my, s.mx, s.B);
    Line(c, s.R, s.my, s.mx, s.T);
    Line(c, s.R, s.my, s.mx, s.B);
}

void Seam(Canvas& c, double x1, double y1, double x2, double y2) {
    c.SetPenWidth(1);
    Line(c, x1, y1, x2, y2);
}

void FreeLine(Canvas& c, double x1, double y1, double x2, double y2) { Line(c, x1, y1, x2, y2); }

void FreeRectangle(Canvas& c, double x1, double y1, double x2, double y2) {
    Box(c, x1, y1, x2, y2);
}

void FreeCircle(Canvas& c, double x1, double y1, double x2, double y2) {
    // The radius is half the horizontal span; the vertical span is not used. For (0, 0)-(40, 40)
    // the circle is centred at (20, 20) with radius 20.
    c.DrawArc((x1 + x2) / 2, (y1 + y2) / 2, std::fabs(x2 - x1) / 2, 0, 360);
}

void Text(Canvas& c, double x, double y, const std::string& text, int inkColor, int sizeAtScale1,
          double viewScale) {
    // The size is divided by the view scale and truncated. For example, 12 at a scale of 2 gives
    // 6.
    c.SetFont("宋体", t(sizeAtScale1 / viewScale));
    c.SetWritePosition(x, y);
    c.SetTextColor(inkColor);
    c.SetTextBackground(kTransparent);
    c.WriteText(text);
}

}  // namespace kandrel::symbols
