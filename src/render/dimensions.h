// Automatic dimensions of every door/window unit, run by Repaint after the rows are drawn:
// an overall height and width per unit and the chains between its frame edges, bars and seams.
#pragma once

#include <string>
#include <vector>

#include "document/drawing_state.h"
#include "document/entity_table.h"
#include "render/canvas.h"

namespace kandrel {

// One dimension between (x1, y1) and (x2, y2) of the view, drawn `offset` pixels to the right
// (when the y values differ) or below; a negative offset draws it to the left or above.
struct Dimension {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double offset = 0;
    std::string label;
    // The two view coordinates the label measures, along the dimension's axis (on the screen
    // the drawn ends of the outer segments reach 3 pixels further, to the frame symbol's edge).
    double measuredFrom = 0, measuredTo = 0;
    long long unit = 0;
    bool operator==(const Dimension&) const = default;
};


// Any mode text other than "数字标注" means letter labels.
bool IsLetterMode(const DrawingState& state);

// The dimensions of every unit in drawing order: per unit number ascending, its overall
// height and width, then its height chain and width chain. A unit is the rows whose UnitNo
// text is exactly the unit's decimal number.
// A unit's heights stand on its right and its widths below it, unless they would run over
// another unit: then they go to the other side, or, with both sides taken, out past the units
// in the way.
// `toScale`: the ends lie on the true edges (paper, vector files) instead of the screen's frame
// symbol.
std::vector<Dimension> ComputeDimensions(const EntityTable& table, const ViewTransform& view,
                                         bool letterMode, bool toScale = false);

// Extension lines, a dimension line with an open V arrow at each end, and the label on
// opaque white ("宋体" 9 points, blue pen). A dimension of a unit without rows (both ends on
// the axis) draws nothing.
// Where one unit's labels have been written, so that the next keeps clear of them: a label
// that would cover one already written moves on along its dimension line until it is free.
class LabelRoom {
public:
    void Clear() { placed_.clear(); }
    // The free place for a w x h label at (x, y), moving right (or down when `down`).
    void Place(double& x, double& y, double w, double h, bool down);

private:
    struct Box {
        double left, top, right, bottom;
    };
    std::vector<Box> placed_;
};

void DrawDimension(Canvas& canvas, double x1, double y1, double x2, double y2, double offset,
                   const std::string& label, LabelRoom* room = nullptr);
// Every dimension of the list, each unit's labels kept apart.
void DrawDimensions(Canvas& canvas, const std::vector<Dimension>& dimensions);

void AnnotateDimensions(const EntityTable& table, const DrawingState& state, Canvas& canvas);

}  // namespace kandrel
