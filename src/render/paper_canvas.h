// A Canvas over any QPainter (a page, a PDF, an SVG, a picture) for drawing the whole drawing
// outside the screen. Coordinates are the drawing's canvas pixels; the painter's transform
// places them. On paper, pen widths come from the kind of line in millimetres, not from pixels.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>

#include "render/canvas.h"
#include "render/canvas_style.h"

namespace kandrel {

// What a line belongs to, for its weight on paper.
enum class LineKind { Frame, Bar, Seam, Symbol, Free, Dimension };

class PaperCanvas : public Canvas {
public:
    // `painter` may be null: then nothing is drawn and only the bounds are measured.
    // `millimetresPerPixel` is one canvas pixel's size on paper; 0 keeps the screen's pixel pen
    // widths and unsmoothed drawing (the same pixels as the screen at scale 1).
    PaperCanvas(QPainter* painter, int width, int height, double millimetresPerPixel);

    int Width() const override { return width_; }
    int Height() const override { return height_; }

    // Fills the canvas's area with white.
    void Clear() override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    void DrawRectangle(double x1, double y1, double x2, double y2) override;
    void InvertRectangle(int x1, int y1, int x2, int y2) override;
    void DrawArc(double cx, double cy, double r, double startDeg, double sweepDeg) override;
    void SetWritePosition(double x, double y) override;
    void WriteText(const std::string& text) override;

    void SetPenStyle(PenStyle style) override { style_.penStyle = style; }
    PenStyle CurrentPenStyle() const override { return style_.penStyle; }
    void SetPenWidth(int width) override { style_.penWidth = width; }
    void SetPenColor(std::int32_t color) override { style_.penColor = color; }
    void SetBrushColor(std::int32_t color) override { style_.brushColor = color; }
    void SetTextColor(std::int32_t color) override { style_.textColor = color; }
    void SetTextBackground(std::int32_t color) override { style_.textBackground = color; }
    void SetFont(const std::string& face, int points) override;

    // Paper has no pixels to read back (-1, as outside a canvas) unless it is a picture.
    std::int32_t ReadPixel(int x, int y) const override;
    void SetPointerShape(PointerShape) override {}
    bool MeasuresToScale() const override { return OnPaper(); }

    // The picture behind the painter, when there is one, for ReadPixel.
    void SetImage(const QImage* image) { image_ = image; }
    void SetLineKind(LineKind kind) { kind_ = kind; }
    static double WeightMillimetres(LineKind kind);
    // Everything drawn so far, in canvas pixels; empty when nothing was drawn.
    QRectF Bounds() const { return bounds_; }

private:
    QPen MakePen() const;
    void Include(const QRectF& r) { bounds_ |= r.normalized(); }
    bool OnPaper() const { return millimetresPerPixel_ > 0; }

    QPainter* painter_;
    const QImage* image_ = nullptr;
    int width_, height_;
    double millimetresPerPixel_;
    LineKind kind_ = LineKind::Free;
    CanvasStyle style_;
    QRectF bounds_;
};

}  // namespace kandrel
