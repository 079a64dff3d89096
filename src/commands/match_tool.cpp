/*
 * Implements 匹配, which copies the filled-in matched columns of a source element onto each element
 * clicked after it. StartMatch sets the pending command and resets matchSource. MatchClick finds
 * the row under the pointer with PickElement; while matchSource leads to no row it takes the click
 * as the source, and after that each click copies the values onto the clicked row. matchSource
 * holds a row serial, not a row index, and it is looked up again on every click. Each copy is one
 * Edit, followed by a repaint and a refresh of the entity list.
 */
#include "commands/match_tool.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/number_text.h"

namespace kandrel {

namespace {

// Pick slack in screen pixels, used both as the greatest segment distance and as the margin around
// a text box.
constexpr double kPickTolerance = 4;

// The projection parameter t is clamped to 0..1, so a point beyond an end measures to that end;
// e.g. P(5,3) against A(0,0)-B(10,0) gives t 0.5 and distance 3.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
    // A zero-length segment would divide by zero, so it is measured as the point A.
    const double t = length2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / length2, 0.0, 1.0)
                                 : 0.0;
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// The box a text covers: its anchor is the top-left corner; CJK characters are as wide as the
// font is high, others half that.
bool InTextBox(const EntityTable& t, int row, const ViewTransform& view, double x, double y) {
    // The size is divided by the view scale and then taken from points to pixels at 96 per inch;
    // e.g. size 12 at scale 1 gives 16 pixels high, and the 4-pixel floor keeps tiny text
    // pickable.
    const double points = t.ReadReal(row, kTextSize) / view.ViewScale();
    const double height = std::max(points * 96 / 72, 4.0);
    double width = 0;
    // Walks the bytes as UTF-8: ASCII bytes add half a height, lead bytes add a full height, and
    // continuation bytes (10xxxxxx) add nothing, so a three-byte character counts once.
    for (unsigned char c : t.Read(row, kUnitNo))
        if (c < 0x80) width += height / 2;
        else if ((c & 0xC0) != 0x80) width += height;
    const double left = view.ScreenX(t.ReadReal(row, kX1)), top = view.ScreenY(t.ReadReal(row, kY1));
    return x >= left - kPickTolerance && x <= left + width + kPickTolerance &&
           y >= top - kPickTolerance && y <= top + height + kPickTolerance;
}

// The columns 匹配 hands on for an element of this type.
std::vector<int> MatchedColumns(std::string_view typeCode) {
    // An empty list makes MatchClick refuse the element, both as a source and as a target.
    if (typeCode == "17") return {kInkColor, kTextSize};
    return {};
}

void Say(Workbench& bench, const char* line) {
    bench.ports.commandLog.Append(std::string(line) + "\r\n");
}

}  // namespace

// Rows go from the last down to row 1, so where elements overlap the later row wins; type codes
// not listed here are never hit.
int PickElement(const EntityTable& t, const ViewTransform& view, int x, int y) {
    for (int row = t.RowCount() - 1; row >= 1; --row) {
        const std::string_view code = t.Read(row, kTypeCode);
        const double x1 = view.ScreenX(t.ReadReal(row, kX1)), y1 = view.ScreenY(t.ReadReal(row, kY1));
        const double x2 = view.ScreenX(t.ReadReal(row, kX2)), y2 = view.ScreenY(t.ReadReal(row, kY2));
        bool hit = false;
        if (code == "17") {
            hit = InTextBox(t, row, view, x, y);
        } else if (code == "0" || code == "34") {
            // Only the outline counts here: the least distance to the four screen-space sides, so
            // a click deep inside the rectangle picks nothing.
            hit = std::min({SegmentDistance(x, y, x1, y1, x2, y1), SegmentDistance(x, y, x2, y1, x2, y2),
                            SegmentDistance(x, y, x2, y2, x1, y2),
                            SegmentDistance(x, y, x1, y2, x1, y1)}) <= kPickTolerance;
        } else if (code == "1" || code == "2" || code == "-1" || code == "-2" || code == "33") {
            hit = SegmentDistance(x, y, x1, y1, x2, y2) <= kPickTolerance;
        }
        if (hit) return row;
    }
    return -1;
}

void StartMatch(Workbench& bench) {
    bench.state.pendingCommand = pending::kMatch;
    // Resetting matchSource makes the first click after the start choose the source.
    bench.state.matchSource = 0;
    bench.canvas.SetPointerShape(PointerShape::Cross);
    Say(bench, "│匹配│ 点选源图元，再点选要匹配的图元，Esc 结束");
}

void MatchClick(Workbench& bench, int x, int y) {
    const EntityTable& t = bench.table;
    const int row = PickElement(t, bench.state.view, x, y);
    if (row < 0) return;
    // The serial is looked up again on each click, so the same element is found even if rows have
    // shifted; a negative result means no source has been chosen yet.
    const int source = t.RowOfSerial(bench.state.matchSource);
    if (source < 0) {
        if (MatchedColumns(t.Read(row, kTypeCode)).empty()) {
            Say(bench, "该图元没有颜色和字体大小，请点选文字作为源图元");
            return;
        }
        bench.state.matchSource = t.RowSerial(row);
        Say(bench, "源图元已选定，请点选要匹配的图元");
        return;
    }
    std::vector<int> columns;
    for (int column : MatchedColumns(t.Read(row, kTypeCode)))
        if (!t.Read(source, column).empty()) columns.push_back(column);
    // A click on the source itself is ignored silently; a target with nothing to receive gets a
    // log line instead.
    if (row == source || columns.empty()) {
        if (row != source) Say(bench, "该图元没有可匹配的属性");
        return;
    }
    // All columns are written in one Edit, so each matched element is one undo step.
    bench.Edit("匹配", [&] {
        for (int column : columns) bench.Editing().Write(row, column, std::string(t.Read(source, column)));
    });
    bench.Repaint();
    bench.Panel().RefreshEntityList();
}

}  // namespace kandrel
