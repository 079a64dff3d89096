#include "commands/drawing_tools.h"

#include <optional>

#include "commands/command_line.h"
#include "commands/copy_mirror.h"
#include "commands/curved_frame_commands.h"
#include "commands/match_tool.h"
#include "document/number_text.h"

namespace kandrel {

std::string tool_action::Symbol(int code) { return "tool-symbol-" + FormatInt(code); }

namespace {

// The 删除 button sets the delete tool even when something is selected, so a box dragged while
// the confirmation shows selects anew.
void DeleteButton(Workbench& b) {
    b.state.pendingCommand = pending::kDelete;
    b.canvas.SetPointerShape(PointerShape::Delete);
    CommandBoxPort& box = b.ports.commandBox;
    if (SelectedCount(b.state) != 0) {
        b.ports.commandLog.Append(box.Text() + "│删除│\r\n");
        box.SetText(std::string(kDeleteConfirmQuestion) + " ");
    } else {
        box.SetText(std::string(kDeleteBoxQuestion) + " ");
    }
}

// 复制 and 镜像 start as their typed words do, from a fresh prompt.
void StartFromButton(Workbench& b, const char* echo, void (*start)(Workbench&)) {
    b.ports.commandLog.Append(std::string(kCommandPrompt) + echo);
    start(b);
}

// 弧 and 圆 ask for their points on the command line; a click answers as a typed point.
// With one frame selected they shape its head instead.
void ShapeButton(Workbench& b, int pending, const char* question) {
    if (pending == pending::kArc ? StartArchedHead(b) : MakeRoundWindow(b)) return;
    b.state.pendingCommand = pending;
    b.canvas.SetPointerShape(PointerShape::Move);
    CommandBoxPort& box = b.ports.commandBox;
    box.SetText(question);
    box.Focus();
    box.MoveCaretToEnd();
}

void TextButton(Workbench& b) {
    b.state.pendingCommand = pending::kText;
    b.canvas.SetPointerShape(PointerShape::Text);
    b.ports.commandBox.SetText(kTextAnchorQuestion);
}

struct ToolChoice {
    const char* key;
    int pending;
    std::optional<PointerShape> pointer;  // nullopt: unchanged
};

}  // namespace

void RegisterDrawingToolActions(Workbench& bench) {
    using P = PointerShape;
    namespace a = tool_action;
    static const ToolChoice kChoices[] = {
        {a::kSelect, pending::kIdle, P::Arrow},
        {a::kFrame, pending::kFrameDrag, P::Frame},
        {a::kTransom, pending::kTransom, P::Transom},
        {a::kMullion, pending::kMullion, P::Mullion},
        {a::kHSplice, pending::kHorizontalSplice, P::HSplice},
        {a::kVSplice, pending::kVerticalSplice, P::VSplice},
        {a::kMove, pending::kMove, P::Move},
        {a::kLine, pending::kFreeLine, P::Move},
        {a::kRectangle, pending::kFreeRectangle, P::Move},
    };
    Workbench* b = &bench;
    for (const ToolChoice& c : kChoices) {
        bench.actions.Register(c.key, [b, c] {
            b->state.pendingCommand = c.pending;
            if (c.pointer) b->canvas.SetPointerShape(*c.pointer);
        });
    }
    for (int code = 3; code <= 10; ++code)
        bench.actions.Register(a::Symbol(code), [b, code] { b->state.pendingCommand = code; });
    bench.actions.Register(a::kDelete, [b] { DeleteButton(*b); });
    bench.actions.Register(a::kCopy, [b] { StartFromButton(*b, "│复制│\r\n", StartCopy); });
    bench.actions.Register(a::kMirror, [b] { StartFromButton(*b, "│镜像│\r\n", StartMirror); });
    bench.actions.Register(a::kText, [b] { TextButton(*b); });
    bench.actions.Register(a::kArc, [b] { ShapeButton(*b, pending::kArc, kArcStartQuestion); });
    bench.actions.Register(a::kCircle,
                           [b] { ShapeButton(*b, pending::kCircle, kCircleCentreQuestion); });
    bench.actions.Register(a::kDimensionMode, [b] { ToggleDimensionLabels(*b); });
    bench.actions.Register(action::kMatch, [b] { StartMatch(*b); });
}

}  // namespace kandrel
