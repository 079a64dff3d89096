// The drawing toolbar's actions: most choose a canvas tool (pending command and pointer); 删除
// asks as the command e does, 文字 asks for the anchor, 标注方式 switches the labels.
#pragma once

#include <string>

#include "commands/workbench.h"

namespace kandrel {

// The action key of each drawing toolbar button; also the name of its painted picture.
namespace tool_action {
inline constexpr const char* kSelect = "tool-select";
inline constexpr const char* kFrame = "tool-frame";
inline constexpr const char* kTransom = "tool-transom";
inline constexpr const char* kMullion = "tool-mullion";
inline constexpr const char* kHSplice = "tool-hsplice";
inline constexpr const char* kVSplice = "tool-vsplice";
inline constexpr const char* kDelete = "tool-delete";
inline constexpr const char* kCopy = "tool-copy";
inline constexpr const char* kMirror = "tool-mirror";
inline constexpr const char* kMove = "tool-move";
inline constexpr const char* kLine = "tool-line";
inline constexpr const char* kRectangle = "tool-rectangle";
inline constexpr const char* kArc = "tool-arc";
inline constexpr const char* kCircle = "tool-circle";
inline constexpr const char* kText = "tool-text";
inline constexpr const char* kDimensionMode = "tool-dimension-mode";
// "tool-symbol-<code>" for the pane symbols 3 to 10.
std::string Symbol(int code);
}  // namespace tool_action

void RegisterDrawingToolActions(Workbench& bench);

}  // namespace kandrel
