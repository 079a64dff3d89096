/*
 * The file toolbar's rows in display order: each row gives a caption and the action it triggers,
 * and the cut, copy and paste rows also carry their shortcut keys. Rows whose first field is true
 * have no caption or action and fall between the groups of file, output, clipboard, history, view
 * and unit commands.
 */
#include "commands/action_registry.h"
#include "commands/place_unit.h"
#include "commands/toolbar_table.h"
#include "commands/unit_commands.h"

namespace kandrel {

const std::vector<ToolbarRow>& FileToolbarTable() {
    // A function-local static, built once on the first call; the returned reference stays valid
    // for the rest of the program, so callers may keep it.
    static const std::vector<ToolbarRow> rows = {
        {false, "新建", action::kNewDrawing, ""},
        {false, "打开", action::kOpenDrawing, ""},
        {false, "保存", action::kSaveDrawing, ""},
        {true, "", "", ""},
        {false, "打印", action::kPrint, ""},
        {false, "打印预览", action::kPrintLayout, ""},
        {false, "打包发布", action::kPublish, ""},
        {true, "", "", ""},
        {false, "剪切", action::kCut, "", {"Ctrl+X"}},
        {false, "复制到剪切板", action::kCopyToClipboard, "", {"Ctrl+C"}},
        {false, "从剪切板里粘贴", action::kPaste, "", {"Ctrl+V"}},
        {false, "匹配", action::kMatch, ""},
        {true, "", "", ""},
        {false, "撤销", action::kUndo, ""},
        {false, "重做", action::kRedo, ""},
        {true, "", "", ""},
        {false, "拖动", action::kPanTool, ""},
        {false, "缩放", action::kZoomHint, ""},
        {false, "居中", action::kCentre, ""},
        {true, "", "", ""},
        {false, "门窗特性", action::kUnitProperties, ""},
        {false, "设计中心", action::kDesignCentre, ""},
        {false, "数据中心", action::kDataCentre, ""},
        {true, "", "", ""},
        {false, "", "", ""},
    };
    return rows;
}

}  // namespace kandrel
