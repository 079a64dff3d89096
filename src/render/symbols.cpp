#include "render/symbols.h"

#include "document/number_text.h"

namespace kandrel::symbols {

namespace {

int t(double v) { return TruncToInt(v); }

// The sash outline 6 pixels inside a pane box.
struct Inset {
    int L, T, R, B, mx, my;
    Inset(int x1, int y1, int x2, int y2, int by)
        : L(x1 + by), T(y1 + by), R(x2 - by), B(y2 - by),
          mx(t(L + (R - L) / 2.0)), my(t(T + (B - T) / 2.0)) {}
};

void RightArrow(Canvas& c, int a, int b, int ay) {
    c.DrawLine(a, ay, b, ay);
    int h = t(b - (b - a) / 2.0);
    c.DrawLine(b, ay, h, ay + 3);
    c.DrawLine(b, ay, h, ay - 3);
}

void LeftArrow(Canvas& c, int a, int b, int ay) {
    c.DrawLine(a, ay, b, ay);
    int h = t(a + (b - a) / 2.0);
    c.DrawLine(a, ay, h, ay + 3);
    c.DrawLine(a, ay, h, ay - 3);
}

}  // namespace

void Frame(Canvas& c, int x1, int y1, int x2, int y2) {
    c.SetPenWidth(1);
    c.DrawRectangle(x1 - 3, y1 - 3, x2 + 3, y2 + 3);
    c.DrawRectangle(x1 + 3, y1 + 3, x2 - 3, y2 - 3);
}

void Mullion(Canvas& c, int x1, int y1, int x2, int y2) {
    c.SetPenWidth(1);
    c.DrawLine(x1 - 3, y1 + 3, x2 - 3, y2 - 3);
    c.DrawLine(x1 + 3, y1 + 3, x2 + 3, y2 - 3);
}

void Transom(Canvas& c, int x1, int y1, int x2, int y2) {
    c.SetPenWidth(1);
    c.DrawLine(x1 + 3, y1 - 3, x2 - 3, y2 - 3);
    c.DrawLine(x1 + 3, y1 + 3, x2 - 3, y2 + 3);
}

void ApexLeft(Canvas& c, int x1, int y1, int x2, int y2) {
    c.SetPenWidth(1);
    Inset s(x1, y1, x2, y2, 6);
    c.DrawRectangle(s.L, s.T, s.R, s.B);
    c.DrawLine(s.L, s.my, s.R, s.T);
    c.DrawLine(s.L, s.my, s.R, s.B);
}

void ApexRight(Canvas& c, int x1, int y1, int x2, int y2) {
    c.SetPenWidth(1);
    Inset s(x1, y1, x2, y2, 6);
    c.DrawRectangle(s.L, s.T, s.R, s.B);
    c.DrawLine(s.L, s.T, s.R, s.my);
    c.DrawLine(s.L, s.B, s.R, s.my);
}

void DiagonalMark(Canvas& c, int x1, int y1, int x2, int y2) {
    c.SetPenWidth(1);
    Inset s(x1, y1, x2, y2, 6);
    c.DrawRectangle(s.L, s.T, s.R, s.B);
    int cx = s.mx, cy = s.my;
    c.DrawLine(cx + 11, cy, cx, cy - 11);
    c.DrawLine(cx + 9, cy + 9, cx - 9, cy - 9);
    c.DrawLine(cx - 11, cy, cx, cy + 11);
}

void ApexBottom(Canvas& c, int x1, int y1, int x2, int y2) {
    c.SetPenWidth(1);
    Inset s(x1, y1, x2, y2, 6);
    c.DrawRectangle(s.L, s.T, s.R, s.B);
    c.DrawLine(s.L, s.T, s.mx, s.B);
    c.DrawLine(s.R, s.T, s.mx, s.B);
}

void ApexTop(Canvas& c, int x1, int y1, int x2, int y2) {
    c.SetPenWidth(1);
    Inset s(x1, y1, x2, y2, 6);
    c.DrawRectangle(s.L, s.T, s.R, s.B);
    c.DrawLine(s.mx, s.T, s.L, s.B);
    c.DrawLine(s.mx, s.T, s.R, s.B);
}

void SlidingPair(Canvas& c, int x1, int y1, int x2, int y2) {
    c.SetPenWidth(1);
    Inset s(x1, y1, x2, y2, 9);
    int ay = s.my;
    int mp = s.mx;
    double k = (mp - s.L) / 5.0;
    c.DrawRectangle(s.L, s.T, mp - 3, s.B);
    c.DrawRectangle(mp + 3, s.T, s.R, s.B);
    c.DrawLine(mp + 3, s.T - 6, mp + 3, s.B + 6);
    RightArrow(c, t(s.L + 2 * k), t(s.L + 4 * k), ay);
    LeftArrow(c, t(s.L + 6 * k), t(s.L + 8 * k), ay);
}

void SlidingQuad(Canvas& c, int x1, int y1, int x2, int y2) {
    c.SetPenWidth(1);
    Inset s(x1, y1, x2, y2, 9);
    int L = s.L, T = s.T, R = s.R, B = s.B, ay = s.my;
    double W = R - L;
    double q = W / 4.0;
    double k = (t(L + q) - L) / 5.0;
    int top = T - 6, bottom = B + 6;
    c.DrawRectangle(L, T, t(L + q - 3), B);
    c.DrawLine(t(L + q + 3), top, t(L + q + 3), bottom);
    c.DrawLine(t(L + q + 3), T, t(L + W / 2 - 3), T);
    c.DrawLine(t(L + q + 3), B, t(L + W / 2 - 3), B);
    c.DrawLine(t(L + 2 * q - 3), T, t(L + 2 * q - 3), B);
    c.DrawLine(t(L + 2 * q + 3), T, t(L + 2 * q + 3), B);
    c.DrawLine(t(L + 2 * q + 3), T, t(L + 3 * q - 3), T);
    c.DrawLine(t(L + 2 * q + 3), B, t(L + 3 * q - 3), B);
    c.DrawLine(t(L + 3 * q - 3), top, t(L + 3 * q - 3), bottom);
    c.DrawRectangle(t(L + 3 * q + 3), T, R, B);
    RightArrow(c, t(L + 2 * k), t(L + 4 * k), ay);
    LeftArrow(c, t(L + 6 * k), t(L + 8 * k), ay);
    RightArrow(c, t(L + 6 * W / 10), t(L + 7 * W / 10), ay);
    LeftArrow(c, t(L + 8 * W / 10), t(L + 9 * W / 10), ay);
}

void ApexBothSides(Canvas& c, int x1, int y1, int x2, int y2) {
    c.SetPenWidth(1);
    Inset s(x1, y1, x2, y2, 6);
    c.DrawRectangle(s.L, s.T, s.R, s.B);
    int left = t(s.L + (s.R - s.L) / 2.0 + 3);
    int right = t(s.L + (s.R - s.L) / 2.0 - 3);
    c.DrawLine(left, s.T, left, s.B);
    c.DrawLine(right, s.T, right, s.B);
    c.DrawLine(s.L, s.my, s.mx, s.T);
    c.DrawLine(s.L, s.my, s.mx, s.B);
    c.DrawLine(s.R, s.my, s.mx, s.T);
    c.DrawLine(s.R, s.my, s.mx, s.B);
}

void Seam(Canvas& c, int x1, int y1, int x2, int y2) {
    c.SetPenWidth(1);
    c.DrawLine(x1, y1, x2, y2);
}

void FreeLine(Canvas& c, int x1, int y1, int x2, int y2) { c.DrawLine(x1, y1, x2, y2); }

void FreeRectangle(Canvas& c, int x1, int y1, int x2, int y2) {
    c.DrawRectangle(x1, y1, x2, y2);
}

void Text(Canvas& c, int x, int y, const std::string& text, int inkColor, int sizeAtScale1,
          double viewScale) {
    c.SetFont("宋体", t(sizeAtScale1 / viewScale));
    c.SetWritePosition(x, y);
    c.SetTextColor(inkColor);
    c.SetTextBackground(kTransparent);
    c.WriteText(text);
}

}  // namespace kandrel::symbols
