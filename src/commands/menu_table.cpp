/*
 * Holds the menu bar and the skin menu as tables, each built once on its first call and returned
 * by reference after that. MainMenuTable lists five top entries in order. Separators are "-" with
 * an empty action. The fourth entry, 风格, is then filled from SkinMenuTable, and each skin item's
 * action key is built by action::SkinAction.
 */
#include "commands/menu_table.h"

#include "commands/action_registry.h"
#include "commands/drawing_tools.h"
#include "commands/order_commands.h"
#include "commands/unit_commands.h"
#include "document/number_text.h"

namespace kandrel {

// The key is "skin:" followed by FormatInt of the number, and it carries the value that entry
// writes to the configuration.
std::string action::SkinAction(int skinNumber) { return "skin:" + FormatInt(skinNumber); }

const std::vector<SkinMenuRow>& SkinMenuTable() {
    // Menu order follows this list; -1 is the entry that selects no skin.
    static const std::vector<SkinMenuRow> rows = {
        {"Skin_Black", 6}, {"Skin_Telvo_Blax", 2}, {"Skin_Telvo_NewLuna", 3}, {"Skin_MSN", 5},
        {"Skin_QQ2009", 1}, {"Skin_QQ粉红", 4},      {"No Skin", -1},
    };
    return rows;
}

const std::vector<MenuRow>& MainMenuTable() {
    // An immediately invoked lambda lets the skin items be appended within the one-time
    // initialisation of a function-local static.
    static const std::vector<MenuRow> rows = [] {
        std::vector<MenuRow> menus = {
            {"文件(&F)",
             {{"新窗型(&N)", action::kNewDrawing, {"Ctrl+N"}},
              {"打开(&O)", action::kOpenDrawing, {"Ctrl+O"}},
              {"保存(&S)", action::kSaveDrawing, {"Ctrl+S"}},
              {"另存为(&A)", action::kSaveDrawingAs, {"Ctrl+Shift+S"}},
              {"另存为BMP(图片)", action::kSaveBitmap},
              {"另存为DWG(autoCAD)", action::kExportCad},
              {"-", ""},
              {"打印预览", action::kPrintLayout, {"Ctrl+P"}},
              {"导出PDF…", action::kExportPdf},
              {"导出DXF…", action::kExportDxf},
              {"导出PNG…", action::kExportPng}}},
            // The splices, bars and delete do what the drawing toolbar's buttons of the same
            // names do.
            {"绘图(&E)",
             {{"表格", action::kInsertTable},
              {"水平拼接", tool_action::kHSplice},
              {"垂直拼接", tool_action::kVSplice},
              {"横梃", tool_action::kTransom},
              {"竖梃", tool_action::kMullion},
              {"-", ""},
              {"删除", tool_action::kDelete, {"Delete"}},
              {"全图", action::kZoomFit},
              {"-", ""},
              {"撤销", action::kUndo, {"Ctrl+Z"}},
              {"重做", action::kRedo, {"Ctrl+Y", "Ctrl+Shift+Z"}}}},
            {"工具(&T)",
             {{"风压计算", action::kWindLoad},
              {"热工计算", action::kThermal},
              {"型材优化", action::kCuttingWindow},
              {"报价单", action::kQuotation},
              {"-", ""},
              {"订单信息…", action::kOrderData},
              {"打印标签…", action::kPieceLabels},
              {"锯切单…", action::kSawList}}},
            {"风格(&S)", {}},
            {"帮助(&H)", {{"帮助", action::kHelp}, {"关于", action::kAbout}}},
        };
        // menus[3] picks 风格(&S) by its position, so adding or reordering top entries before it
        // would put the skins under another menu.
        for (const SkinMenuRow& skin : SkinMenuTable())
            menus[3].items.push_back({skin.text, action::SkinAction(skin.skinNumber)});
        return menus;
    }();
    return rows;
}

}  // namespace kandrel
