// "工具条2": the drawing tools. The symbol buttons are not in code order.
#include "commands/drawing_tools.h"
#include "commands/toolbar_table.h"

namespace kandrel {

namespace {

// The action key also names the painted picture after "paint:"; the leading false marks a real
// button, not a separator.
ToolbarRow Button(const char* hint, const std::string& action) {
    return {false, hint, action, "paint:" + action};
}
// The true flag makes this row a separator; it has no hint, action or picture.
ToolbarRow Separator() { return {true, "", "", ""}; }
// The pane symbols have no hint text; the tip names what their pictures show.
ToolbarRow SymbolButton(int code, const char* name) {
    // The empty braces leave the field before the tip at its default.
    return {false, "", tool_action::Symbol(code), "paint:" + tool_action::Symbol(code), {}, name};
}

}  // namespace

// Built once, on the first call, as a function-local static; every caller gets the same vector by
// reference, with rows in the order listed.
const std::vector<ToolbarRow>& DrawingToolbarTable() {
    namespace a = tool_action;
    static const std::vector<ToolbarRow> rows = {
        Button("", a::kSelect),
        Button("外框", a::kFrame),
        Separator(),
        Button("横梃", a::kTransom),
        Button("竖梃", a::kMullion),
        Button("水平拼接", a::kHSplice),
        Button("垂直拼接", a::kVSplice),
        Separator(),
        Button("删除", a::kDelete),
        Button("复制", a::kCopy),
        Button("镜像", a::kMirror),
        Button("移动", a::kMove),
        Separator(),
        Button("直线", a::kLine),
        Button("矩形", a::kRectangle),
        Button("弧", a::kArc),
        Button("圆", a::kCircle),
        Button("文字", a::kText),
        Button("标注方式", a::kDimensionMode),
        Separator(),
        SymbolButton(5, "固定玻璃"),
        SymbolButton(3, "左开"),
        SymbolButton(4, "右开"),
        SymbolButton(7, "上悬"),
        SymbolButton(6, "下悬"),
        SymbolButton(8, "推拉（两扇）"),
        SymbolButton(9, "推拉（四扇）"),
        SymbolButton(10, "对开"),
    };
    return rows;
}

}  // namespace kandrel
