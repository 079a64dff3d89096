// The property panel's logic: the list, the sheets, edits with numbers and formulas, the colour
// row, and edits that must reach the right row after deletions.
#include "properties/property_panel.h"

#include <gtest/gtest.h>

#include "commands/command_line.h"
#include "document/frame_shape.h"
#include "document/number_text.h"
#include "render/dimensions.h"
#include "support/fake_ports.h"

namespace kandrel {
namespace {

struct FakePanelView : PropertyPanelView {
    int listShown = 0, gridShown = 0, cursorCleared = 0, contentWindows = 0;
    bool editBoxShown = false;
    int editBoxRow = -1;
    std::string editBoxText;
    void ShowList() override { ++listShown; }
    void ShowGrid() override { ++gridShown; }
    void ShowEditBox(int row, const std::string& text) override {
        editBoxShown = true;
        editBoxRow = row;
        editBoxText = text;
    }
    void HideEditBox() override { editBoxShown = false; }
    void ClearGridCursor() override { ++cursorCleared; }
    void OpenTextContentWindow() override { ++contentWindows; }
};

struct PanelFixture : test::BenchFixture {
    PropertyPanel panel{bench};
    FakePanelView view;
    PanelFixture() { panel.SetView(&view); }

    int Frame(double x1, double y1, double x2, double y2) {
        table.FillReferenceRowIfEmpty(x1, x2);
        return table.AppendEntity(EntityType::Frame, x1, y1, x2, y2, table.NextUnitNo());
    }
    // Shows the last listed item and types the text into the value of a grid row.
    void Type(int gridRow, const std::string& text) {
        panel.GridCursorMoved(gridRow, 1);
        ASSERT_TRUE(view.editBoxShown);
        panel.CommitEditBox(text);
    }
    std::vector<std::string> GridColumn(std::string PropertyGridRow::*field) const {
        std::vector<std::string> out;
        for (const PropertyGridRow& r : panel.Grid()) out.push_back(r.*field);
        return out;
    }
};

using Strings = std::vector<std::string>;

TEST(PropertyPanel, FrameSheetShowsMillimetresAndAWidthEditMovesTheRightEdge) {
    PanelFixture f;
    const int row = f.Frame(1000, 500, 3000, 2000);
    f.panel.CanvasLostFocus();
    ASSERT_EQ(f.panel.Items().size(), 1u);
    EXPECT_EQ(f.panel.Items()[0].text, "外框_门窗(1)");
    EXPECT_EQ(f.panel.ChosenIndex(), 0);
    EXPECT_EQ(f.GridColumn(&PropertyGridRow::name),
              (Strings{"宽", "高", "   角坐标┍", "       x1=", "       y1=", "   角坐标┙",
                       "       x2=", "       y2="}));
    EXPECT_EQ(f.GridColumn(&PropertyGridRow::value),
              (Strings{"2000", "1500", "", "1000", "500", "", "3000", "2000"}));
    EXPECT_EQ(f.GridColumn(&PropertyGridRow::kind),
              (Strings{"0", "0", "3", "3", "3", "3", "3", "3"}));
    for (int r = 0; r < 8; ++r) EXPECT_EQ(f.panel.Grid()[r].grey, r >= 2) << r;
    EXPECT_FALSE(f.panel.ColourPickerShown());
    EXPECT_GE(f.view.cursorCleared, 1);

    f.panel.GridCursorMoved(0, 1);
    EXPECT_TRUE(f.view.editBoxShown);
    EXPECT_EQ(f.view.editBoxRow, 0);
    EXPECT_EQ(f.view.editBoxText, "2000");
    f.panel.CommitEditBox("2500");
    EXPECT_FALSE(f.view.editBoxShown);
    EXPECT_EQ(f.table.Read(row, kX2), "3500");
    EXPECT_EQ(f.table.Read(row, kY2), "2000");
    EXPECT_EQ(f.panel.Grid()[0].value, "2500");

    f.Type(1, "1000");
    EXPECT_EQ(f.table.Read(row, kY2), "1500");
}

// The sheet reads millimetres whatever the view and whatever row 0 claims (it once scaled the
// values by a view scale re-derived from row 0, so a zoom changed what the panel showed).
TEST(PropertyPanel, ValuesAreTheDrawingsMillimetresUnderAnyViewAndRowZero) {
    PanelFixture f;
    f.table.WriteReal(0, kRefWidth, 300);
    f.table.WriteReal(0, kRefX1, 0);
    f.table.WriteReal(0, kRefX2, 200);
    f.state.view = {15, 7, -3};
    const int row = f.table.AppendEntity(EntityType::Frame, 100, 100, 572.97, 400, 1);
    const int mullion = f.table.AppendEntity(EntityType::Mullion, 350.0000001, 100, 350.0000001,
                                             400, 1);
    f.panel.CanvasLostFocus();
    f.panel.ChooseItem(0);
    EXPECT_EQ(f.panel.Grid()[0].value, "472.97");
    EXPECT_EQ(f.panel.Grid()[1].value, "300");
    EXPECT_EQ(f.panel.Grid()[3].value, "100");
    f.Type(0, "3000");
    EXPECT_EQ(f.table.Read(row, kX2), "3100");
    // A distance typed as 750 reads 750.
    f.panel.ChooseItem(1);
    ASSERT_EQ(f.panel.ChosenRow(), mullion);
    f.Type(0, "750");
    EXPECT_EQ(f.panel.Grid()[0].value, "750");
    EXPECT_EQ(f.table.Read(mullion, kX1), "850");
}

TEST(PropertyPanel, FormulasSpacesAndNonNumbers) {
    const struct {
        const char* typed;
        const char* shown;
        const char* x2;
    } cases[] = {
        {"=(1200-200)/2", "500", "1500"},
        {"={1200-200}/2", "500", "1500"},
        {"=<1200-200>/2", "500", "1500"},
        {"= 1 2 0 0 / 2 + 50", "650", "1650"},
        {" 2 5 0 0 ", "2500", "3500"},
        // The sheet shows the width that was written.
        {"abc", "0", "1000"},        // not a number: counts 0
        {"=1/0", "0", "1000"},       // the evaluator gives nothing
        {"=RUD(2.5)", "0", "1000"},  // no functions
        {"３５０", "350", "1350"},   // full-width digits read as digits
    };
    for (const auto& c : cases) {
        PanelFixture f;
        const int row = f.Frame(1000, 500, 3000, 2000);
        f.panel.CanvasLostFocus();
        f.Type(0, c.typed);
        EXPECT_EQ(f.panel.Grid()[0].value, c.shown) << c.typed;
        EXPECT_EQ(f.table.Read(row, kX2), c.x2) << c.typed;
    }
}

TEST(PropertyPanel, TransomAndMullionDistancesCountFromTheirUnit) {
    PanelFixture f;
    f.Frame(1000, 500, 3000, 2000);
    const int other = f.Frame(4000, 200, 5000, 3000);  // unit 2 reaches higher; must not count
    const int transom = f.table.AppendEntity(EntityType::Transom, 1000, 1200, 3000, 1200, 1);
    const int mullion = f.table.AppendEntity(EntityType::Mullion, 1800, 500, 1800, 2000, 1);
    ASSERT_EQ(f.table.Read(other, kUnitNo), "2");
    EXPECT_DOUBLE_EQ(UnitTop(f.table, 1), 500);
    EXPECT_DOUBLE_EQ(UnitLeft(f.table, 1), 1000);
    EXPECT_DOUBLE_EQ(UnitTop(f.table, 2), 200);
    EXPECT_DOUBLE_EQ(UnitTop(f.table, 7), 0);

    f.state.selectionMarks = {0, 0, 1, 0};
    f.panel.CanvasLostFocus();
    EXPECT_EQ(f.panel.Items()[0].text, "横梃_门窗(1)");
    EXPECT_EQ(f.GridColumn(&PropertyGridRow::name),
              (Strings{"距离", " 端点坐标", "       x1=", "       y1=", " 端点坐标",
                       "       x2=", "       y2="}));
    EXPECT_EQ(f.GridColumn(&PropertyGridRow::value),
              (Strings{"700", "", "1000", "1200", "", "3000", "1200"}));
    f.Type(0, "=1200/2+50");
    EXPECT_EQ(f.panel.Grid()[0].value, "650");
    EXPECT_EQ(f.table.Read(transom, kY1), "1150");
    EXPECT_EQ(f.table.Read(transom, kY2), "1150");

    f.state.selectionMarks = {0, 0, 0, 1};
    f.panel.CanvasLostFocus();
    EXPECT_EQ(f.panel.Grid()[0].value, "800");
    f.Type(0, "500");
    EXPECT_EQ(f.table.Read(mullion, kX1), "1500");
    EXPECT_EQ(f.table.Read(mullion, kX2), "1500");
    EXPECT_EQ(f.GridColumn(&PropertyGridRow::value),
              (Strings{"500", "", "1500", "500", "", "1500", "2000"}));

    // A label reading 1 above the window is no part of unit 1.
    f.table.AppendText(1500, 100, "1", 0, 12);
    EXPECT_DOUBLE_EQ(UnitTop(f.table, 1), 500);
}

// The unit's bars and symbols inside the frame keep their place relative to its edges, ends on
// an edge land exactly on the new edge (no phantom chain segment), and the sheet shows the new
// corner at once.
TEST(PropertyPanel, FrameSizeEditsCarryTheBarsAndSymbolsInside) {
    PanelFixture f;
    const int frame = f.Frame(1000, 500, 3000, 2000);
    const int mullion = f.table.AppendEntity(EntityType::Mullion, 2000, 500, 2000, 2000, 1);
    const int transom = f.table.AppendEntity(EntityType::Transom, 1000, 1250, 2000, 1250, 1);
    const int symbol = f.table.AppendEntity(EntityType::ApexLeft, 2000, 500, 3000, 2000, 1);
    const int label = f.table.AppendText(1500, 1000, "1", 0, 12);
    f.Frame(4000, 500, 5000, 2000);
    const int otherMullion = f.table.AppendEntity(EntityType::Mullion, 4500, 500, 4500, 2000, 2);
    f.panel.CanvasLostFocus();
    f.panel.ChooseItem(0);
    ASSERT_EQ(f.panel.ChosenRow(), frame);

    f.Type(0, "4000");
    EXPECT_EQ(f.panel.Grid()[6].value, "5000");
    f.Type(1, "3000");
    EXPECT_EQ(f.panel.Grid()[7].value, "3500");

    auto box = [&](int row) {
        Strings out;
        for (int column : {kX1, kY1, kX2, kY2}) out.emplace_back(f.table.Read(row, column));
        return out;
    };
    EXPECT_EQ(box(frame), (Strings{"1000", "500", "5000", "3500"}));
    EXPECT_EQ(box(mullion), (Strings{"3000", "500", "3000", "3500"}));
    EXPECT_EQ(box(transom), (Strings{"1000", "2000", "3000", "2000"}));
    EXPECT_EQ(box(symbol), (Strings{"3000", "500", "5000", "3500"}));
    EXPECT_EQ(box(label), (Strings{"1500", "1000", "1500", "1000"}));
    EXPECT_EQ(box(otherMullion), (Strings{"4500", "500", "4500", "2000"}));

    std::vector<std::string> labels;
    for (const Dimension& d : ComputeDimensions(f.table, ViewTransform{}, false)) labels.push_back(d.label);
    EXPECT_EQ(labels, (Strings{"3000", "4000", "1500", "1500", "2000", "2000",  // unit 1
                               "1500", "1000", "500", "500"}));                 // unit 2
}

// After a delete or a new drawing the panel chooses nothing: no sheet of a gone row, and the
// content editor cannot open on it.
TEST(PropertyPanel, ShowsNoElementAfterDeleteOrNewDrawing) {
    for (bool newDrawing : {false, true}) {
        PanelFixture f;
        f.bench.SetPanel(&f.panel);
        f.Frame(1000, 500, 3000, 2000);
        f.table.AppendText(1500, 3000, "Note", 0xFF, 12);
        f.panel.CanvasLostFocus();
        ASSERT_EQ(f.panel.Grid()[0].name, "内容");
        if (newDrawing) {
            NewDrawing(f.bench);
        } else {
            f.state.selectionMarks = {0, 1};
            DeleteSelectedRows(f.bench);
        }
        EXPECT_EQ(f.panel.ChosenIndex(), -1) << newDrawing;
        EXPECT_EQ(f.panel.Items().size(), newDrawing ? 0u : 1u);
        ASSERT_EQ(f.panel.Grid().size(), 1u);
        EXPECT_EQ(f.panel.Grid()[0].name, "");
        EXPECT_FALSE(f.panel.ColourPickerShown());
        f.panel.GridCursorMoved(0, 1);
        EXPECT_EQ(f.view.contentWindows, 0);
        EXPECT_FALSE(f.view.editBoxShown);
    }
}

TEST(PropertyPanel, BoxSelectionListsOnlyTheSelectedNamedRowsAndShowsTheLast) {
    PanelFixture f;
    f.Frame(100, 100, 1000, 1000);
    f.Frame(1100, 100, 2000, 1000);
    f.table.AppendEntity(EntityType::ApexLeft, 100, 100, 1000, 1000, 1);  // not named
    f.table.AppendEntity(EntityType::Mullion, 500, 100, 500, 1000, 1);
    f.table.AppendText(3000, 3000, "Note", 0xFF, 12);
    f.state.selectionMarks = {1, 0, 1, 1, 1};
    f.panel.CanvasLostFocus();
    std::vector<std::string> texts;
    for (const auto& item : f.panel.Items()) texts.push_back(item.text);
    EXPECT_EQ(texts, (Strings{"外框_门窗(1)", "竖梃_门窗(1)", "文字_门窗(Note)"}));
    EXPECT_EQ(f.panel.ChosenIndex(), 2);
    EXPECT_EQ(f.panel.ChosenRow(), 5);
    EXPECT_EQ(f.panel.Grid()[0].name, "内容");

    f.panel.ChooseItem(0);
    EXPECT_EQ(f.panel.ChosenRow(), 1);
    EXPECT_EQ(f.panel.Grid()[0].name, "宽");
    // Without a selection every named row is listed.
    f.state.selectionMarks.clear();
    f.panel.RefreshEntityList();
    EXPECT_EQ(f.panel.Items().size(), 4u);
    EXPECT_EQ(f.panel.ChosenIndex(), 3);
}

TEST(PropertyPanel, NothingListedLeavesOneEmptyRowAndNoPicker) {
    PanelFixture f;
    f.table.AppendFreeShape(EntityType::FreeLine, 0, 0, 500, 500);
    f.panel.CanvasLostFocus();
    EXPECT_TRUE(f.panel.Items().empty());
    EXPECT_EQ(f.panel.ChosenIndex(), -1);
    ASSERT_EQ(f.panel.Grid().size(), 1u);
    EXPECT_EQ(f.panel.Grid()[0].name, "");
    EXPECT_FALSE(f.panel.ColourPickerShown());
    f.panel.ApplyPropertyEdit("500");  // nothing chosen: nothing written
    EXPECT_EQ(f.table.Read(1, kX2), "500");
}

TEST(PropertyPanel, TextSheetAndItsColourPickerThatDoesNotRepaint) {
    PanelFixture f;
    const int row = f.table.AppendText(2000, 1500, "Hello: World", 0x0000FF, 12);
    f.panel.CanvasLostFocus();
    EXPECT_EQ(f.GridColumn(&PropertyGridRow::name), (Strings{"内容", "字体大小", "字体颜色"}));
    EXPECT_EQ(f.GridColumn(&PropertyGridRow::value), (Strings{"Hello: World", "12", ""}));
    EXPECT_EQ(f.GridColumn(&PropertyGridRow::kind), (Strings{"4", "0", "5"}));
    EXPECT_TRUE(f.panel.ColourPickerShown());
    EXPECT_EQ(f.panel.ColourPickerColour(), 0x0000FF);

    // A dot the renderer would wipe out tells whether anything repainted.
    f.canvas.SetPenWidth(1);
    f.canvas.SetPenColor(0x00FF00);
    f.canvas.DrawLine(700, 500, 701, 500);
    f.panel.ColourPicked(0x123456);
    EXPECT_EQ(f.table.Read(row, kInkColor), FormatInt(0x123456));
    EXPECT_EQ(f.canvas.ReadPixel(700, 500), 0x00FF00);

    f.Type(1, "2 4");
    EXPECT_EQ(f.table.Read(row, kTextSize), "24");

    // The content row opens the content window, which starts from the row's value.
    f.panel.GridCursorMoved(0, 1);
    EXPECT_EQ(f.view.contentWindows, 1);
    EXPECT_EQ(f.panel.PropertyRowValue(), "Hello: World");
    f.panel.ApplyTextContent("New: Text");
    EXPECT_EQ(f.table.Read(row, kUnitNo), "New: Text");
    EXPECT_EQ(f.panel.Grid()[0].value, "New: Text");

    // Other columns and read-only rows open nothing.
    f.panel.GridCursorMoved(2, 1);
    f.panel.GridCursorMoved(0, 0);
    EXPECT_EQ(f.view.contentWindows, 1);
    EXPECT_FALSE(f.view.editBoxShown);
}

TEST(PropertyPanel, ChosenFrameGetsRedGripsAtItsCorners) {
    PanelFixture f;
    f.Frame(1000, 500, 3000, 2000);
    f.panel.CanvasLostFocus();
    for (auto [x, y] : {std::pair{96, 46}, {304, 46}, {96, 204}, {304, 204}})
        EXPECT_EQ(f.canvas.ReadPixel(x, y), 255) << x << "," << y;
}

// Deleting rows above an element shifts it up while its ElementId stays: the listed item must
// still reach that element and no other.
TEST(PropertyPanel, EditAfterRowsAboveWereDeletedReachesTheListedElement) {
    PanelFixture f;
    f.Frame(100, 100, 600, 600);    // row 1, id 1
    f.Frame(700, 100, 1200, 600);   // row 2, id 2
    f.Frame(1300, 100, 1800, 600);  // row 3, id 3
    f.table.DeleteRow(1);
    const int fresh = f.Frame(2000, 100, 2500, 600);  // row 3, id 3 again
    ASSERT_EQ(f.table.Read(2, kElementId), "3");
    ASSERT_EQ(f.table.Read(fresh, kElementId), "3");

    f.panel.CanvasLostFocus();
    ASSERT_EQ(f.panel.Items().size(), 3u);
    f.panel.ChooseItem(1);  // the older frame with id 3, now at row 2
    EXPECT_EQ(f.panel.Grid()[3].value, "1300");
    f.Type(0, "1000");
    EXPECT_EQ(f.table.Read(2, kX2), "2300");
    EXPECT_EQ(f.table.Read(fresh, kX2), "2500");
    EXPECT_EQ(f.table.Read(1, kX2), "1200");

    // The list can also be older than the deletion: the chosen element still moves up with it.
    f.panel.ChooseItem(2);  // the fresh frame, row 3
    f.table.DeleteRow(1);   // now it sits at row 2
    f.Type(1, "800");
    EXPECT_EQ(f.table.Read(2, kY2), "900");
    EXPECT_EQ(f.table.Read(1, kY2), "600");

    // And a deleted element takes no edits at all.
    f.panel.ChooseItem(1);  // the older frame with id 3, now at row 1
    const int gone = f.panel.ChosenRow();
    ASSERT_EQ(gone, 1);
    f.table.DeleteRow(gone);
    EXPECT_EQ(f.panel.ChosenRow(), -1);
    auto ends = [&] {
        return std::string(f.table.Read(1, kX2)) + "," + std::string(f.table.Read(2, kX2));
    };
    const std::string before = ends();
    f.panel.ApplyPropertyEdit("5000");
    f.panel.ColourPicked(0xFF);
    f.panel.ApplyTextContent("x");
    EXPECT_EQ(ends(), before);
    EXPECT_EQ(f.table.Read(1, kInkColor), "");
}

TEST(PropertyPanel, RowIdentityIsNotPartOfTheTableContent) {
    EntityTable a, b;
    a.AppendRow();
    b.AppendRow();
    EXPECT_NE(a.RowSerial(1), b.RowSerial(1));
    EXPECT_TRUE(a.table() == b.table());
    const auto serial = a.RowSerial(1);
    a.Reset();
    EXPECT_EQ(a.RowOfSerial(serial), -1);
    EXPECT_EQ(a.RowOfSerial(0), -1);
}

}  // namespace
}  // namespace kandrel

namespace kandrel {
namespace {

// An arched frame adds 拱高 and 半径 after 高, a round one 半径; each edit is one undo step and
// what does not fit changes nothing.
TEST(PropertyPanel, ArchedAndRoundFramesShowAndTakeTheirRiseAndRadius) {
    PanelFixture f;
    const int row = f.Frame(0, 0, 1200, 1800);
    f.table.Write(row, kFrameShape, "A300");
    f.panel.CanvasLostFocus();
    const Strings names = f.GridColumn(&PropertyGridRow::name);
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(Strings(names.begin(), names.begin() + 4), (Strings{"宽", "高", "拱高", "半径"}));
    EXPECT_EQ(f.panel.Grid()[3].value, "750");  // (1200²/4 + 300²) / 600

    f.Type(2, "400");  // r = (360000 + 160000) / 800 = 650
    EXPECT_EQ(f.table.Read(row, kFrameShape), "A400");
    EXPECT_EQ(f.panel.Grid()[3].value, "650");
    f.Type(3, "1000");  // rise = 1000 − √(1000² − 600²) = 200
    EXPECT_EQ(f.table.Read(row, kFrameShape), "A200");
    f.Type(3, "600");  // the half width: a semicircle
    EXPECT_EQ(f.table.Read(row, kFrameShape), "S");
    for (auto [gridRow, text] : {std::pair{2, "700"}, std::pair{2, "0"}, std::pair{3, "500"}}) {
        f.Type(gridRow, text);
        EXPECT_EQ(f.table.Read(row, kFrameShape), "S") << text;
    }
    EXPECT_NE(f.commandLog.text.find("半径须不小于宽度的一半（600），未修改。"), std::string::npos);
    ASSERT_TRUE(f.bench.History().Undo());
    EXPECT_EQ(f.table.Read(row, kFrameShape), "A200");
    ASSERT_TRUE(f.bench.History().Undo());
    EXPECT_EQ(f.table.Read(row, kFrameShape), "A400");

    // A round window keeps its square: the width, the height or the radius set both.
    PanelFixture g;
    const int round = g.Frame(0, 0, 800, 800);
    g.table.Write(round, kFrameShape, "O");
    g.panel.CanvasLostFocus();
    EXPECT_EQ(g.GridColumn(&PropertyGridRow::name)[2], "半径");
    g.Type(2, "500");
    EXPECT_EQ(g.table.Read(round, kX2), "1000");
    EXPECT_EQ(g.table.Read(round, kY2), "1000");
    g.Type(0, "900");
    EXPECT_EQ(g.table.Read(round, kY2), "900");
    ASSERT_TRUE(g.bench.History().Undo());
    EXPECT_EQ(g.table.Read(round, kX2), "1000");
}

}  // namespace
}  // namespace kandrel
