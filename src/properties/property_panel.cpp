/*
 * Lists the drawing's entities, lets one be chosen, draws grips on it and fills a name/value sheet
 * for it by kind: frame, transom, mullion or text, judged by the prefix of its list text. Each
 * item keeps the row's serial, not its row number, and ChosenRow looks the row up again from that
 * serial every time. ApplyPropertyEdit turns the text typed into the sheet row at propertyRow_
 * into a change inside bench_.Edit. A frame is resized together with what lies inside it, and a
 * bar is moved to a distance from its unit's top or left edge. The sheet is then refilled from the
 * table.
 */
#include "properties/property_panel.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "document/frame_shape.h"
#include "document/number_text.h"
#include "properties/property_formula.h"

namespace kandrel {

namespace {

// Matched against the start of an item's list text, which begins with the row's kind name.
constexpr std::string_view kFrame = "外框";
constexpr std::string_view kTransom = "横梃";
constexpr std::string_view kMullion = "竖梃";
constexpr std::string_view kText = "文字";
// The rows an arched or round frame adds after 高.
constexpr const char* kRiseRow = "拱高";
constexpr const char* kRadiusRow = "半径";
// Each grip is a square reaching this many pixels each way from its point.
constexpr int kGripHalf = 4;
constexpr std::int32_t kGripColor = 255;

bool BeginsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool IsTextRow(const EntityTable& table, int row) {
    return table.Read(row, kTypeCode) == TypeCodeText(EntityType::Text);
}

// A text whose content is a unit number is not part of that unit.
double UnitEdge(const EntityTable& table, int unit, int column1, int column2) {
    // The unit number is compared as text, so a unit stored as "03" would not match "3". Row 0 is
    // never read. If the unit has no rows other than text rows, the result is 0. For example, a
    // frame at y 100..1500 and a transom at y 800 give a top of 100.
    const std::string unitText = FormatInt(unit);
    bool found = false;
    double edge = 0;
    for (int i = 1; i < table.RowCount(); ++i) {
        if (table.Read(i, kUnitNo) != unitText || IsTextRow(table, i)) continue;
        for (int column : {column1, column2}) {
            const double v = table.ReadReal(i, column);
            if (!found || RealLess(v, edge)) edge = v;
            found = true;
        }
    }
    return edge;
}

// The frame `row` gets the far edge `newEnd` on one axis (X2 or Y2). Bars, seams and symbols of
// its unit that lie inside the frame keep their place relative to its edges: their coordinates
// on that axis scale about the near edge. A coordinate on an edge becomes that edge's exact
// value, so that the chain finds one stop there and not two.
void ResizeFrame(EntityTable& table, int row, bool horizontal, double newEnd) {
    const int nearColumn = horizontal ? kX1 : kY1, farColumn = horizontal ? kX2 : kY2;
    const double nearEdge = table.ReadReal(row, nearColumn);
    const double oldEnd = table.ReadReal(row, farColumn);
    // Spliced frames share the unit; only what lies inside this frame's old box moves.
    const double fx1 = table.ReadReal(row, kX1), fx2 = table.ReadReal(row, kX2);
    const double fy1 = table.ReadReal(row, kY1), fy2 = table.ReadReal(row, kY2);
    auto between = [](double v, double a, double b) {
        return !RealLess(v, std::min(a, b)) && !RealGreater(v, std::max(a, b));
    };
    auto inside = [&](int r) {
        return between(table.ReadReal(r, kX1), fx1, fx2) &&
               between(table.ReadReal(r, kX2), fx1, fx2) &&
               between(table.ReadReal(r, kY1), fy1, fy2) &&
               between(table.ReadReal(r, kY2), fy1, fy2);
    };

    table.WriteReal(row, farColumn, newEnd);
    // A frame with no extent on this axis has no scale factor: only its far edge moves.
    if (RealEqual(oldEnd, nearEdge)) return;
    const std::string_view unit = table.Read(row, kUnitNo);
    const std::string frameCode = TypeCodeText(EntityType::Frame);
    // For example, with near edge 0, old far edge 1000 and new far edge 1500, the factor is 1.5. A
    // mullion at 400 moves to 600, and one at 1000 lands exactly on 1500.
    const double factor = (newEnd - nearEdge) / (oldEnd - nearEdge);
    for (int r = 1; r < table.RowCount(); ++r) {
        // Other frames of the unit, its texts and anything that reaches outside this frame's old
        // box are left where they are.
        if (r == row || table.Read(r, kUnitNo) != unit || IsTextRow(table, r) ||
            table.Read(r, kTypeCode) == frameCode || !inside(r))
            continue;
        for (int c : {nearColumn, farColumn}) {
            const double v = table.ReadReal(r, c);
            // A coordinate on the near edge already has that edge's exact value and is left alone.
            if (RealEqual(v, nearEdge)) continue;
            table.WriteReal(r, c,
                            RealEqual(v, oldEnd) ? newEnd : nearEdge + (v - nearEdge) * factor);
        }
    }
}

}  // namespace

double UnitTop(const EntityTable& table, int unit) { return UnitEdge(table, unit, kY1, kY2); }
double UnitLeft(const EntityTable& table, int unit) { return UnitEdge(table, unit, kX1, kX2); }

int PropertyPanel::ChosenRow() const {
    if (chosen_ < 0 || chosen_ >= static_cast<int>(items_.size())) return -1;
    // The row is looked up by serial each time rather than kept.
    return bench_.table.RowOfSerial(items_[chosen_].rowSerial);
}

std::string PropertyPanel::ChosenText() const {
    return chosen_ >= 0 && chosen_ < static_cast<int>(items_.size()) ? items_[chosen_].text
                                                                     : std::string();
}

// Rows with an empty kind name are skipped. An item's text reads as the kind, then "_门窗(", the
// unit number and ")". Selection marks are 1-based against table rows: mark i-1 covers row i, and
// only the value 1 counts. With no marks at all, every row from 1 is listed. The last item ends up
// chosen, or none when the list is empty.
void PropertyPanel::RefreshEntityList() {
    const EntityTable& table = bench_.table;
    items_.clear();
    auto take = [&](int row) {
        const std::string_view kind = table.Read(row, kKindName);
        if (kind.empty()) return;
        std::string text(kind);
        text.append("_门窗(").append(table.Read(row, kUnitNo)).append(")");
        items_.push_back({std::move(text), table.RowSerial(row)});
    };
    const std::vector<int>& marks = bench_.state.selectionMarks;
    if (!marks.empty()) {
        for (int i = 1; i <= static_cast<int>(marks.size()); ++i)
            if (marks[i - 1] == 1) take(i);
    } else {
        for (int i = 1; i < table.RowCount(); ++i) take(i);
    }
    chosen_ = static_cast<int>(items_.size()) - 1;
    view_->ShowList();
}

void PropertyPanel::ChooseItem(int index) {
    const int last = static_cast<int>(items_.size()) - 1;
    // A negative index clears the choice and a large one is clamped to the last item; with an
    // empty list both give -1.
    chosen_ = index < 0 ? -1 : std::min(index, last);
    ShowEntityProperties();
}

void PropertyPanel::ShowEntityProperties() {
    colourPickerShown_ = false;
    bench_.Repaint();
    const int row = ChosenRow();
    MarkChosenEntity(row);
    // The sheet is reset to one empty row, which stays when nothing is chosen.
    grid_.assign(1, PropertyGridRow{});
    if (row >= 0) FillSheet(row, ChosenText());
    view_->ShowGrid();
}

// The order of the rows is part of the contract: ApplyPropertyEdit reads row 0 and row 1 as width
// and height for a frame, row 0 as distance for a bar, and row 1 as font size for a text. The rise
// and radius rows come after the height, ahead of the coordinate rows. Rows of kind kEditNone are
// marked read-only.
void PropertyPanel::FillSheet(int row, const std::string& itemText) {
    const EntityTable& table = bench_.table;
    // The drawing is in millimetres: the sheet shows them as they are, whatever the view.
    auto value = [&](int column) { return FormatReal(table.ReadReal(row, column)); };
    grid_.clear();
    auto add = [&](const char* name, const char* kind, std::string v) {
        grid_.push_back({name, std::move(v), kind, std::string_view(kind) == kEditNone});
    };
    const double x1 = table.ReadReal(row, kX1), y1 = table.ReadReal(row, kY1);
    const double x2 = table.ReadReal(row, kX2), y2 = table.ReadReal(row, kY2);
    if (BeginsWith(itemText, kFrame)) {
        add("宽", kEditNumber, FormatReal(RoundHalfAway(x2 - x1, 3)));
        add("高", kEditNumber, FormatReal(RoundHalfAway(y2 - y1, 3)));
        if (const std::optional<CurvedOutline> o = OutlineOfRow(table, row)) {
            if (!o->round) add(kRiseRow, kEditNumber, FormatReal(RoundHalfAway(o->Rise(), 3)));
            add(kRadiusRow, kEditNumber, FormatReal(RoundHalfAway(o->r, 3)));
        }
        add("   角坐标┍", kEditNone, "");
        add("       x1=", kEditNone, value(kX1));
        add("       y1=", kEditNone, value(kY1));
        add("   角坐标┙", kEditNone, "");
        add("       x2=", kEditNone, value(kX2));
        add("       y2=", kEditNone, value(kY2));
    } else if (BeginsWith(itemText, kTransom) || BeginsWith(itemText, kMullion)) {
        const int unit = table.ReadInt(row, kUnitNo);
        const double distance = BeginsWith(itemText, kTransom)
                                    ? y2 - UnitTop(table, unit)
                                    : x2 - UnitLeft(table, unit);
        add("距离", kEditNumber, FormatReal(distance));
        add(" 端点坐标", kEditNone, "");
        add("       x1=", kEditNone, value(kX1));
        add("       y1=", kEditNone, value(kY1));
        add(" 端点坐标", kEditNone, "");
        add("       x2=", kEditNone, value(kX2));
        add("       y2=", kEditNone, value(kY2));
    } else if (BeginsWith(itemText, kText)) {
        // A text row keeps its content in the unit-number column, which is why UnitEdge skips text
        // rows.
        add("内容", kEditTextContent, std::string(table.Read(row, kUnitNo)));
        add("字体大小", kEditNumber, std::string(table.Read(row, kTextSize)));
        add("字体颜色", kEditColour, "");
        colourPickerShown_ = true;
        colourPickerColour_ = table.ReadInt(row, kInkColor);
    }
    // A kind with no sheet still gets one empty row, so the grid is never empty.
    if (grid_.empty()) grid_.push_back({});
}

void PropertyPanel::ShowNoElement() {
    RefreshEntityList();
    // RefreshEntityList chose the last item; the choice is cleared afterwards.
    chosen_ = -1;
    grid_.assign(1, PropertyGridRow{});
    propertyRow_ = 0;
    colourPickerShown_ = false;
    view_->HideEditBox();
    view_->ShowList();
    view_->ShowGrid();
}

void PropertyPanel::CanvasLostFocus() {
    RefreshEntityList();
    ShowEntityProperties();
    view_->ClearGridCursor();
}

void PropertyPanel::MarkChosenEntity(int row) {
    if (row < 0 || row >= bench_.table.RowCount()) return;
    const EntityTable& table = bench_.table;
    Canvas& canvas = bench_.canvas;
    canvas.SetPenStyle(PenStyle::Solid);
    canvas.SetPenWidth(0);
    canvas.SetPenColor(kGripColor);
    canvas.SetBrushColor(kTransparent);
    // The grips sit on the corners' pixels as the view shows them.
    const ViewTransform& view = bench_.state.view;
    auto px = [&](int column) {
        const double mm = table.ReadReal(row, column);
        return TruncToInt(column == kX1 || column == kX2 ? view.ScreenX(mm) : view.ScreenY(mm));
    };
    const int x1 = px(kX1), y1 = px(kY1), x2 = px(kX2), y2 = px(kY2);
    auto grip = [&](int x, int y) {
        canvas.DrawRectangle(x + kGripHalf, y + kGripHalf, x - kGripHalf, y - kGripHalf);
    };
    // Type codes 1, 2, -1 and -2 get grips at both end points, code 0 at all four corners of its
    // box, and any other code none.
    switch (table.ReadInt(row, kTypeCode)) {
        case 1:
        case 2:
        case -1:
        case -2:
            grip(x1, y1);
            grip(x2, y2);
            break;
        case 0:
            grip(x1, y1);
            grip(x2, y2);
            grip(x1, y2);
            grip(x2, y1);
            break;
        default: break;
    }
}

void PropertyPanel::GridCursorMoved(int row, int column) {
    if (row < 0 || row >= static_cast<int>(grid_.size())) return;
    // The cursor row is kept for every column; only column 1, the value column, opens an editor. A
    // number row gets the edit box with its current value, and a text content row gets the content
    // window.
    propertyRow_ = row;
    if (column != 1) return;
    const PropertyGridRow& r = grid_[row];
    if (r.kind == kEditNumber) {
        view_->ShowEditBox(row, r.value);
    } else if (r.kind == kEditTextContent) {
        view_->OpenTextContentWindow();
    }
}

void PropertyPanel::CommitEditBox(const std::string& text) {
    view_->HideEditBox();
    ApplyPropertyEdit(text);
    view_->ClearGridCursor();
}

// The label of the edit, for example "属性 宽": the row name without its blanks.
std::string PropertyPanel::EditLabel() const {
    std::string name;
    if (propertyRow_ >= 0 && propertyRow_ < static_cast<int>(grid_.size()))
        for (char c : grid_[propertyRow_].name)
            if (c != ' ') name += c;
    return "属性 " + name;
}

void PropertyPanel::ApplyPropertyEdit(const std::string& editText) {
    std::string text;
    for (char c : editText)
        if (c != ' ') text += c;
    // Blanks are removed before the formula test, so " =1+2" is a formula too.
    if (BeginsWith(text, "=")) text = EvaluatePropertyFormula(text);
    if (propertyRow_ >= 0 && propertyRow_ < static_cast<int>(grid_.size()))
        grid_[propertyRow_].value = text;
    view_->HideEditBox();

    const double v = ReadReal(text);
    const int row = ChosenRow();
    const std::string itemText = ChosenText();
    const std::string rowName = propertyRow_ >= 0 && propertyRow_ < static_cast<int>(grid_.size())
                                    ? grid_[propertyRow_].name
                                    : std::string();
    // An arched head takes a new rise (or the rise of a new radius); a round window a new
    // radius. What does not fit is said and nothing changes.
    const bool headRow = BeginsWith(itemText, kFrame) && (rowName == kRiseRow || rowName == kRadiusRow);
    const FrameShape shape = row >= 0 ? FrameShapeOf(bench_.table, row) : FrameShape{};
    std::optional<FrameShape> newHead;
    if (row >= 0 && headRow && shape.head != FrameHead::Round) {
        const EntityTable& t = bench_.table;
        const double w = std::fabs(t.ReadReal(row, kX2) - t.ReadReal(row, kX1));
        const double h = std::fabs(t.ReadReal(row, kY2) - t.ReadReal(row, kY1));
        double rise = v;
        if (rowName == kRadiusRow)
            rise = RealLess(v, w / 2) ? -1 : v - std::sqrt(std::max(0.0, v * v - w * w / 4));
        // The rise must be above 0, at most half the width and below the height. A value that is
        // not finite is refused here as well.
        if (!std::isfinite(v) || !RealGreater(rise, 0) || RealGreater(rise, w / 2) || !RealLess(rise, h)) {
            bench_.ports.commandLog.Append(
                rowName == kRadiusRow
                    ? "半径须不小于宽度的一半（" + FormatReal(RoundHalfAway(w / 2, 3)) + "），未修改。\r\n"
                    : "拱高须大于0、不超过宽度的一半（" + FormatReal(RoundHalfAway(w / 2, 3)) +
                          "）并小于高度，未修改。\r\n");
            FillSheet(row, itemText);
            view_->ShowGrid();
            return;
        }
        // A rise equal to half the width is stored as a semicircle without a rise. Otherwise it is
        // stored as a segment rounded to 6 decimals.
        newHead = RealEqual(rise, w / 2) ? FrameShape{FrameHead::Semicircle, 0}
                                         : FrameShape{FrameHead::Segment, RoundHalfAway(rise, 6)};
    }
    const bool round = shape.head == FrameHead::Round && BeginsWith(itemText, kFrame);
    // For a round window, the width, height and radius rows all need a positive value.
    if (round && (propertyRow_ <= 1 || rowName == kRadiusRow) && !RealGreater(v, 0)) {
        bench_.ports.commandLog.Append("圆窗的尺寸须大于0，未修改。\r\n");
        FillSheet(row, itemText);
        view_->ShowGrid();
        return;
    }
    // A value past what a double holds must not write "inf" into the drawing.
    if (row >= 0 && std::isfinite(v)) bench_.Edit(EditLabel(), [&] {
        EntityTable& table = bench_.Editing();
        if (newHead) {
            table.Write(row, kFrameShape, FrameShapeText(*newHead));
        } else if (round && (propertyRow_ <= 1 || rowName == kRadiusRow)) {
            // A round window stays round: its box is the circle's square.
            const double side = rowName == kRadiusRow ? 2 * v : v;
            ResizeFrame(table, row, true, table.ReadReal(row, kX1) + side);
            ResizeFrame(table, row, false, table.ReadReal(row, kY1) + side);
        } else if (BeginsWith(itemText, kFrame) && propertyRow_ == 0) {
            ResizeFrame(table, row, true, table.ReadReal(row, kX1) + v);
        } else if (BeginsWith(itemText, kFrame) && propertyRow_ == 1) {
            ResizeFrame(table, row, false, table.ReadReal(row, kY1) + v);
        } else if (BeginsWith(itemText, kTransom) && propertyRow_ == 0) {
            // UnitTop is computed on the table being edited and adds back the distance that
            // FillSheet showed.
            const double y = UnitTop(table, table.ReadInt(row, kUnitNo)) + v;
            table.WriteReal(row, kY1, y);
            table.WriteReal(row, kY2, y);
        } else if (BeginsWith(itemText, kMullion) && propertyRow_ == 0) {
            const double x = UnitLeft(table, table.ReadInt(row, kUnitNo)) + v;
            table.WriteReal(row, kX1, x);
            table.WriteReal(row, kX2, x);
        } else if (BeginsWith(itemText, kText) && propertyRow_ == 1) {
            // The font size is stored as the typed text, after any formula, not as a formatted
            // number.
            table.Write(row, kTextSize, text);
        }
        // The sheet shows what was just written, the coordinate rows included.
        FillSheet(row, itemText);
    });
    view_->ShowGrid();
    bench_.Repaint();
}

void PropertyPanel::ColourPicked(std::int32_t colour) {
    // The picker colour is kept even when no entity is chosen. The ink colour is written at once,
    // as its own edit.
    colourPickerColour_ = colour;
    const int row = ChosenRow();
    if (row >= 0) bench_.Edit("属性 字体颜色", [&] { bench_.Editing().WriteInt(row, kInkColor, colour); });
}

std::string PropertyPanel::PropertyRowValue() const {
    return propertyRow_ >= 0 && propertyRow_ < static_cast<int>(grid_.size())
               ? grid_[propertyRow_].value
               : std::string();
}

void PropertyPanel::ApplyTextContent(const std::string& text) {
    const int row = ChosenRow();
    if (row < 0) return;
    // Text content goes into the unit-number column, the column FillSheet reads it from.
    bench_.Edit("属性 内容", [&] { bench_.Editing().Write(row, kUnitNo, text); });
    if (propertyRow_ >= 0 && propertyRow_ < static_cast<int>(grid_.size()))
        grid_[propertyRow_].value = text;
    view_->ShowGrid();
    bench_.Repaint();
}

}  // namespace kandrel
