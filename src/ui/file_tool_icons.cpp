/*
 * Paints the 20 by 20 pictures of the file toolbar. Pictures builds a static map from the buttons'
 * hint texts to painting functions once, and FileToolPicture runs the matching one on a fresh
 * transparent pixmap with antialiasing on. Helpers draw a page with a folded corner, a magnifier,
 * an arrowhead and a turning arrow, which several pictures share.
 */
#include "ui/file_tool_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <map>

namespace kandrel {

namespace {

constexpr int kSize = 20;
const QColor kInk(0x30, 0x30, 0x30);
const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kBlue(0x1A, 0x5F, 0xB4);
const QColor kYellow(0xE8, 0xB8, 0x30);
const QColor kGrey(0xA0, 0xA8, 0xB0);

using Painter = std::function<void(QPainter&)>;

// The page outline has its top-right corner cut 4 pixels each way and is filled with paper; the
// two lines after it draw the fold.
void Page(QPainter& p, QRect r) {
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 4, r.top());
    path.lineTo(r.right(), r.top() + 4);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawLine(r.right() - 4, r.top(), r.right() - 4, r.top() + 4);
    p.drawLine(r.right() - 4, r.top() + 4, r.right(), r.top() + 4);
}

void Magnifier(QPainter& p, QPoint centre, int radius) {
    p.setPen(QPen(kBlue, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius, radius);
    // The handle starts just inside the ring on the lower-right diagonal and runs 5 pixels further
    // out.
    p.drawLine(centre + QPoint(radius - 1, radius - 1), centre + QPoint(radius + 4, radius + 4));
}

void Arrowhead(QPainter& p, QPoint tip, int dx, int dy) {
    // dx and dy are the unit direction the arrow points; the barbs end 3 pixels back and 3 to
    // either side. For tip (16,7) pointing right (1,0) they end at (13,10) and (13,4).
    p.drawLine(tip, tip + QPoint(-dx * 3 + dy * 3, -dy * 3 + dx * 3));
    p.drawLine(tip, tip + QPoint(-dx * 3 - dy * 3, -dy * 3 - dx * 3));
}

// A half-turn arrow over the picture, its head pointing left (undo) or right (redo).
void TurnArrow(QPainter& p, bool left) {
    // For the right-pointing version the painter is mirrored about the vertical axis (x becomes 20
    // - x), so the same drawing serves both.
    if (!left) {
        p.translate(kSize, 0);
        p.scale(-1, 1);
    }
    p.setPen(QPen(kBlue, 2));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree: the arc starts at the bottom (-90) and sweeps 200
    // degrees counterclockwise, up round the right side and just past the top.
    p.drawArc(QRect(4, 4, 12, 11), -90 * 16, 200 * 16);
    // A short straight tail leaves from the arc's bottom end.
    p.drawLine(10, 15, 7, 15);
    p.setBrush(kBlue);
    p.setPen(QPen(kBlue, 1));
    // The filled head sits at the upper left, with its base where the arc ends.
    p.drawPolygon(QPolygon({{2, 6}, {8, 2}, {8, 10}}));
}

const std::map<std::string, Painter>& Pictures() {
    // Keys must equal a button's hint text exactly; std::map's lookup does no trimming or case
    // folding.
    static const std::map<std::string, Painter> pictures = {
        {"新建", [](QPainter& p) { Page(p, QRect(4, 2, 12, 16)); }},
        {"打开",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(kYellow);
             p.drawPolygon(QPolygon({{2, 5}, {7, 5}, {9, 7}, {17, 7}, {17, 16}, {2, 16}}));
             // A lighter yellow for the front flap, drawn over the back part.
             p.setBrush(kYellow.lighter(120));
             p.drawPolygon(QPolygon({{4, 9}, {19, 9}, {17, 16}, {2, 16}}));
         }},
        {"保存",
         [](QPainter& p) {
             // A blue body with two paper boxes inside, the upper one touching the top edge.
             p.setPen(QPen(kInk, 1));
             p.setBrush(kBlue);
             p.drawRect(3, 3, 14, 14);
             p.setBrush(kPaper);
             p.drawRect(6, 3, 8, 5);
             p.drawRect(5, 11, 10, 6);
         }},
        {"打印",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(kPaper);
             p.drawRect(6, 2, 8, 6);
             // The grey body is drawn between the two paper sheets, so the lower sheet lies over
             // it.
             p.setBrush(kGrey);
             p.drawRect(2, 8, 16, 7);
             p.setBrush(kPaper);
             p.drawRect(6, 12, 8, 6);
         }},
        {"打印预览",
         [](QPainter& p) {
             Page(p, QRect(2, 2, 11, 15));
             Magnifier(p, QPoint(11, 10), 4);
         }},
        {"打包发布",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(kYellow.lighter(115));
             p.drawRect(3, 7, 14, 10);
             p.drawPolygon(QPolygon({{3, 7}, {6, 3}, {14, 3}, {17, 7}}));
             p.drawLine(10, 7, 10, 17);
         }},
        {"剪切",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QPoint(6, 15), 2, 2);
             p.drawEllipse(QPoint(14, 15), 2, 2);
             p.drawLine(7, 13, 13, 3);
             p.drawLine(13, 13, 7, 3);
         }},
        {"复制到剪切板",
         [](QPainter& p) {
             // Two overlapping pages; the second, painted last, covers the first one's lower
             // right.
             Page(p, QRect(2, 2, 10, 12));
             Page(p, QRect(8, 6, 10, 12));
         }},
        {"从剪切板里粘贴",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(kYellow);
             p.drawRect(3, 4, 12, 14);
             p.setBrush(kGrey);
             p.drawRect(6, 2, 6, 4);
             Page(p, QRect(9, 8, 9, 10));
         }},
        {"匹配",
         [](QPainter& p) {
             p.setPen(QPen(kBlue, 2));
             p.drawLine(3, 7, 16, 7);
             Arrowhead(p, QPoint(16, 7), 1, 0);
             p.drawLine(17, 13, 4, 13);
             Arrowhead(p, QPoint(4, 13), -1, 0);
         }},
        {"撤销", [](QPainter& p) { TurnArrow(p, true); }},
        {"重做", [](QPainter& p) { TurnArrow(p, false); }},
        {"拖动",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.drawLine(10, 2, 10, 18);
             p.drawLine(2, 10, 18, 10);
             // Heads point outward on all four ends of the cross.
             Arrowhead(p, QPoint(10, 2), 0, -1);
             Arrowhead(p, QPoint(10, 18), 0, 1);
             Arrowhead(p, QPoint(2, 10), -1, 0);
             Arrowhead(p, QPoint(18, 10), 1, 0);
         }},
        {"缩放", [](QPainter& p) { Magnifier(p, QPoint(8, 8), 5); }},
        {"居中",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(Qt::NoBrush);
             p.drawRect(2, 2, 16, 16);
             p.setPen(QPen(kBlue, 1));
             p.drawRect(6, 6, 8, 8);
             p.drawLine(10, 3, 10, 17);
             p.drawLine(3, 10, 17, 10);
         }},
        {"门窗特性",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(kPaper);
             p.drawRect(3, 2, 14, 16);
             p.drawLine(10, 2, 10, 18);
             p.setPen(QPen(kBlue, 1));
             p.drawLine(4, 10, 9, 3);
             p.drawLine(4, 10, 9, 17);
         }},
        {"设计中心",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(Qt::NoBrush);
             p.drawLine(10, 3, 4, 17);
             p.drawLine(10, 3, 16, 17);
             p.drawEllipse(QPoint(10, 4), 2, 2);
             p.setPen(QPen(kBlue, 1));
             // An arc across the lower part, from 200 to 340 degrees.
             p.drawArc(QRect(4, 8, 12, 10), 200 * 16, 140 * 16);
         }},
        {"数据中心",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(kBlue.lighter(160));
             p.drawRect(4, 5, 12, 11);
             // The bottom and top ellipses are drawn after the body so they sit over its edges;
             // the half arc below traces a middle band.
             p.drawEllipse(QRect(4, 13, 12, 5));
             p.drawEllipse(QRect(4, 2, 12, 5));
             p.drawArc(QRect(4, 8, 12, 5), 180 * 16, 180 * 16);
         }},
    };
    return pictures;
}

}  // namespace

QPixmap FileToolPicture(const std::string& hint) {
    auto it = Pictures().find(hint);
    // Unknown hints give a null pixmap.
    if (it == Pictures().end()) return {};
    QPixmap picture(kSize, kSize);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    it->second(p);
    return picture;
}

}  // namespace kandrel
