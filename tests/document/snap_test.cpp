// Where a pointed point lands, as a table: each case aims at a place of a small drawing, puts the
// pointer a few pixels off it and is run at three zooms, so the pick radius counts pixels while
// the answer stays in millimetres.
#include "document/snap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kandrel {
namespace {

// A 1500 x 1200 frame at (100, 100) with a mullion at 700 and a transom right across at 400;
// two free lines crossing at their midpoints, a circle, and a text lying on nothing.
EntityTable Drawing() {
    EntityTable t;
    t.FillReferenceRowIfEmpty(100, 1600);
    t.AppendEntity(EntityType::Frame, 100, 100, 1600, 1300, 1);     // row 1
    t.AppendEntity(EntityType::Mullion, 700, 100, 700, 1300, 1);    // row 2
    t.AppendEntity(EntityType::Transom, 100, 400, 1600, 400, 1);    // row 3
    t.AppendFreeShape(EntityType::FreeLine, 2000, 100, 2600, 700);  // row 4
    t.AppendFreeShape(EntityType::FreeLine, 2000, 700, 2600, 100);  // row 5
    t.AppendFreeCircle(3000, 500, 200);                             // row 6
    t.AppendText(1200, 900, "说明", 0, 9);                          // row 7
    t.AppendEntity(EntityType::ApexLeft, 700, 400, 1600, 1300, 1);  // row 8: a pane's symbol
    return t;
}

// Scale 1, zoomed in four times, and zoomed out two and a half times, each panned.
const ViewTransform kViews[] = {ViewTransform{10, 0, 0}, ViewTransform{2.5, -100, -50},
                                ViewTransform{25, 30, 20}};

SnapModes Modes(bool object, bool ortho, bool grid, double step = 10) {
    SnapModes m;
    m.object = object;
    m.ortho = ortho;
    m.grid = grid;
    m.gridStep = step;
    return m;
}

const SnapModes kObject = Modes(true, false, false);
const SnapModes kGrid = Modes(false, false, true);
const SnapModes kAll = Modes(true, true, true);

struct Case {
    const char* what;
    SnapModes modes;
    TypedPoint aim;  // millimetres
    double dx, dy;   // pixels off the aim
    std::optional<TypedPoint> base;
    // The expected point; nullopt: the pointer's own millimetres.
    std::optional<TypedPoint> expected;
    SnapKind kind;
    bool squared = false;
};

// clang-format off
const Case kCases[] = {
    {"frame corner", kObject, {100, 100}, 4, -3, {}, TypedPoint{100, 100}, SnapKind::Endpoint},
    {"corner just inside the radius", kObject, {1600, 1300}, 7, 7, {},
     TypedPoint{1600, 1300}, SnapKind::Endpoint},
    {"corner just outside the radius", kObject, {1600, 1300}, 8, 7, {}, {}, SnapKind::None},
    {"midpoint of the frame's top edge", kObject, {850, 100}, 3, 5, {},
     TypedPoint{850, 100}, SnapKind::Midpoint},
    {"midpoint of the frame's right edge", kObject, {1600, 700}, -4, -2, {},
     TypedPoint{1600, 700}, SnapKind::Midpoint},
    {"mullion's end on the frame", kObject, {700, 1300}, 2, -4, {},
     TypedPoint{700, 1300}, SnapKind::Endpoint},
    {"mullion's midpoint", kObject, {700, 700}, 3, 1, {},
     TypedPoint{700, 700}, SnapKind::Midpoint},
    {"transom crossing the mullion", kObject, {700, 400}, -2, 3, {},
     TypedPoint{700, 400}, SnapKind::Intersection},
    {"lines crossing at their midpoints count as a crossing", kObject, {2300, 400}, 3, 3, {},
     TypedPoint{2300, 400}, SnapKind::Intersection},
    {"circle centre", kObject, {3000, 500}, -4, 2, {}, TypedPoint{3000, 500}, SnapKind::Centre},
    {"a text or a pane symbol is nothing to catch", kObject, {1200, 900}, 0, 0, {}, {},
     SnapKind::None},
    {"nothing in the radius", kObject, {1150, 850}, 2, 2, {}, {}, SnapKind::None},
    {"grid of 10 mm", kGrid, {1234, 567}, 0, 0, {}, TypedPoint{1230, 570}, SnapKind::Grid},
    {"grid of 25 mm", Modes(false, false, true, 25), {1234, 567}, 0, 0, {},
     TypedPoint{1225, 575}, SnapKind::Grid},
    {"grid from the origin, left of it", Modes(false, false, true, 100), {-1260, 1349}, 0, 0, {},
     TypedPoint{-1300, 1300}, SnapKind::Grid},
    {"object snap wins over the grid", Modes(true, false, true, 100), {100, 100}, 3, 3, {},
     TypedPoint{100, 100}, SnapKind::Endpoint},
    {"grid where no object is near", Modes(true, false, true, 100), {1234, 867}, 0, 0, {},
     TypedPoint{1200, 900}, SnapKind::Grid},
    {"ortho keeps the horizontal", Modes(false, true, false), {1400, 950}, 0, 0,
     TypedPoint{1000, 900}, TypedPoint{1400, 900}, SnapKind::None, true},
    {"ortho keeps the vertical", Modes(false, true, false), {1050, 1250}, 0, 0,
     TypedPoint{1000, 900}, TypedPoint{1000, 1250}, SnapKind::None, true},
    {"ortho without a base does nothing", Modes(false, true, false), {1400, 950}, 0, 0, {}, {},
     SnapKind::None},
    {"grid, then squared to the base", Modes(false, true, true), {1403, 957}, 0, 0,
     TypedPoint{1000, 900}, TypedPoint{1400, 900}, SnapKind::Grid, true},
    {"a corner wins over ortho", kAll, {1600, 1300}, 2, 2, TypedPoint{1000, 900},
     TypedPoint{1600, 1300}, SnapKind::Endpoint},
};
// clang-format on

TEST(Snap, TableOfCasesAtThreeZooms) {
    const EntityTable t = Drawing();
    for (const ViewTransform& v : kViews) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(v.mmPerPixel) + " mm/px");
            const double px = v.ScreenX(c.aim.x) + c.dx, py = v.ScreenY(c.aim.y) + c.dy;
            SnapRequest request;
            request.orthoBase = c.base;
            const SnappedPoint p = SnapPoint(t, v, c.modes, px, py, request);
            const TypedPoint want = c.expected.value_or(TypedPoint{v.ModelX(px), v.ModelY(py)});
            // Snapped points are exact: they are written into cells and labels as they are.
            if (c.expected) {
                EXPECT_EQ(p.at.x, want.x);
                EXPECT_EQ(p.at.y, want.y);
            } else {
                EXPECT_NEAR(p.at.x, want.x, 1e-9);
                EXPECT_NEAR(p.at.y, want.y, 1e-9);
            }
            EXPECT_EQ(p.kind, c.kind);
            EXPECT_EQ(p.squared, c.squared);
        }
    }
}

TEST(Snap, AMovingSelectionCatchesNeitherItsOwnCornersNorItsBars) {
    const EntityTable t = Drawing();
    const ViewTransform v = kViews[0];
    const std::vector<int> frameAndBars = {1, 1, 1, 0, 0, 0, 0, 0};
    SnapRequest request;
    request.skipped = &frameAndBars;
    const SnappedPoint p =
        SnapPoint(t, v, kObject, v.ScreenX(100) + 2, v.ScreenY(100) - 2, request);
    EXPECT_EQ(p.kind, SnapKind::None);
    // The same pointer catches the corner while the frame stays put.
    EXPECT_EQ(SnapPoint(t, v, kObject, v.ScreenX(100) + 2, v.ScreenY(100) - 2).kind,
              SnapKind::Endpoint);
}

TEST(Snap, BrokenRowsAndBadStepsAreNoTargets) {
    EntityTable t = Drawing();
    const int bad = t.AppendEntity(EntityType::Mullion, 5000, 100, 5000, 900, 2);
    t.Write(bad, kX2, "1e999");  // as a damaged file may hold it
    const int untyped = t.AppendEntity(EntityType::Frame, 6000, 100, 6500, 600, 3);
    t.Write(untyped, kTypeCode, "");
    const ViewTransform v = kViews[0];
    EXPECT_EQ(SnapPoint(t, v, kObject, v.ScreenX(5000), v.ScreenY(100)).kind, SnapKind::None);
    EXPECT_EQ(SnapPoint(t, v, kObject, v.ScreenX(6000), v.ScreenY(100)).kind, SnapKind::None);

    for (double step : {0.0, -10.0, std::nan(""), 0.01, 1e9}) {
        EXPECT_FALSE(UsableGridStep(step)) << step;
        const SnappedPoint p = SnapPoint(t, v, Modes(false, false, true, step), 123.4, 56.7);
        EXPECT_EQ(p.kind, SnapKind::None) << step;
        EXPECT_DOUBLE_EQ(p.at.x, 1234);
    }
    // A point just left of the origin rounds to 0, never to a "-0" a cell would show.
    EXPECT_FALSE(std::signbit(OnGrid({-4, -0.5}, 10).x));
    EXPECT_FALSE(std::signbit(OnGrid({-4, -0.5}, 10).y));
    // An exact diagonal stays on the horizontal.
    EXPECT_EQ(Squared({1100, 1000}, {1000, 900}).y, 900);
}

}  // namespace
}  // namespace kandrel
