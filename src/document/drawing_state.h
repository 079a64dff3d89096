// The drawing state shared by the handlers for the whole run. The main window owns one and
// hands references on; there are no mutable globals.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/safe_write.h"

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
constexpr int kFreeLine = 33;
constexpr int kFreeRectangle = 34;
constexpr int kDelete = 99;
// 匹配: the first click picks the element whose properties the later clicks hand on.
constexpr int kMatch = 950;
constexpr int kAfterMiddlePan = 997;
constexpr int kIdle = 999;
// Below this a value names a one-shot command that the next left release ends.
constexpr int kOneShotLimit = 900;
}  // namespace pending

inline constexpr const char* kDigitDimensions = "数字标注";
inline constexpr const char* kLetterDimensions = "字母标注";

// A point typed (or clicked) into the command line, in canvas coordinates.
struct TypedPoint {
    double x = 0, y = 0;
};

// Where zoom, pan and centring have put the drawing since the program started: a stored
// coordinate is scale * v + (x, y) of what it would be without them, and the reference row's
// span is scale * v + refX (panning leaves it alone). Undo uses it to put back rows recorded
// under another view where the current view shows them.
struct ViewPlacement {
    double scale = 1, x = 0, y = 0, refX = 0;
    bool operator==(const ViewPlacement&) const = default;
};

struct DrawingState {
    // One flag per entity row, element k (from 1) for row k, kept at index k - 1.
    std::vector<int> selectionMarks;
    int pendingCommand = pending::kIdle;
    double viewScale = 1.0;
    ViewPlacement placement;
    std::string drawingPath;
    // The drawing file as this program last read or wrote it.
    FileStamp drawingFileStamp;
    int pointerX = 0, pointerY = 0;
    // Whether the pointer is over the canvas now (pointerX/Y keep its last place there).
    bool pointerOnCanvas = false;
    // The element 匹配 copies from (a row serial), 0 until one is picked.
    std::uint64_t matchSource = 0;
    int pressX = 0, pressY = 0;
    int middleButtonHeld = 0;
    int leftButtonDown = 0;
    // The frame corners and the text anchor answered on the command line.
    TypedPoint typedCorner1, typedCorner2;
    // Set by the text window just before it submits its text; written into the new text row.
    float pendingTextSize = 0;
    int pendingTextColour = 0;
    // Shown in pane 1 of the status bar; the window mirrors it there.
    std::string dimensionMode = kDigitDimensions;
};

}  // namespace kandrel
