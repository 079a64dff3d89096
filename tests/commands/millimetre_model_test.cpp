// The drawing is millimetres behind one view: whatever zooming, panning, centring and fitting
// do, labels, the property sheet, typed points, splices, undo and the saved sizes stay put.
#include <gtest/gtest.h>

#include "commands/canvas_tools.h"
#include "commands/command_line.h"
#include "commands/pane_hit_test.h"
#include "document/drawing_file.h"
#include "document/number_text.h"
#include "properties/property_panel.h"
#include "render/dimensions.h"
#include "render/view.h"
#include "render/zoom_fit.h"
#include "support/fake_workbench_ports.h"
#include "ui/property_panel_view.h"

namespace kandrel {
namespace {

// Test bench with a property sheet attached, so tests can read labels, sheet values, live cells
// and saved cells side by side and compare them across view changes.
struct Drafter : test::WiredBench {
    PropertyPanel sheet{bench};
    NullPropertyPanelView sheetView;
    Drafter() { sheet.SetView(&sheetView); }

    void Type(std::string_view keys) {
        // Newline becomes Enter; any key the command handler does not consume is added to the box
        // text, as if typed there.
        for (char c : keys)
            if (!HandleCommandKey(bench, c == '\n' ? key::kEnter : c)) commandBox.text += c;
    }
    std::vector<std::string> Labels() const {
        std::vector<std::string> labels;
        for (const Dimension& d : ComputeDimensions(table, state.view, false))
            labels.push_back(d.label);
        return labels;
    }
    // Every listed element's sheet, values only.
    std::vector<std::string> Sheets() {
        sheet.RefreshEntityList();
        std::vector<std::string> values;
        // Every item is chosen in turn and its grid values are appended, so comparing two results
        // also compares how many items there are and their order.
        for (int i = 0; i < static_cast<int>(sheet.Items().size()); ++i) {
            sheet.ChooseItem(i);
            for (const PropertyGridRow& r : sheet.Grid()) values.push_back(r.value);
        }
        return values;
    }
    // The drawing as saved now and opened again: its millimetres, cell by cell.
    std::vector<std::string> Reopened() const {
        EntityTable opened;
        ViewTransform view;
        // The drawing is saved to bytes and loaded back, with no disk involved.
        EXPECT_EQ(LoadDrawingFromBytes(opened, view, DrawingToBytes(table, state.view)), 1);
        // Scale must match to a relative 1e-12. The offsets use 1 plus their magnitude, so an
        // offset near zero still gets a tolerance of about 1e-9.
        EXPECT_NEAR(view.mmPerPixel, state.view.mmPerPixel, 1e-12 * state.view.mmPerPixel);
        EXPECT_NEAR(view.x, state.view.x, 1e-9 * (1 + std::abs(state.view.x)));
        EXPECT_NEAR(view.y, state.view.y, 1e-9 * (1 + std::abs(state.view.y)));
        std::vector<std::string> cells;
        for (int r = 0; r < opened.RowCount(); ++r)
            for (int c = 0; c < opened.ColumnCount(); ++c) cells.emplace_back(opened.Read(r, c));
        return cells;
    }
    std::vector<std::string> Cells() const {
        std::vector<std::string> cells;
        for (int r = 0; r < table.RowCount(); ++r)
            for (int c = 0; c < table.ColumnCount(); ++c) cells.emplace_back(table.Read(r, c));
        return cells;
    }
};

// A door 1000 x 2100 with a mullion at 472.97 and a transom at 444.5259: labels such as
// 444.53 and 527.03 moved in their last digit with the view when rows were pixels.
void DrawDoor(Drafter& d) {
    d.Type("w\n0,0\n@1000,2100\n");
    // The fractional positions make rounding visible. The transom label 444.5259 shows as 444.53,
    // and 2100 − 444.5259 = 1655.4741 shows as 1655.47.
    d.table.AppendEntity(EntityType::Mullion, 472.97, 0, 472.97, 2100, 1);
    // The transom ends on the mullion, so it lies only in the left pane.
    d.table.AppendEntity(EntityType::Transom, 0, 444.5259, 472.97, 444.5259, 1);
    d.bench.Repaint();
}

TEST(MillimetreModel, NoViewChangeMovesALabelASheetValueOrASavedSize) {
    const struct Step {
        const char* name;
        void (*act)(Drafter&);
    } steps[] = {
        {"wheel in", [](Drafter& d) { WheelZoom(d.table, d.state, d.canvas, 2, 123, 77); }},
        {"wheel out", [](Drafter& d) { WheelZoom(d.table, d.state, d.canvas, -3, 401, 19); }},
        {"pan", [](Drafter& d) { PanStep(d.table, d.state, d.canvas, 50, 50, 173, -41); }},
        {"centre", [](Drafter& d) { CentreDrawing(d.table, d.state, d.canvas, true); }},
        {"fit", [](Drafter& d) { ZoomToFit(d.table, d.state, d.canvas); }},
        {"many notches", [](Drafter& d) {
             // Thirty one-notch zooms, each about a different pixel, pile up any rounding the view
             // could add.
             for (int i = 0; i < 30; ++i) WheelZoom(d.table, d.state, d.canvas, 1, 7 * i, 300 - i);
         }},
    };
    Drafter d;
    DrawDoor(d);
    const auto labels = d.Labels();
    EXPECT_EQ(labels, (std::vector<std::string>{"2100", "1000", "444.53", "1655.47", "472.97",
                                                 "527.03"}));
    const auto sheets = d.Sheets();
    const auto cells = d.Cells();
    // The steps build on one another in the same drawing, and every result is compared with values
    // taken before any view change.
    for (const Step& step : steps) {
        step.act(d);
        EXPECT_EQ(d.Labels(), labels) << step.name;
        EXPECT_EQ(d.Sheets(), sheets) << step.name;
        EXPECT_EQ(d.Cells(), cells) << step.name;
        EXPECT_EQ(d.Reopened(), cells) << step.name;
    }
}

TEST(MillimetreModel, APointTypedTwiceAroundAPanIsOnePlace) {
    Drafter d;
    d.Type("w\n0,0\n@1000,1000\n");
    PanStep(d.table, d.state, d.canvas, 100, 100, 250, 180);
    WheelZoom(d.table, d.state, d.canvas, -2, 300, 300);
    // The same typed coordinates after a pan and a zoom must give the same row, because typed
    // points are millimetres, not screen positions.
    d.Type("w\n0,0\n@1000,1000\n");
    // Row 0 plus the two frames.
    ASSERT_EQ(d.table.RowCount(), 3);
    for (int column : {kX1, kY1, kX2, kY2})
        EXPECT_EQ(d.table.Read(2, column), d.table.Read(1, column)) << column;
    EXPECT_EQ(d.table.Read(2, kX2), "1000");
}

TEST(MillimetreModel, ThePointerReadsTheSameCornerTheSameWhateverTheView) {
    Drafter d;
    d.Type("w\n1500,700\n@1000,1000\n");
    auto corner = [&d] {
        const ViewTransform& v = d.state.view;
        // The corner's current screen pixel, rounded by PixelOf, is read back as millimetres
        // through the current view.
        return PointerMillimetresText(v, PixelOf(v.ScreenX(1500)), PixelOf(v.ScreenY(700)));
    };
    EXPECT_EQ(corner(), "毫米 X:1500  Y:700");
    PanStep(d.table, d.state, d.canvas, 0, 0, 93, 11);
    EXPECT_EQ(corner(), "毫米 X:1500  Y:700");
    // Five notches double the scale: zoomed in four times the corner's pixel still reads it.
    WheelZoom(d.table, d.state, d.canvas, 5, 150, 70);
    WheelZoom(d.table, d.state, d.canvas, 5, 150, 70);
    // Ten notches quarter the scale, so 2.5 means the scale started at 10 mm per pixel.
    EXPECT_DOUBLE_EQ(d.state.view.mmPerPixel, 2.5);
    EXPECT_EQ(corner(), "毫米 X:1500  Y:700");
}

TEST(MillimetreModel, ASpliceIsSixtyMillimetresAtEveryZoom) {
    for (int notches : {0, 1, 3, -2}) {
        Drafter d;
        d.Type("w\n0,0\n@2000,1500\n");
        WheelZoom(d.table, d.state, d.canvas, notches, 20, 20);
        const ViewTransform& v = d.state.view;
        const int y = PixelOf(v.ScreenY(800)), x = PixelOf(v.ScreenX(1000));
        // Sets the pending command directly instead of typing hh.
        d.state.pendingCommand = pending::kHorizontalSplice;
        d.Click(x, y);
        d.Type("\n");  // the click's place
        // Row 0, the upper frame, the lower frame and the joint.
        ASSERT_EQ(d.table.RowCount(), 4) << notches;
        const double top = d.table.ReadReal(1, kY2), lower = d.table.ReadReal(2, kY1);
        EXPECT_DOUBLE_EQ(lower - top, kSpliceJointMm) << notches;
        EXPECT_DOUBLE_EQ(d.table.ReadReal(3, kY1), lower - kSpliceJointMm / 2) << notches;
        // The click lands on a whole pixel, so the place may be off by up to one pixel's worth of
        // millimetres.
        EXPECT_NEAR(lower, 800, v.mmPerPixel) << notches;  // the pixel clicked
    }
}

TEST(MillimetreModel, UndoAfterAZoomPutsBackTheRowsExactly) {
    Drafter d;
    DrawDoor(d);
    const auto before = d.Cells();
    // Only this typed frame is a history step, so the one undo below skips the zoom and pan and
    // removes the frame.
    d.Type("w\n1200,0\n@900,2100\n");
    WheelZoom(d.table, d.state, d.canvas, 3, 77, 211);
    PanStep(d.table, d.state, d.canvas, 10, 10, -33, 58);
    ASSERT_TRUE(d.bench.History().Undo());
    EXPECT_EQ(d.Cells(), before);
    ASSERT_TRUE(d.bench.History().Redo());
    // Redo brings the frame back with its right edge at 1200 + 900 = 2100, whatever the view.
    EXPECT_EQ(d.table.Read(d.table.RowCount() - 1, kX2), "2100");
}

TEST(MillimetreModel, AValueTypedAsSevenFiftyReadsSevenFifty) {
    Drafter d;
    d.Type("w\n0,0\n@1500,1200\n");
    d.table.AppendEntity(EntityType::Mullion, 700, 0, 700, 1200, 1);
    WheelZoom(d.table, d.state, d.canvas, -1, 333, 123);
    d.sheet.RefreshEntityList();
    // Item 1 is the mullion at 700.
    d.sheet.ChooseItem(1);
    ASSERT_EQ(d.sheet.Grid()[0].name, "距离");
    // Moves the grid cursor to the value cell of the distance row, so the commit edits it.
    d.sheet.GridCursorMoved(0, 1);
    d.sheet.CommitEditBox("750");
    EXPECT_EQ(d.table.Read(2, kX1), "750");
    EXPECT_EQ(d.sheet.Grid()[0].value, "750");
    // The mullion's label is the third one, and after the zoom out it reads exactly what was
    // typed.
    EXPECT_EQ(d.Labels()[2], "750");
}

}  // namespace
}  // namespace kandrel
