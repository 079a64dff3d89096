/*
 * Paints the 20 by 20 pictures of the drawing toolbar. Pictures builds a static map from
 * tool_action keys to painting functions on its first call, and DrawingToolPicture runs the one
 * for a key on a fresh transparent pixmap. Shared helpers draw frame profiles, arrows and the
 * pane-symbol sash. Each picture sets its pen through Pen, which also clears the brush, so a
 * picture that wants a fill must set the brush after calling it.
 */
#include "ui/drawing_tool_icons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <functional>
#include <map>
#include <vector>

#include "commands/drawing_tools.h"

namespace kandrel {

namespace {

constexpr int kSize = 20;
const QColor kInk(0x20, 0x20, 0x20);
const QColor kAccent(0x1A, 0x5F, 0xB4);
const QColor kRed(0xC8, 0x1E, 0x1E);

using Painter = std::function<void(QPainter&)>;

void Pen(QPainter& p, const QColor& c, int width = 1, Qt::PenStyle style = Qt::SolidLine) {
    // Square caps and miter joins keep the ends and corners of one-pixel lines square.
    p.setPen(QPen(c, width, style, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
}

// A frame profile: the outline and the inner contour, as the canvas draws a frame.
void FrameOutline(QPainter& p, QRect r) {
    Pen(p, kInk);
    p.drawRect(r);
    // The inner contour sits 2 pixels inside the outline on every side.
    p.drawRect(r.adjusted(2, 2, -2, -2));
}

void Arrow(QPainter& p, QPoint from, QPoint to) {
    p.drawLine(from, to);
    // dx and dy point back from the tip, against the direction of travel: from (9,9) to (9,1)
    // gives dx 0 and dy 2, so the barbs run from (9,1) to (7,3) and (11,3).
    const int dx = to.x() > from.x() ? -2 : (to.x() < from.x() ? 2 : 0);
    const int dy = to.y() > from.y() ? -2 : (to.y() < from.y() ? 2 : 0);
    // A horizontal arrow gets barbs above and below the tip; every other arrow, diagonal ones
    // included, gets them left and right.
    if (dy == 0) {
        p.drawLine(to, to + QPoint(dx, -2));
        p.drawLine(to, to + QPoint(dx, 2));
    } else {
        p.drawLine(to, to + QPoint(-2, dy));
        p.drawLine(to, to + QPoint(2, dy));
    }
}

// The sash box of the pane symbols, with the symbol's own lines inside.
const QRect kSash(3, 2, 13, 15);
// R and B are kSash's left plus width (3 + 13) and top plus height (2 + 15), which is where
// drawRect puts the right and bottom lines of a one-pixel outline; MX and MY lie about halfway
// between.
const int L = 3, T = 2, R = 16, B = 17, MX = 9, MY = 9;

// The sash outline of a pane symbol with the symbol's own lines inside it.
Painter Sash(std::vector<QLine> lines) {
    // The lines are copied into the function, so the vector may go away once Sash returns.
    return [lines](QPainter& p) {
        Pen(p, kInk);
        p.drawRect(kSash);
        Pen(p, kAccent);
        for (const QLine& line : lines) p.drawLine(line);
    };
}

const std::map<std::string, Painter>& Pictures() {
    namespace a = tool_action;
    static const std::map<std::string, Painter> pictures = {
        {a::kSelect,
         [](QPainter& p) {
             // The white pen outlines the ink-filled pointer shape.
             Pen(p, Qt::white);
             p.setBrush(kInk);
             p.drawPolygon(QPolygon({{5, 2}, {5, 16}, {8, 13}, {10, 18}, {12, 17}, {10, 12},
                                     {14, 12}}));
         }},
        {a::kFrame, [](QPainter& p) { FrameOutline(p, QRect(2, 3, 15, 13)); }},
        {a::kTransom,
         [](QPainter& p) {
             FrameOutline(p, QRect(2, 2, 15, 15));
             Pen(p, kAccent);
             p.drawLine(4, 8, 15, 8);
             p.drawLine(4, 11, 15, 11);
         }},
        {a::kMullion,
         [](QPainter& p) {
             FrameOutline(p, QRect(2, 2, 15, 15));
             Pen(p, kAccent);
             p.drawLine(8, 4, 8, 15);
             p.drawLine(11, 4, 11, 15);
         }},
        {a::kHSplice,
         [](QPainter& p) {
             FrameOutline(p, QRect(2, 1, 15, 7));
             FrameOutline(p, QRect(2, 11, 15, 7));
             Pen(p, kRed);
             p.drawLine(0, 9, 19, 9);
         }},
        {a::kVSplice,
         [](QPainter& p) {
             FrameOutline(p, QRect(1, 2, 7, 15));
             FrameOutline(p, QRect(11, 2, 7, 15));
             Pen(p, kRed);
             p.drawLine(9, 0, 9, 19);
         }},
        {a::kDelete,
         [](QPainter& p) {
             Pen(p, kRed, 3);
             p.drawLine(4, 4, 15, 15);
             p.drawLine(15, 4, 4, 15);
         }},
        {a::kCopy,
         [](QPainter& p) {
             Pen(p, kInk);
             p.drawRect(2, 2, 10, 10);
             // The white fill hides the first square's lines where the second overlaps it, so the
             // second appears in front.
             p.fillRect(7, 7, 11, 11, Qt::white);
             p.drawRect(7, 7, 10, 10);
         }},
        {a::kMirror,
         [](QPainter& p) {
             Pen(p, kInk);
             p.setBrush(kInk);
             p.drawPolygon(QPolygon({{8, 4}, {8, 16}, {2, 16}}));
             // Pen is called again to drop the ink brush, so the right triangle stays hollow
             // beside the filled left one.
             Pen(p, kInk);
             p.drawPolygon(QPolygon({{11, 4}, {11, 16}, {17, 16}}));
             Pen(p, kAccent, 1, Qt::DashLine);
             p.drawLine(9, 1, 9, 19);
         }},
        {a::kMove,
         [](QPainter& p) {
             Pen(p, kInk);
             Arrow(p, {9, 9}, {9, 1});
             Arrow(p, {9, 9}, {9, 17});
             Arrow(p, {9, 9}, {1, 9});
             Arrow(p, {9, 9}, {17, 9});
         }},
        {a::kLine,
         [](QPainter& p) {
             Pen(p, kInk);
             p.drawLine(3, 16, 16, 3);
             p.fillRect(2, 15, 3, 3, kAccent);
             p.fillRect(15, 2, 3, 3, kAccent);
         }},
        {a::kRectangle,
         [](QPainter& p) {
             Pen(p, kInk);
             p.drawRect(2, 4, 15, 11);
         }},
        {a::kArc,
         [](QPainter& p) {
             p.setRenderHint(QPainter::Antialiasing);
             Pen(p, kInk, 2);
             // Angles are in sixteenths of a degree: the arc starts at 30 degrees and sweeps 120
             // counterclockwise, the top of an ellipse taller than the pixmap.
             p.drawArc(QRect(3, 5, 14, 20), 30 * 16, 120 * 16);
         }},
        {a::kCircle,
         [](QPainter& p) {
             p.setRenderHint(QPainter::Antialiasing);
             Pen(p, kInk, 2);
             p.drawEllipse(QRect(3, 3, 13, 13));
         }},
        {a::kText,
         [](QPainter& p) {
             QFont font;
             font.setPixelSize(17);
             font.setBold(true);
             p.setFont(font);
             Pen(p, kInk);
             p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, QStringLiteral("A"));
         }},
        {a::kDimensionMode,
         [](QPainter& p) {
             Pen(p, kAccent);
             p.drawLine(2, 3, 2, 12);
             p.drawLine(17, 3, 17, 12);
             // Two arrows run from the middle out to the extension lines at x 2 and 17, below the
             // label.
             Arrow(p, {9, 10}, {3, 10});
             Arrow(p, {10, 10}, {16, 10});
             QFont font;
             font.setPixelSize(9);
             p.setFont(font);
             Pen(p, kInk);
             p.drawText(QRect(0, 0, kSize, 9), Qt::AlignCenter, QStringLiteral("1A"));
             p.drawLine(2, 16, 17, 16);
         }},
        // Pane symbols, in the shapes the canvas draws them.
        {a::Symbol(3), Sash({{L, MY, R, T}, {L, MY, R, B}})},
        {a::Symbol(4), Sash({{L, T, R, MY}, {L, B, R, MY}})},
        {a::Symbol(5),
         Sash({{MX + 5, MY, MX, MY - 5}, {MX + 4, MY + 4, MX - 4, MY - 4}, {MX - 5, MY, MX, MY + 5}})},
        {a::Symbol(6), Sash({{L, T, MX, B}, {R, T, MX, B}})},
        {a::Symbol(7), Sash({{MX, T, L, B}, {MX, T, R, B}})},
        {a::Symbol(8),
         [](QPainter& p) {
             Pen(p, kInk);
             p.drawRect(1, 3, 8, 13);
             p.drawRect(10, 3, 8, 13);
             Pen(p, kAccent);
             Arrow(p, {2, 9}, {7, 9});
             Arrow(p, {17, 9}, {12, 9});
         }},
        {a::Symbol(9),
         [](QPainter& p) {
             Pen(p, kInk);
             // Four boxes side by side across the whole width.
             for (int x : {0, 5, 10, 15}) p.drawRect(x, 3, 4, 13);
             Pen(p, kAccent);
             Arrow(p, {1, 9}, {4, 9});
             Arrow(p, {18, 9}, {15, 9});
         }},
        {a::Symbol(10),
         Sash({{MX, T, MX, B}, {L, MY, MX, T}, {L, MY, MX, B}, {R, MY, MX, T}, {R, MY, MX, B}})},
    };
    return pictures;
}

}  // namespace

QPixmap DrawingToolPicture(const std::string& actionKey) {
    auto it = Pictures().find(actionKey);
    // Unknown keys give a null pixmap, not an empty transparent one.
    if (it == Pictures().end()) return {};
    QPixmap picture(kSize, kSize);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    // No antialiasing is set here, so only the arc and circle pictures, which turn it on
    // themselves, are smoothed.
    it->second(p);
    return picture;
}

}  // namespace kandrel
