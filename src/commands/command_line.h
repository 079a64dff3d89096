// The command line: the key handler of the command box "编辑框_输入" and the interpreter of
// its lines (command words and the answers to the questions the commands ask).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/workbench.h"

namespace kandrel {

// The lines the command box shows. Each is a question, a colon and room for the answer.
inline constexpr const char* kCommandPrompt = "命令:";
inline constexpr const char* kFirstCornerQuestion = "指定外框第一角点坐标:";
inline constexpr const char* kOtherCornerQuestion = "指定外框另一角点坐标:";
inline constexpr const char* kTextAnchorQuestion = "输入文字角点坐标:";
inline constexpr const char* kTextQuestion = "输入文字:";
inline constexpr const char* kDeleteConfirmQuestion = "确定要删除的吗？(y/n).默认(y):";
inline constexpr const char* kDeleteBoxQuestion = "请框选,你要删除的内容:";
inline constexpr const char* kMoveBaseQuestion = "指定基点或拖动所选:";
inline constexpr const char* kMoveSecondQuestion = "指定第二个点或位移(@x,y):";
inline constexpr const char* kCopyBaseQuestion = "指定复制的基点:";
inline constexpr const char* kCopySecondQuestion = "指定复制到的点或位移(@x,y)，回车结束:";
// 弧 by three points and 圆 by centre and radius (or a point on it).
inline constexpr const char* kArcStartQuestion = "指定圆弧起点:";
inline constexpr const char* kArcSecondQuestion = "指定圆弧第二点:";
inline constexpr const char* kArcEndQuestion = "指定圆弧端点:";
inline constexpr const char* kCircleCentreQuestion = "指定圆心:";
inline constexpr const char* kCircleRadiusQuestion = "指定圆的半径或圆上一点:";

// Character codes the command box and the canvas react to.
namespace key {
constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kSpace = 32;
}  // namespace key

// The character event of the command box, called before the box inserts the character.
// Returns true when the key is used up and the box must not apply it (Enter, Space, Esc, and
// Backspace that would eat a question's colon).
bool HandleCommandKey(Workbench& bench, int key);

// Interprets one line; true when a command word or a question's answer handled it.
bool RunCommandLine(Workbench& bench, const std::string& line);

// The text window's answer to "输入文字:": echoed after the question and stored whole, as typed.
void StoreTypedText(Workbench& bench, const std::string& question, const std::string& text);

// Empties the drawing (row 0 reset too), forgets its file, its selection and its view scale
// (ReplaceWithNewDrawing); asks nothing.
void NewDrawing(Workbench& bench);

// Appends a frame that opens a new unit and fills row 0 when it is the first; a frame of zero
// width or height is refused with a line in the log. True when the frame was added.
bool AddOuterFrame(Workbench& bench, double x1, double y1, double x2, double y2);

// Deletes every marked row, highest first, empties the marks and repaints.
void DeleteSelectedRows(Workbench& bench);

// Registers the actions the command line owns (new, open, save, save as, undo, redo); new
// and open ask about unsaved changes first.
void RegisterCommandLineActions(Workbench& bench);

// The two comma-separated values of a point answer (full-width input folded), or nullopt when
// there are not exactly two.
std::optional<std::pair<std::string, std::string>> PointAnswerValues(const std::string& answer);
// Logs that a typed point is out of range when it is; the caller asks again.
bool RefuseUnusablePoint(Workbench& bench, const std::string& answer, const TypedPoint& p);

// Splits at every ":"; an empty text behind the last colon is dropped.
std::vector<std::string> SplitCommandLine(std::string_view line);
// The text with every blank removed, as lines and answers are compared.
std::string WithoutBlanks(std::string_view text);
// The number of marked rows.
int SelectedCount(const DrawingState& state);
// Switches the dimension labels, shows the mode in status pane 1, repaints a drawing.
void ToggleDimensionLabels(Workbench& bench);

}  // namespace kandrel
