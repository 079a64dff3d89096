// 复制 and 镜像 of the selected units: copy asks a base point and then places a copy at every
// further point until Enter or Esc; mirror asks the axis and whether the originals stay.
#pragma once

#include <string>
#include <vector>

#include "commands/workbench.h"

namespace kandrel {

inline constexpr const char* kNothingToCopy = "没有选择要复制的对象，请先框选。\r\n";
inline constexpr const char* kNothingToMirror = "没有选择要镜像的对象，请先框选。\r\n";
inline constexpr const char* kMirrorDirectionQuestion = "镜像轴方向，竖直(v)/水平(h).默认(v):";
inline constexpr const char* kMirrorAxisQuestion = "指定镜像轴经过的点.默认(所选中心):";
inline constexpr const char* kMirrorKeepQuestion = "保留原对象吗？(y/n).默认(n):";

// The command words co and mi and the toolbar's 复制 and 镜像 start here.
void StartCopy(Workbench& bench);
void StartMirror(Workbench& bench);

// One copy of the selection (whole units of selected frames) moved by to − base, one undo step;
// the originals stay selected for the next copy.
void CopySelection(Workbench& bench, TypedPoint base, TypedPoint to);

// Rewrites one row as its mirror image about the line x = axis (aboutVertical) or y = axis;
// opening symbols that have a hand change to the other hand.
void MirrorRow(EntityTable& table, int row, bool aboutVertical, double axis);

// The answers to 镜像's three questions (Enter alone takes the default); false for other lines.
bool AnswerMirrorQuestion(Workbench& bench, const std::string& line,
                          const std::vector<std::string>& parts);

}  // namespace kandrel
