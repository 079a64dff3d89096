// Door and window types of the 设计中心: a parametric description (a pane divided by bars into
// parts, each part a pane with its opening symbol or divided again) that builds the rows of a
// whole unit at any overall size, reads one back from a drawn unit, and travels as JSON.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "document/entity_table.h"
#include "document/unit_properties.h"
#include "document/unit_to_place.h"

namespace kandrel::catalogue {

// The symbols a pane can carry; 0 is a pane without one.
inline constexpr int kNoSymbol = 0;
// 固定, 左开, 右开, 上悬, 下悬, 推拉(两扇), 推拉(四扇), 对开 and none, in the order the window lists
// them.
struct SymbolChoice {
    int code;
    const char* name;
};
const std::vector<SymbolChoice>& SymbolChoices();
const char* SymbolName(int code);

// A pane: a leaf with its symbol, or divided into `parts` side by side (`vertical`: mullions
// between them) or stacked (transoms). `divisions` gives the parts' sizes: empty for equal
// parts, else one item per part, each a size in millimetres ("600"), "*" (an equal share of
// what the sizes leave) or a weighted share ("2*", "0.4*").
struct Layout {
    int symbol = kNoSymbol;
    bool vertical = true;
    std::string divisions;
    std::vector<Layout> parts;
    // The whole unit's frame head (document/frame_shape.h: "A300", "S", "O"); the outermost
    // layout only, empty for a rectangle.
    std::string head;
    bool Leaf() const { return parts.empty(); }
    bool operator==(const Layout&) const = default;
};

struct UnitType {
    std::string name;
    Layout layout;
    double width = 1500, height = 1500;  // the sizes offered first
    bool builtin = false;
    bool operator==(const UnitType&) const = default;
};

// The built-in types, in the order the window lists them.
const std::vector<UnitType>& BuiltinTypes();

// The smallest pane the builder accepts, in millimetres.
inline constexpr double kSmallestPane = 50;
inline constexpr double kLargestSide = 100000;

// The sizes of `count` parts of `total` millimetres as `divisions` gives them, or the reason in
// Chinese (`what` names the pane in it, e.g. "宽度分格").
struct Division {
    std::vector<double> sizes;
    std::string error;
};
Division Divide(const std::string& divisions, int count, double total, const std::string& what);

// The rows of the whole unit of `width` x `height`: the frame first, then depth first each
// division's bars followed by what lies in its parts, so a bar is placed after the bar that
// bounds its pane (as drawing it by hand would). Empty rows and
// an error in Chinese when a size or a division does not fit.
struct Built {
    std::vector<BuiltRow> rows;
    std::string error;
};
Built BuildUnit(const Layout& layout, double width, double height);

// Every division of the layout in depth-first order (a window asks for one text each) and
// every leaf in the same order (one symbol each).
std::vector<Layout*> Divisions(Layout& layout);
std::vector<Layout*> Leaves(Layout& layout);
// "宽度分格" or "高度分格" with the part count, e.g. "宽度分格（3格）".
std::string DivisionCaption(const Layout& division);

// The drawn unit as a type: its frame and its bars read back as divisions (fixed sizes, or
// weighted shares when `proportional`), its symbols as the panes' symbols. nullopt and the
// reason when the unit is not one frame cut by whole bars.
std::optional<Layout> DescribeUnit(const EntityTable& table, int unitNo, bool proportional,
                                   std::string& error, double* width = nullptr,
                                   double* height = nullptr);
// The sizes as a division text: "600,900" or, proportional, "600*,900*".
std::string DivisionText(const std::vector<double>& sizes, bool proportional);

// Several types as one JSON document, and back. Reading checks everything and names the first
// fault in Chinese; nothing is returned then.
std::string TypesToJson(const std::vector<UnitType>& types);
std::optional<std::vector<UnitType>> TypesFromJson(const std::string& json, std::string& error);
// One type's layout alone, as the library keeps it.
std::string LayoutToJson(const Layout& layout);
std::optional<Layout> LayoutFromJson(const std::string& json, std::string& error);

// Appends the unit's rows at (x, y) with a new unit number (and fills row 0 for a first
// frame), then stores `props` when they hold anything. Returns the unit number. The caller
// holds the edit and has checked the properties.
// `head`: the frame's head as Layout::head has it.
int AppendUnit(EntityTable& table, const std::vector<BuiltRow>& rows, double x, double y,
               const UnitProperties& props, const std::string& head = {});

}  // namespace kandrel::catalogue
