// The drawing surface the renderer and the tools draw on: exactly the operations they use.
#pragma once

#include <cstdint>
#include <string>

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

class Canvas {
public:
    virtual ~Canvas() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;

    virtual void Clear() = 0;
    virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
    virtual void DrawRectangle(int x1, int y1, int x2, int y2) = 0;
    virtual void InvertRectangle(int x1, int y1, int x2, int y2) = 0;
    virtual void SetWritePosition(int x, int y) = 0;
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

    virtual std::int32_t ReadPixel(int x, int y) const = 0;
    virtual void SetPointerShape(PointerShape shape) = 0;
};

}  // namespace kandrel
