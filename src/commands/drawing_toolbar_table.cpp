// "工具条2": the drawing tools. The symbol buttons are not in code order.
#include "commands/drawing_tools.h"
#include "commands/toolbar_table.h"

namespace kandrel {

namespace {

ToolbarRow Button(const char* hint, const std::string& action) {
    return {false, hint, action, "paint:" + action};
}
ToolbarRow Separator() { return {true, "", "", ""}; }

}  // namespace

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
        Button("", a::Symbol(5)),
        Button("", a::Symbol(3)),
        Button("", a::Symbol(4)),
        Button("", a::Symbol(7)),
        Button("", a::Symbol(6)),
        Button("", a::Symbol(8)),
        Button("", a::Symbol(9)),
        Button("", a::Symbol(10)),
    };
    return rows;
}

}  // namespace kandrel
