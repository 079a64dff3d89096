// 弧 and 圆 on a selected frame: 弧 asks for the rise and gives the frame an arched head (empty
// for a semicircle, 0 for a flat head again), 圆 makes a square frame a round window. With no
// frame selected they draw annotation arcs and circles instead.
#pragma once

#include <string>
#include <vector>

#include "commands/workbench.h"

namespace kandrel {

// The question without its default and colon.
inline constexpr const char* kHeadRiseQuestion = "指定拱高(0为平顶)";

// The one selected Frame row, or -1 when the selection holds none or several.
int SelectedFrameRow(const Workbench& bench);

// 弧 with a frame selected: asks for the rise and returns true; false when no single frame is
// selected (the caller starts the annotation arc).
bool StartArchedHead(Workbench& bench);
// 圆 with a frame selected: makes it a round window (one undo step) or says why not, and
// returns true; false when no single frame is selected.
bool MakeRoundWindow(Workbench& bench);

// Answers the rise question; false when the line answers another question.
bool AnswerHeadQuestion(Workbench& bench, const std::string& line,
                        const std::vector<std::string>& parts);

}  // namespace kandrel
