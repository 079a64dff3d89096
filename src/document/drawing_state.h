// The drawing state shared by the handlers for the whole run. The main window owns one and
// hands references on; there are no mutable globals.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/safe_write.h"
#include "document/unit_to_place.h"
#include "document/view_transform.h"

namespace kandrel {

namespace pending {
constexpr int kFrameDrag = 0;
constexpr int kMullion = 1;
constexpr int kTransom = 2;
constexpr int kHorizontalSplice = 11;
constexpr int kVerticalSplice = 12;
constexpr int kText = 17;
constexpr int kMove = 18;
constexpr int kPan = 19;
constexpr int kDividePane = 21;
constexpr int kFreeLine = 33;
constexpr int kFreeRectangle = 34;
// Set by 弧 and 圆; the command line asks for the points, which clicks answer.
constexpr int kArc = 35;
constexpr int kCircle = 36;
constexpr int kDelete = 99;
// 匹配: the first click picks the element whose properties the later clicks hand on.
constexpr int kMatch = 950;
// 复制 and 镜像 while they ask for points: clicks answer the questions and select nothing.
constexpr int kCopying = 960;
constexpr int kMirroring = 961;
// A 设计中心 unit waits for its insertion point (a click, or a point typed on the line).
constexpr int kPlaceUnit = 951;
constexpr int kAfterMiddlePan = 997;
constexpr int kIdle = 999;
// Below this a value names a one-shot command that the next left release ends.
constexpr int kOneShotLimit = 900;
}  // namespace pending

inline constexpr const char* kDigitDimensions = "数字标注";
inline constexpr const char* kLetterDimensions = "字母标注";

// A point typed (or clicked) into the command line, in millimetres from the drawing's origin.
struct TypedPoint {
    double x = 0, y = 0;
};

// Object snap, ortho and grid snap, switched by F3, F8 and F9 and remembered for the user.
struct SnapModes {
    bool object = false;
    bool ortho = false;
    bool grid = false;
    // Millimetres of the model between grid points, counted from the drawing's origin.
    double gridStep = 10;

    bool operator==(const SnapModes&) const = default;
};

// A pane a click picked, in millimetres, kept while the command line asks where its bar goes
// or into how many parts it is divided.
struct PickedPane {
    double left = 0, top = 0, right = 0, bottom = 0;
    int unitNo = 0;
    // Mullions (standing bars) or transoms.
    bool vertical = true;
    // The click's distance from the pane's left (top) edge, kept exact for Enter.
    double clicked = 0;
    // A splice's frame (the whole frame around the clicked pane) rather than a bar's pane;
    // `vertical` then means a standing joint (ss).
    bool splice = false;
};

struct DrawingState {
    // One flag per entity row, element k (from 1) for row k, kept at index k - 1.
    std::vector<int> selectionMarks;
    int pendingCommand = pending::kIdle;
    // How the millimetre drawing lies on the canvas now.
    ViewTransform view;
    std::string drawingPath;
    // The drawing file as this program last read or wrote it.
    FileStamp drawingFileStamp;
    int pointerX = 0, pointerY = 0;
    // Whether the pointer is over the canvas now (pointerX/Y keep its last place there).
    bool pointerOnCanvas = false;
    // The element 匹配 copies from (a row serial), 0 until one is picked.
    std::uint64_t matchSource = 0;
    int pressX = 0, pressY = 0;
    // The press in millimetres, snapped as a click there is; a move drag's ortho base.
    TypedPoint pressPoint;
    // Where a move drag has taken the point it was grabbed by, in millimetres.
    TypedPoint dragPoint;
    SnapModes snap;
    int middleButtonHeld = 0;
    int leftButtonDown = 0;
    // The frame corners and the text anchor answered on the command line.
    TypedPoint typedCorner1, typedCorner2;
    std::optional<PickedPane> pickedPane;
    // 镜像's answer to its first question, kept while it asks for the axis point.
    bool mirrorAboutVertical = true;
    // The frame (a row serial) whose head 弧 is asking the rise for, 0 when none.
    std::uint64_t headFrameSerial = 0;
    // Chosen in the 设计中心; the insertion point question places it.
    std::optional<UnitToPlace> unitToPlace;
    // Set by the text window just before it submits its text; written into the new text row.
    float pendingTextSize = 0;
    int pendingTextColour = 0;
    // Shown in pane 1 of the status bar; the window mirrors it there.
    std::string dimensionMode = kDigitDimensions;
};

}  // namespace kandrel
