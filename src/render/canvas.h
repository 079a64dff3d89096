// The drawing surface the renderer and the tools draw on: exactly the operations they use.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace kandrel {

enum class PenStyle { Solid, Dotted, DashDot };

// System pointers (Cross, Arrow, Text = I-beam, Move = four-way arrow, Hand) and the program's
// own: Pan is the middle-button pan picture, the rest are the drawing tools' cursors.
enum class PointerShape {
    Cross,
    Arrow,
    Pan,
    Frame,
    Mullion,
    Transom,
    Symbol,
    Text,
    Move,
    Hand,
    HSplice,
    VSplice,
    Delete,
};

constexpr std::int32_t kTransparent = static_cast<std::int32_t>(0xFF000000u);

// Pixels copied out of a canvas: row-major 0x00BBGGRR colours.
struct PixelBlock {
    int width = 0;
    int height = 0;
    std::vector<std::int32_t> pixels;
    std::int32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

class Canvas {
public:
    virtual ~Canvas() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // A repaint brackets its drawing with these, so a canvas may keep its drawing tools open
    // for the whole frame. Frames nest; only the outermost counts.
    virtual void BeginFrame() {}
    virtual void EndFrame() {}

    virtual void Clear() = 0;
    // Coordinates are reals: a pixel canvas truncates them toward zero, paper keeps them.
    virtual void DrawLine(double x1, double y1, double x2, double y2) = 0;
    virtual void DrawRectangle(double x1, double y1, double x2, double y2) = 0;
    virtual void InvertRectangle(int x1, int y1, int x2, int y2) = 0;
    // An arc about (cx, cy) of radius r from `startDeg`, `sweepDeg` degrees on (counter-clockwise
    // as seen, 0 at three o'clock; 360 is a circle). Canvases without arcs get short lines.
    virtual void DrawArc(double cx, double cy, double r, double startDeg, double sweepDeg) {
        const int steps = std::clamp(static_cast<int>(std::fabs(sweepDeg) / 3), 4, 240);
        double px = cx + r * std::cos(startDeg * kRadiansPerDegree);
        double py = cy - r * std::sin(startDeg * kRadiansPerDegree);
        for (int i = 1; i <= steps; ++i) {
            const double a = (startDeg + sweepDeg * i / steps) * kRadiansPerDegree;
            const double x = cx + r * std::cos(a), y = cy - r * std::sin(a);
            DrawLine(px, py, x, y);
            px = x, py = y;
        }
    }
    static constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;
    virtual void SetWritePosition(double x, double y) = 0;
    // "\r", "\n" or "\r\n" starts a new line one text height + 2 pixels lower.
    virtual void WriteText(const std::string& text) = 0;

    virtual void SetPenStyle(PenStyle style) = 0;
    // The style the last drawing left; box selection depends on it.
    virtual PenStyle CurrentPenStyle() const = 0;
    virtual void SetPenWidth(int width) = 0;
    virtual void SetPenColor(std::int32_t color) = 0;
    // kTransparent for no fill.
    virtual void SetBrushColor(std::int32_t color) = 0;
    virtual void SetTextColor(std::int32_t color) = 0;
    // A colour or kTransparent.
    virtual void SetTextBackground(std::int32_t color) = 0;
    virtual void SetFont(const std::string& face, int points) = 0;

    // True where the drawing must measure to scale (paper, vector files): symbols keep real
    // coordinates and a frame's outer line is its true edge. The screen keeps its pixel look.
    virtual bool MeasuresToScale() const { return false; }

    virtual std::int32_t ReadPixel(int x, int y) const = 0;
    virtual void SetPointerShape(PointerShape shape) = 0;

    // A plain copy of the rectangle; pixels outside the canvas come out white. Canvases that
    // hold their picture in memory override this with a faster copy.
    virtual PixelBlock CopyRectangle(int left, int top, int width, int height) const {
        PixelBlock block;
        block.width = width > 0 ? width : 0;
        block.height = height > 0 ? height : 0;
        block.pixels.resize(static_cast<std::size_t>(block.width) * block.height);
        for (int y = 0; y < block.height; ++y)
            for (int x = 0; x < block.width; ++x) {
                const std::int32_t c = ReadPixel(left + x, top + y);
                block.pixels[static_cast<std::size_t>(y) * block.width + x] =
                    c < 0 ? 0xFFFFFF : c;
            }
        return block;
    }
};

// BeginFrame now, EndFrame at the end of the scope.
class CanvasFrame {
public:
    explicit CanvasFrame(Canvas& canvas) : canvas_(canvas) { canvas_.BeginFrame(); }
    ~CanvasFrame() { canvas_.EndFrame(); }
    CanvasFrame(const CanvasFrame&) = delete;
    CanvasFrame& operator=(const CanvasFrame&) = delete;

private:
    Canvas& canvas_;
};

}  // namespace kandrel
