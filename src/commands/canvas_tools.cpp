// The canvas tools, one small handler set per pending command, and the shared event steps.
#include "commands/canvas_tools.h"

#include <algorithm>
#include <string>

#include "commands/command_line.h"
#include "commands/copy_mirror.h"
#include "commands/frame_splice.h"
#include "commands/match_tool.h"
#include "commands/pane_bars.h"
#include "commands/pane_hit_test.h"
#include "commands/place_unit.h"
#include "commands/pointer_snap.h"
#include "commands/unit_commands.h"
#include "document/number_text.h"
#include "render/symbols.h"

namespace kandrel {

namespace {

constexpr int kDragStepMs = 100;

std::string ToUtf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

struct CanvasTool {
    // Step 5 of a left press, after the command line had its chance to take the click.
    void (*press)(Workbench&, int x, int y) = nullptr;
    // A pointer move while the left button is down.
    void (*drag)(Workbench&, int x, int y) = nullptr;
    // A left release while the left button was down, before the command ends.
    void (*release)(Workbench&, int x, int y) = nullptr;
};

// --- presses ---------------------------------------------------------------------------------

double BarPlace(Workbench& b, const PaneRect& pane, bool vertical) {
    return PlaceAlong(b, b.state.pointerX, b.state.pointerY, vertical,
                      vertical ? pane.left : pane.top, vertical ? pane.right : pane.bottom);
}

// The click picks the pane and offers its place; the command line places the bar.
void PlaceMullion(Workbench& b, int, int) {
    PaneRect pane = PaneHitTest(b, b.state.pointerX, b.state.pointerY);
    if (pane.found) AskBarDistance(b, pane, true, BarPlace(b, pane, true));
}

void PlaceTransom(Workbench& b, int, int) {
    PaneRect pane = PaneHitTest(b, b.state.pointerX, b.state.pointerY);
    if (pane.found) AskBarDistance(b, pane, false, BarPlace(b, pane, false));
}

void PickPaneToDivide(Workbench& b, int x, int y) {
    PaneRect pane = PaneHitTest(b, x, y);
    if (pane.found) AskDivision(b, pane);
}

void PlaceSymbol(Workbench& b, int x, int y) {
    PaneRect pane = PaneHitTest(b, x, y);
    if (pane.found) b.Edit("开启符号", [&] {
        b.Editing().AppendEntity(static_cast<EntityType>(b.state.pendingCommand), pane.left,
                                 pane.top, pane.right, pane.bottom, pane.unitNo);
    });
}

// --- drags -----------------------------------------------------------------------------------

// Where a pointed point shows on the canvas: its own pixel unless a snap moved it off.
struct Shown {
    double x, y;
};
Shown ShownAt(Workbench& b, TypedPoint p, int x, int y) {
    const double sx = b.state.view.ScreenX(p.x), sy = b.state.view.ScreenY(p.y);
    return {RealEqual(sx, x) ? x : sx, RealEqual(sy, y) ? y : sy};
}
Shown PressShown(Workbench& b) {
    return ShownAt(b, b.state.pressPoint, b.state.pressX, b.state.pressY);
}

void PreviewFrame(Workbench& b, int x, int y) {
    b.Repaint();
    b.canvas.SetPenStyle(PenStyle::DashDot);
    b.canvas.SetPenColor(0);
    const Shown from = PressShown(b), to = ShownAt(b, PointedAt(b, x, y).at, x, y);
    symbols::Frame(b.canvas, from.x, from.y, to.x, to.y);
}

// Solid while dragging right or down, dash-dot otherwise.
void DrawRubberBand(Workbench& b, int x, int y) {
    b.canvas.SetPenColor(0);
    const bool forward = x > b.state.pressX || y > b.state.pressY;
    b.canvas.SetPenStyle(forward ? PenStyle::Solid : PenStyle::DashDot);
    b.canvas.DrawRectangle(b.state.pressX, b.state.pressY, x, y);
}

void SelectionRubberBand(Workbench& b, int x, int y) {
    if (x != b.state.pressX || y != b.state.pressY) b.Repaint();
    DrawRubberBand(b, x, y);
}

void DeleteRubberBand(Workbench& b, int x, int y) {
    b.Repaint();
    DrawRubberBand(b, x, y);
}

void PreviewShape(Workbench& b, int x, int y, bool rectangle) {
    b.Repaint();
    b.canvas.SetPenColor(0);
    b.canvas.SetPenStyle(PenStyle::Solid);
    const Shown from = PressShown(b), to = ShownAt(b, PointedAt(b, x, y).at, x, y);
    if (rectangle)
        b.canvas.DrawRectangle(from.x, from.y, to.x, to.y);
    else
        b.canvas.DrawLine(from.x, from.y, to.x, to.y);
}

void PreviewLine(Workbench& b, int x, int y) { PreviewShape(b, x, y, false); }
void PreviewRectangle(Workbench& b, int x, int y) { PreviewShape(b, x, y, true); }

// Move and pan steps are applied by the drag timer's tick, at most one per period.
void ArmDragTimer(Workbench& b, int, int) { b.ports.dragTimer.SetPeriod(kDragStepMs); }

// A click answers the corner or anchor question the command line shows, in millimetres, through
// the same key as typed input.
void AnswerWithPoint(Workbench& b, double x, double y) {
    CommandBoxPort& box = b.ports.commandBox;
    box.SetText(box.Text() + FormatReal(x) + "," + FormatReal(y));
    box.Focus();
    box.MoveCaretToEnd();
    HandleCommandKey(b, key::kEnter);
}

bool LineIs(Workbench& b, const char* question) {
    return WithoutBlanks(b.ports.commandBox.Text()) == question;
}

// --- releases --------------------------------------------------------------------------------

void AddFreeShape(Workbench& b, EntityType type, const char* label, int x, int y) {
    const TypedPoint from = b.state.pressPoint, to = PointedAt(b, x, y).at;
    b.Edit(label, [&] { b.Editing().AppendFreeShape(type, from.x, from.y, to.x, to.y); });
}

void AddFreeLine(Workbench& b, int x, int y) { AddFreeShape(b, EntityType::FreeLine, "直线", x, y); }

void AddFreeRectangle(Workbench& b, int x, int y) {
    AddFreeShape(b, EntityType::FreeRectangle, "矩形", x, y);
}

// The ticks of the drag opened one edit; the release closes it. A release without a drag after
// `m` is a click: it answers the base point and the selection waits for the second one.
void EndMove(Workbench& b, int x, int y) {
    const bool dragged = b.History().Open();
    if (dragged) b.History().End();
    if (!dragged && LineIs(b, kMoveBaseQuestion)) {
        const TypedPoint base = PointedAt(b, x, y, PointRole::Press).at;
        AnswerWithPoint(b, base.x, base.y);
        return;
    }
    if (LineIs(b, kMoveBaseQuestion)) b.ports.commandBox.SetText(kCommandPrompt);
    b.state.selectionMarks.clear();
}

void SelectInBox(Workbench& b, int x, int y) {
    BoxSelect(b, b.state.pressX, b.state.pressY, x, y);
    b.Repaint();
}

// The delete box asks for the confirmation, then ends as an idle release, which selects again.
void SelectForDeletion(Workbench& b, int x, int y) {
    BoxSelect(b, b.state.pressX, b.state.pressY, x, y);
    b.Repaint();
    CommandBoxPort& box = b.ports.commandBox;
    if (SelectedCount(b.state) != 0) {
        box.SetText(std::string(kDeleteConfirmQuestion) + " ");
        box.Focus();
        box.MoveCaretToEnd();
    } else {
        box.SetText(kCommandPrompt);
        for (int& flag : b.state.selectionMarks) flag = 0;
    }
    // The marks just found are the ones the question asks about: a second selection after
    // the repaint would depend on the pen the last row was drawn with and could lose them.
    b.state.pendingCommand = pending::kIdle;
}

void AddDraggedFrame(Workbench& b, int x, int y) {
    const TypedPoint from = b.state.pressPoint, to = PointedAt(b, x, y).at;
    AddOuterFrame(b, from.x, from.y, to.x, to.y);
}

const CanvasTool& ToolFor(int pendingCommand) {
    struct Row {
        int first, last;
        CanvasTool tool;
    };
    static const Row kTools[] = {
        {pending::kFrameDrag, pending::kFrameDrag, {nullptr, PreviewFrame, AddDraggedFrame}},
        {pending::kMullion, pending::kMullion, {PlaceMullion, nullptr, nullptr}},
        {pending::kTransom, pending::kTransom, {PlaceTransom, nullptr, nullptr}},
        {3, 10, {PlaceSymbol, nullptr, nullptr}},
        {pending::kDividePane, pending::kDividePane, {PickPaneToDivide, nullptr, nullptr}},
        {pending::kHorizontalSplice, pending::kHorizontalSplice,
         {[](Workbench& b, int x, int y) { SpliceHorizontal(b, x, y); }, nullptr, nullptr}},
        {pending::kVerticalSplice, pending::kVerticalSplice,
         {[](Workbench& b, int x, int y) { SpliceVertical(b, x, y); }, nullptr, nullptr}},
        {pending::kMove, pending::kMove, {nullptr, ArmDragTimer, EndMove}},
        {pending::kPan, pending::kPan, {nullptr, ArmDragTimer, nullptr}},
        {pending::kFreeLine, pending::kFreeLine, {nullptr, PreviewLine, AddFreeLine}},
        {pending::kFreeRectangle, pending::kFreeRectangle,
         {nullptr, PreviewRectangle, AddFreeRectangle}},
        {pending::kDelete, pending::kDelete, {nullptr, DeleteRubberBand, SelectForDeletion}},
        {pending::kPickUnit, pending::kPickUnit, {nullptr, nullptr, PickUnitAt}},
        {pending::kMatch, pending::kMatch, {MatchClick, nullptr, nullptr}},
        {pending::kIdle, pending::kIdle, {nullptr, SelectionRubberBand, SelectInBox}},
    };
    // Text (17), 弧 and 圆 (35, 36: their points answer the command line), copy and mirror
    // while they ask for points (their questions take the clicks) and the state after a
    // middle-button pan (997) do nothing on the canvas.
    static const CanvasTool kNone;
    for (const Row& row : kTools)
        if (pendingCommand >= row.first && pendingCommand <= row.last) return row.tool;
    return kNone;
}


}  // namespace

std::string PointerStatusText(int x, int y) {
    return " X:" + FormatInt(x) + "  Y:" + FormatInt(y);
}

std::string PointerMillimetresText(const ViewTransform& view, int x, int y) {
    return PointMillimetresText(view.ModelX(x), view.ModelY(y));
}

std::string PointMillimetresText(double x, double y) {
    return "毫米 X:" + FormatReal(MeasuredMillimetres(x)) +
           "  Y:" + FormatReal(MeasuredMillimetres(y));
}

void CanvasLeftPress(Workbench& b, int x, int y) {
    DrawingState& s = b.state;
    s.leftButtonDown = 1;
    b.canvas.SetPointerShape(PointerShape::Cross);
    s.pressX = x;
    s.pressY = y;
    s.pressPoint = PointedAt(b, x, y, PointRole::Press).at;
    s.dragPoint = s.pressPoint;

    // The other corner is tested first, so one click never answers both. A click answers with
    // the millimetres of the point under the pointer, as typed points count them, snapped.
    const TypedPoint at = PointedAt(b, s.pointerX, s.pointerY, PointRole::Press).at;
    const double mmX = at.x, mmY = at.y;
    if (LineIs(b, kOtherCornerQuestion)) AnswerWithPoint(b, mmX, mmY);
    if (LineIs(b, kFirstCornerQuestion)) AnswerWithPoint(b, mmX, mmY);
    if (LineIs(b, kTextAnchorQuestion)) AnswerWithPoint(b, mmX, mmY);
    if (LineIs(b, kPlaceUnitQuestion)) AnswerWithPoint(b, mmX, mmY);
    // Later points first, so one click answers one question.
    for (const char* question : {kArcEndQuestion, kArcSecondQuestion, kArcStartQuestion,
                                 kCircleRadiusQuestion, kCircleCentreQuestion})
        if (LineIs(b, question)) {
            AnswerWithPoint(b, mmX, mmY);
            break;
        }
    // The base point of a move waits for the release: the press may start a drag instead.
    if (LineIs(b, kMoveSecondQuestion)) AnswerWithPoint(b, mmX, mmY);
    if (s.pendingCommand != pending::kMove && LineIs(b, kMoveBaseQuestion))
        AnswerWithPoint(b, mmX, mmY);
    // A copy's next point is tested before its base, and the copies go on at later clicks.
    if (LineIs(b, kCopySecondQuestion)) AnswerWithPoint(b, mmX, mmY);
    if (LineIs(b, kCopyBaseQuestion)) AnswerWithPoint(b, mmX, mmY);
    if (LineIs(b, kMirrorAxisQuestion)) AnswerWithPoint(b, mmX, mmY);

    if (auto press = ToolFor(s.pendingCommand).press) press(b, x, y);

    b.canvas.SetPointerShape(PointerShape::Cross);
    if (s.pendingCommand == pending::kPan) b.canvas.SetPointerShape(PointerShape::Pan);
    if (s.pendingCommand == pending::kMove) b.canvas.SetPointerShape(PointerShape::Move);
}

void CanvasPointerMove(Workbench& b, int x, int y) {
    b.state.pointerX = x;
    b.state.pointerY = y;
    b.ports.statusBar.SetPane(0, PointerStatusText(x, y));
    if (b.state.leftButtonDown != 1) return;
    if (auto drag = ToolFor(b.state.pendingCommand).drag) drag(b, x, y);
}

void CanvasLeftRelease(Workbench& b, int x, int y) {
    DrawingState& s = b.state;
    if (s.leftButtonDown == 1)
        if (auto release = ToolFor(s.pendingCommand).release) release(b, x, y);
    // Every one-shot command ends with the first release.
    if (s.pendingCommand < pending::kOneShotLimit) {
        b.Repaint();
        s.pendingCommand = pending::kIdle;
    }
    s.leftButtonDown = 0;
    b.canvas.SetPointerShape(PointerShape::Cross);
    CanvasLostFocus(b);
}

void CanvasRightPress(Workbench& b) {
    // A pending question is answered with what has been typed so far.
    if (WithoutBlanks(b.ports.commandBox.Text()) != kCommandPrompt)
        HandleCommandKey(b, key::kEnter);
    b.state.pendingCommand = pending::kIdle;
    b.canvas.SetPointerShape(PointerShape::Arrow);
    b.ports.commandBox.SetText(kCommandPrompt);
    b.state.selectionMarks.clear();
    b.Repaint();
    b.Panel().RefreshEntityList();
    b.Panel().ShowEntityProperties();
}

void CanvasCharacter(Workbench& b, char32_t code) {
    CommandBoxPort& box = b.ports.commandBox;
    if (code == key::kEnter || code == key::kSpace) {
        b.ports.commandLog.Append(box.Text() + "\r\n");
        box.SetText(kCommandPrompt);
        return;
    }
    if (code == key::kEscape) {
        b.canvas.SetPointerShape(PointerShape::Arrow);
        b.state.pendingCommand = pending::kIdle;
        HandleCommandKey(b, key::kEscape);
        return;
    }
    // Typing on the canvas goes on in the command line. Control characters only move the
    // focus: they have no place in the line.
    box.Focus();
    if (code >= 32) box.SetText(box.Text() + ToUtf8(code));
    box.MoveCaretToEnd();
}

void CanvasLostFocus(Workbench& b) { b.Panel().CanvasLostFocus(); }

void BoxSelect(Workbench& b, int ax, int ay, int bx, int by) {
    const double minX = std::min(ax, bx), maxX = std::max(ax, bx);
    const double minY = std::min(ay, by), maxY = std::max(ay, by);
    auto inside = [](double v, double lo, double hi) {
        return RealGreater(v, lo) && RealLess(v, hi);
    };
    std::vector<int>& marks = b.state.selectionMarks;
    marks.clear();
    const PenStyle style = b.canvas.CurrentPenStyle();
    int found = 0;
    if (style == PenStyle::Solid || style == PenStyle::DashDot) {
        const EntityTable& t = b.table;
        const ViewTransform& v = b.state.view;
        for (int r = 1; r < t.RowCount(); ++r) {
            const bool in = inside(v.ScreenX(t.ReadReal(r, kX1)), minX, maxX) &&
                            inside(v.ScreenX(t.ReadReal(r, kX2)), minX, maxX) &&
                            inside(v.ScreenY(t.ReadReal(r, kY1)), minY, maxY) &&
                            inside(v.ScreenY(t.ReadReal(r, kY2)), minY, maxY);
            marks.push_back(in ? 1 : 0);
            found += in ? 1 : 0;
        }
    }
    b.ports.commandLog.Append("命令:找到" + FormatInt(found) + "个\r\n");
}

}  // namespace kandrel
