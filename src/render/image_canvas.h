// The Canvas on a QImage: RGB32, no antialiasing, 96 dots per inch so that points become the
// pixels the users are used to. The canvas widget only shows this image.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainter>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "render/canvas.h"
#include "render/canvas_style.h"

namespace kandrel {

class ImageCanvas : public Canvas {
public:
    ImageCanvas(int width, int height);

    int Width() const override { return image_.width(); }
    int Height() const override { return image_.height(); }

    // Inside a frame one painter stays open on the image and the changed callback runs once,
    // at its end.
    void BeginFrame() override;
    void EndFrame() override;

    void Clear() override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    void DrawRectangle(double x1, double y1, double x2, double y2) override;
    void InvertRectangle(int x1, int y1, int x2, int y2) override;
    void DrawArc(double cx, double cy, double r, double startDeg, double sweepDeg) override;
    void SetWritePosition(double x, double y) override;
    void WriteText(const std::string& text) override;

    void SetPenStyle(PenStyle style) override;
    PenStyle CurrentPenStyle() const override { return style_.penStyle; }
    void SetPenWidth(int width) override;
    void SetPenColor(std::int32_t color) override;
    void SetBrushColor(std::int32_t color) override { style_.brushColor = color; }
    void SetTextColor(std::int32_t color) override { style_.textColor = color; }
    void SetTextBackground(std::int32_t color) override { style_.textBackground = color; }
    void SetFont(const std::string& face, int points) override;

    std::int32_t ReadPixel(int x, int y) const override;
    void SetPointerShape(PointerShape shape) override;
    PixelBlock CopyRectangle(int left, int top, int width, int height) const override;

    // Plain copies onto this canvas with their top-left corner at (x, y); what falls outside
    // is dropped.
    void DrawPixels(const PixelBlock& block, int x, int y);
    void DrawImage(const QImage& image, int x, int y);

    // Keeps the picture where it overlaps; new area is background.
    void Resize(int width, int height);
    const QImage& Image() const {
        ClosePainter();
        return image_;
    }
    PointerShape CurrentPointer() const { return pointer_; }
    int PenWidth() const { return style_.penWidth; }
    // Called after every change to the picture or the pointer, so a widget can update.
    void SetChangedCallback(std::function<void()> callback) { changed_ = std::move(callback); }
    // Size of a text line in the current font, as WriteText lays it out.
    int TextHeight() const;
    int TextWidth(const std::string& text) const;

    static QColor ToQColor(std::int32_t bgr);
    static Qt::PenStyle ToQtPenStyle(PenStyle style);
    static std::int32_t FromQRgb(QRgb rgb);

private:
    void Changed();
    QPen MakePen() const;
    // The painter on the image, opened when first needed; outside a frame each drawing call
    // closes it again (Drawn), so the image is never held by a painter between calls.
    QPainter& Painter();
    void ClosePainter() const;
    void Drawn();
    // The pen of lines and outlines, rebuilt only when its colour, width or style changed.
    void UseLinePen(QPainter& p);
    void UseFont(QPainter& p);
    const QFontMetrics& Metrics() const;
    void ReadLineMetrics() const;
    // The pixels Qt's raster engine sets for a shape drawn in black, relative to the shape's
    // anchor, as runs along the rows. The engine's result does not change when a shape moves
    // by whole pixels, so a frame draws repeated shapes (the same arrows, ticks, outlines and
    // labels all over a drawing) by copying these runs, not by asking Qt pixel by pixel.
    struct Stamp {
        struct Run {
            int dy, dx, length;
        };
        std::vector<Run> runs;
        int left = 0, top = 0, right = 0, bottom = 0;
        // False when a pixel came out neither black nor white (blended: the colour would
        // matter) or the shape reached the scratch picture's edge; Qt then draws it.
        bool usable = false;
    };
    // The stamp of what `paint` draws in black on a white w x h picture with the anchor at
    // `anchor`.
    static Stamp TakeStamp(int w, int h, QPoint anchor, const std::function<void(QPainter&)>& paint);
    bool StampFitsImage(const Stamp& stamp, int x, int y) const;
    void CopyStamp(const Stamp& stamp, int x, int y, std::int32_t color);
    // A line of text laid out once in a font: its glyphs, the baseline at y = 0, its width,
    // and, once written in a frame, its glyph pixels from the line's top-left corner.
    struct ShapedLine {
        QList<QGlyphRun> runs;
        int advance = 0;
        // Written by the painter as paper writes it: a layout would break or shift this line.
        bool asPaper = false;
        mutable std::optional<Stamp> glyphs;
    };
    const ShapedLine& Shaped(const QString& line) const;
    enum class StampShape { Line, Outline };
    // The stamp of a line or a rectangle outline from (0, 0) to (dx, dy) in the current pen
    // style, or null when the shape is too large to keep.
    const Stamp* StampFor(StampShape shape, int dx, int dy);
    // Inside a frame, draws the shape from its stamp when it lies wholly inside the image;
    // false leaves it to Qt.
    bool DrawStamped(StampShape shape, int x1, int y1, int x2, int y2);
    bool WriteStamped(const ShapedLine& shaped, int x, int top, bool opaque);
    bool IsTransparentBrush() const { return (static_cast<std::uint32_t>(style_.brushColor) >> 24) != 0; }
    static bool IsRealColorValue(std::int32_t c) { return (static_cast<std::uint32_t>(c) >> 24) == 0; }

    QImage image_;
    CanvasStyle style_;
    std::string fontFace_ = "宋体";
    int fontPoints_ = 9;
    mutable std::optional<QFontMetrics> metrics_;
    // Lines already laid out, by font: labels repeat the same few numbers.
    mutable std::map<std::pair<std::string, int>, QHash<QString, ShapedLine>> shapes_;
    mutable QHash<QString, ShapedLine>* fontShapes_ = nullptr;
    mutable int shapeCount_ = 0;
    std::unordered_map<std::uint64_t, Stamp> stamps_;
    long long stampRuns_ = 0;
    // Of the current font, read once rather than on every line written.
    mutable int lineHeight_ = -1, ascent_ = 0;
    mutable std::unique_ptr<QPainter> painter_;
    QPen linePen_;
    bool linePenStale_ = true;
    // What the open painter holds, so that unchanged settings are not set again.
    bool painterHasLinePen_ = false;
    bool painterHasFont_ = false;
    int frameDepth_ = 0;
    bool changedInFrame_ = false;
    PointerShape pointer_ = PointerShape::Cross;
    std::function<void()> changed_;
};

}  // namespace kandrel
