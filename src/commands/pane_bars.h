// Bars placed in a picked pane at a typed distance, splices at a typed distance, and a pane
// divided into equal parts: the questions the command line asks after the click and their
// answers.
#pragma once

#include <string>
#include <vector>

#include "commands/pane_hit_test.h"
#include "commands/workbench.h"

namespace kandrel {

// The questions without their default ("<749.93>") and colon.
inline constexpr const char* kMullionDistanceQuestion = "指定竖梃到左边的距离";
inline constexpr const char* kTransomDistanceQuestion = "指定横梃到上边的距离";
inline constexpr const char* kHorizontalSpliceQuestion = "指定拼接位置到上边的距离";
inline constexpr const char* kVerticalSpliceQuestion = "指定拼接位置到左边的距离";
inline constexpr const char* kDividePaneQuestion = "选择要等分的窗格:";
inline constexpr const char* kDivideDirectionQuestion = "指定等分方向[竖梃(s)/横梃(h)]";
inline constexpr const char* kDividePartsQuestion = "输入等分数";

// After the click of `s` (vertical) or `h` in `pane` at `along` millimetres from the drawing's
// origin: asks for the bar's distance from the pane's left (top) edge, the click as default.
void AskBarDistance(Workbench& bench, const PaneRect& pane, bool vertical, double along);

// After the click of hh (`standing` false) or ss in a pane of `frame`: asks where the second
// frame starts, measured from the frame's top (left) edge, the click as default.
void AskSpliceDistance(Workbench& bench, const PaneRect& frame, bool standing, double along);

// After the click of the divide command in `pane`: asks for the direction, then the parts.
void AskDivision(Workbench& bench, const PaneRect& pane);

// Answers a question asked above; false when the line answers none of them.
bool AnswerPaneQuestion(Workbench& bench, const std::string& line,
                        const std::vector<std::string>& parts);

}  // namespace kandrel
