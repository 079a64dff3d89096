// A unit as the take-off and the engineering checks both read it: its frames, bars, seams and
// panes in millimetres, each pane knowing what its sides meet and which symbol marks it, so that
// a change in how the drawing holds its geometry reaches them in one place.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "document/entity_table.h"
#include "document/frame_shape.h"
#include "shop/profile_series.h"

namespace kandrel {

// The opening kind a pane symbol stands for and its leaf count; empty kind for other rows.
struct Opening {
    std::string kind;
    int leaves = 0;
};
Opening OpeningOfSymbol(EntityType type);

namespace unit_shape {

struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
    double Width() const { return right - left; }
    double Height() const { return bottom - top; }
    double CentreX() const { return (left + right) / 2; }
    double CentreY() const { return (top + bottom) / 2; }
};

enum Side { kLeft, kTop, kRight, kBottom };

// A pane and what each of its sides meets (one of kNeighbourKinds).
struct Pane {
    Box box;
    std::array<std::string, 4> edges{kElementFrame, kElementFrame, kElementFrame, kElementFrame};
    EntityType symbol = EntityType::Frame;  // Frame: no opening symbol
    // The frame's curve where the pane reaches into an arched head or lies in a round window.
    std::optional<CurvedOutline> curve;
};

struct Bar {
    int row;
    std::string element;
    Box box;
    std::string ends[2] = {kElementFrame, kElementFrame};  // top/left end, bottom/right end
};

}  // namespace unit_shape

struct UnitShape {
    std::vector<unit_shape::Box> frames;
    // Each frame's curve (arched head, round window), or nullopt for a rectangle.
    std::vector<std::optional<CurvedOutline>> frameCurves;
    std::vector<unit_shape::Bar> bars;   // mullions and transoms, in table order
    std::vector<unit_shape::Box> seams;  // splice seams; seamVertical says which way each runs
    std::vector<bool> seamVertical;
    std::vector<unit_shape::Pane> panes;  // in reading order
};

// The unit's drawn rows, texts left out, in table order.
std::vector<int> UnitRows(const EntityTable& table, int unit);

// The unit's rows in millimetres; its panes are the frame boxes split by the bars in the order
// they were placed, each side remembering what split it. In an arched or round frame a bar's
// box ends on the curve, so its length is the bar's own.
UnitShape ReadUnitShape(const EntityTable& table, const std::vector<int>& rows);

}  // namespace kandrel
