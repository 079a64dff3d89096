// Undo and redo over every way the drawing is edited: each edit is one step that puts the whole
// table back exactly, wherever the view has gone since.
#include "commands/edit_history.h"

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>
#include <utility>

#include "commands/canvas_tools.h"
#include "commands/command_line.h"
#include "commands/drag_timer.h"
#include "document/number_text.h"
#include "properties/property_panel.h"
#include "render/view.h"
#include "render/zoom_fit.h"
#include "support/fake_workbench_ports.h"

namespace kandrel {
namespace {

// Handlers see the drawing read-only: a write that bypasses the edit (and with it undo, the
// changed-mark and autosave) does not compile.
static_assert(std::is_const_v<std::remove_reference_t<decltype(std::declval<Workbench&>().table)>>);
// Editing() returns a mutable reference. Together with the const table, this fixes the split:
// reads go through table, writes go through Editing.
static_assert(std::is_same_v<decltype(std::declval<Workbench&>().Editing()), EntityTable&>);

// Builds the reference row, a frame, a mullion and a text directly in the table before any Edit,
// so the history starts empty. The property panel is attached so property edits can run.
struct Drawing : test::WiredBench {
    PropertyPanel properties{bench};

    // A frame split by a mullion and a text, written as a loaded drawing would be: no steps.
    Drawing() {
        // Fills row 0, the reference row, so the entities land at row 1 (frame), row 2 (mullion)
        // and row 3 (text). Later tests index the rows by that order.
        table.FillReferenceRowIfEmpty(1000, 5000);
        table.AppendEntity(EntityType::Frame, 1000, 1000, 5000, 4000, 1);
        table.AppendEntity(EntityType::Mullion, 3000, 1000, 3000, 4000, 1);
        table.AppendText(600, 400, "甲", 0, 12);
        bench.SetPanel(&properties);
        bench.Repaint();
    }
    // Maps '\n' to Enter. Every other character is offered to HandleCommandKey first and appended
    // to the command box only when the key is not handled, so "w\n" types w and then submits it.
    void Type(std::string_view keys) {
        for (char c : keys) {
            const int code = c == '\n' ? key::kEnter : c;
            if (!HandleCommandKey(bench, code)) commandBox.text += c;
        }
    }
    // A box drag intended to take in every element at the fixture's starting view.
    void SelectAll() { Drag(20, 20, 700, 500); }
    // The panel's item for the first row of a kind ("外框", "文字").
    void Choose(const std::string& kind) {
        // Marks are cleared so choosing the item starts from no selection.
        state.selectionMarks.clear();
        properties.RefreshEntityList();
        for (size_t i = 0; i < properties.Items().size(); ++i)
            if (properties.Items()[i].text.rfind(kind, 0) == 0) {
                properties.ChooseItem(static_cast<int>(i));
                return;
            }
        // Reached only when no item starts with kind. FAIL records the failure and returns from
        // this void function.
        FAIL() << kind;
    }
    void TypeProperty(int gridRow, const std::string& text) {
        // Puts the grid cursor on column 1 of the given row, so the applied text lands in that
        // property.
        properties.GridCursorMoved(gridRow, 1);
        properties.ApplyPropertyEdit(text);
    }
};

// name labels the trace. label must equal both the step's undo label and the text in the undo log
// line. edit performs the user action through the ordinary input paths.
struct EditCase {
    const char* name;
    const char* label;
    std::function<void(Drawing&)> edit;
    // Written before the "before" picture, as a loaded drawing would be.
    std::function<void(Drawing&)> setup = {};
};

// A frame of its own to splice.
void SecondFrame(Drawing& d) {
    // A second unit, number 2, placed to the right of the first frame's 1000 to 5000 span.
    d.table.AppendEntity(EntityType::Frame, 5500, 1000, 7500, 4000, 2);
    // Repainted after the direct write, as the constructor does.
    d.bench.Repaint();
}

const EditCase kEdits[] = {
    {"typed frame", "外框", [](Drawing& d) { d.Type("w\n6000,1000\n@1000,2000\n"); }},
    {"dragged frame", "外框",
     [](Drawing& d) {
         // The pending code is set directly, so the drag runs the frame-drag handler without the
         // toolbar.
         d.state.pendingCommand = pending::kFrameDrag;
         d.Drag(600, 100, 700, 300);
     }},
    {"mullion", "竖梃", [](Drawing& d) { d.Type("s\n"), d.Click(200, 250), d.Type("\n"); }},
    {"transom", "横梃", [](Drawing& d) { d.Type("h\n"), d.Click(400, 250), d.Type("\n"); }},
    {"typed mullion", "竖梃", [](Drawing& d) { d.Type("s\n"), d.Click(200, 250), d.Type("750\n"); }},
    {"division", "等分",
     [](Drawing& d) { d.Type("fg\n"), d.Click(200, 250), d.Type("h\n4\n"); }},
    {"opening symbol", "开启符号",
     [](Drawing& d) {
         // Position 20 of the drawing toolbar sets this same pending code, 5, in
         // ButtonsChooseTheTools.
         d.state.pendingCommand = 5;
         d.Click(200, 250);
     }},
    {"horizontal splice", "水平拼接",
     [](Drawing& d) { d.Type("hh\n"), d.Click(650, 250), d.Type("\n"); },
     SecondFrame},
    {"vertical splice", "垂直拼接",
     [](Drawing& d) { d.Type("ss\n"), d.Click(650, 250), d.Type("\n"); },
     SecondFrame},
    {"free line", "直线",
     [](Drawing& d) {
         d.state.pendingCommand = pending::kFreeLine;
         d.Drag(10, 450, 90, 500);
     }},
    {"free rectangle", "矩形",
     [](Drawing& d) {
         d.state.pendingCommand = pending::kFreeRectangle;
         d.Drag(10, 450, 90, 500);
     }},
    {"text", "文字",
     [](Drawing& d) {
         // Answers the text window when the command opens it: size 12, the content appended to the
         // box, then Enter.
         d.windows.onTextWindow = [&d] {
             d.state.pendingTextSize = 12;
             d.commandBox.text += "乙";
             HandleCommandKey(d.bench, key::kEnter);
         };
         d.Type("t\n500,5000\n");
     }},
    // Many timer ticks, one step.
    {"move", "移动",
     [](Drawing& d) {
         d.SelectAll();
         d.state.pendingCommand = pending::kMove;
         d.Move(300, 250);
         CanvasLeftPress(d.bench, 300, 250);
         // Three moves of 10,5 pixels, each followed by a tick, end at 330,265, where the release
         // happens. The expected label still demands a single step.
         for (int step = 1; step <= 3; ++step) {
             d.Move(300 + 10 * step, 250 + 5 * step);
             DragTimerTick(d.bench);
         }
         CanvasLeftRelease(d.bench, 330, 265);
     }},
    {"delete", "删除",
     [](Drawing& d) {
         d.SelectAll();
         // The delete command, then y to confirm.
         d.Type("e\ny\n");
     }},
    {"frame width", "属性 宽",
     [](Drawing& d) {
         d.Choose("外框");
         d.TypeProperty(0, "5000");
     }},
    {"text size", "属性 字体大小",
     [](Drawing& d) {
         d.Choose("文字");
         d.TypeProperty(1, "=10+4");
     }},
    {"text colour", "属性 字体颜色",
     [](Drawing& d) {
         d.Choose("文字");
         d.properties.ColourPicked(0x0000FF);
     }},
    {"text content", "属性 内容",
     [](Drawing& d) {
         d.Choose("文字");
         d.properties.ApplyTextContent("丙丁");
     }},
};

// For each case the edit must change the table and leave exactly one step, with the expected label
// and the changed mark set. Undo then restores the snapshot exactly, logs the label and clears the
// mark. Redo restores the edited table, and a second Undo goes back again.
TEST(EditHistory, EveryEditIsOneStepThatUndoesAndRedoesTheWholeTable) {
    for (const EditCase& c : kEdits) {
        SCOPED_TRACE(c.name);
        Drawing d;
        if (c.setup) c.setup(d);
        // Declared by value, so the snapshot is a copy that later edits cannot change.
        const Table before = d.table.table();
        c.edit(d);
        const Table after = d.table.table();
        // Without this check, an edit that did nothing would let the undo checks pass trivially.
        ASSERT_FALSE(after == before) << "the edit changed nothing";
        EXPECT_EQ(d.bench.History().StepCount(), 1);
        EXPECT_EQ(d.bench.History().UndoLabel(), c.label);
        EXPECT_TRUE(d.bench.History().Changed());

        EXPECT_TRUE(d.bench.History().Undo());
        EXPECT_TRUE(d.table.table() == before);
        EXPECT_NE(d.commandLog.text.find(std::string("撤销: ") + c.label + "\r\n"),
                  std::string::npos);
        // The fixture's content counts as unchanged, because it was written with no steps.
        EXPECT_FALSE(d.bench.History().Changed());

        EXPECT_TRUE(d.bench.History().Redo());
        EXPECT_TRUE(d.table.table() == after);
        EXPECT_TRUE(d.bench.History().Undo());
        EXPECT_TRUE(d.table.table() == before);
    }
}

// Coordinates equal to what the view's own arithmetic gives, other cells byte for byte.
void ExpectSameDrawing(const EntityTable& got, const EntityTable& want) {
    // Asserted so the loops never read past the shorter table.
    ASSERT_EQ(got.RowCount(), want.RowCount());
    for (int r = 0; r < got.RowCount(); ++r)
        for (int c = 0; c < kEntityColumns; ++c) {
            if (c >= kX1 && c <= kY2)
                EXPECT_NEAR(got.ReadReal(r, c), want.ReadReal(r, c), 1e-6) << r << "," << c;
            else
                EXPECT_EQ(got.Read(r, c), want.Read(r, c)) << r << "," << c;
        }
}

// plain sees the original drawing through the view changes, and edited gets both edits and then
// the same view. After d's two undos it must match plain, so undone rows come back placed for the
// current view.
TEST(EditHistory, ViewChangesMakeNoStepAndUndoPutsRowsWhereTheViewIsNow) {
    // Zoom, pan, zoom again, centre, then fit. The step count of 2 below shows none of these adds
    // a step.
    auto view = [](Drawing& d) {
        WheelZoom(d.table, d.state, d.canvas, 2, 250, 200);
        PanStep(d.table, d.state, d.canvas, 10, 10, 47, -13);
        WheelZoom(d.table, d.state, d.canvas, -1, 90, 310);
        CentreDrawing(d.table, d.state, d.canvas, true);
        ZoomToFit(d.table, d.state, d.canvas);
    };
    // The text's colour, then the mullion's place (neither moves the drawing's box, so the
    // centring is the same with or without them): both recorded before the view changed.
    auto edit = [](Drawing& d) {
        // Row 3 is the text, row 2 the mullion, following the constructor's order.
        d.bench.Edit("属性 字体颜色", [&] { d.table.WriteInt(3, kInkColor, 255); });
        d.bench.Edit("移动", [&] { d.table.WriteReal(2, kX1, 310); });
    };
    Drawing plain;  // the drawing as it was, seen in the same view
    view(plain);
    Drawing edited;  // both edits, then the view
    edit(edited);
    view(edited);

    Drawing d;
    edit(d);
    view(d);
    EXPECT_EQ(d.bench.History().StepCount(), 2) << "zoom, pan and centring are no steps";
    ExpectSameDrawing(d.table, edited.table);
    d.bench.History().Undo();
    d.bench.History().Undo();
    ExpectSameDrawing(d.table, plain.table);
    d.bench.History().Redo();
    d.bench.History().Redo();
    ExpectSameDrawing(d.table, edited.table);
}

TEST(EditHistory, ChangedMarkFollowsSavesUndoAndClearing) {
    Drawing d;
    EditHistory& h = d.bench.History();
    int told = 0;
    // The watcher counts notifications; the test only requires at least one after a real change.
    h.Watch([&told] { ++told; });
    d.bench.Edit("无", [] {});
    EXPECT_EQ(h.StepCount(), 0) << "an edit that changes nothing is no step";
    EXPECT_FALSE(h.Changed());

    // The inner Edit runs inside the outer one, so both unit-number writes fall into the single
    // step labelled 外.
    d.bench.Edit("外", [&] {
        d.bench.Edit("内", [&] { d.table.Write(1, kUnitNo, "7"); });
        d.table.Write(2, kUnitNo, "7");
    });
    EXPECT_EQ(h.StepCount(), 1) << "nested edits join the outer one";
    EXPECT_EQ(h.UndoLabel(), "外");
    EXPECT_TRUE(h.Changed());
    EXPECT_GT(told, 0);

    // Saved at the one step. Undo moves away from that point, so the drawing counts as changed,
    // and Redo returns to it.
    h.MarkSaved();
    EXPECT_FALSE(h.Changed());
    h.Undo();
    EXPECT_TRUE(h.Changed()) << "undoing past the save changes the drawing again";
    h.Redo();
    EXPECT_FALSE(h.Changed());

    // Clear drops every step and the changed mark, even though the table now differs from what was
    // saved.
    h.Undo();
    h.Clear();
    EXPECT_FALSE(h.Changed());
    EXPECT_FALSE(h.CanUndo());
    EXPECT_FALSE(h.CanRedo());
    // Snapshot of the log, to show that a failed Undo writes nothing.
    const std::string log = d.commandLog.text;
    EXPECT_FALSE(h.Undo());
    EXPECT_EQ(d.commandLog.text, log) << "nothing to undo, nothing logged";
}

TEST(EditHistory, KeepsTwoHundredStepsAndUndoesThemAll) {
    Drawing d;
    const Table start = d.table.table();
    // Each step appends a frame with its own coordinates and unit number i+2, so every step
    // changes the table.
    for (int i = 0; i < 250; ++i)
        d.bench.Edit("外框", [&] { d.table.AppendEntity(EntityType::Frame, i, 0, i + 5, 5, i + 2); });
    int undone = 0;
    while (d.bench.History().Undo()) ++undone;
    EXPECT_EQ(undone, 250);
    EXPECT_TRUE(d.table.table() == start);
}

TEST(EditHistory, SelectionMarksFollowTheirElementsAndDropTheGoneOnes) {
    Drawing d;
    // The frame is row 1; once it is deleted the mullion moves up to row 1 and the text to row 2.
    d.bench.Edit("删除", [&] { d.table.DeleteRow(1); });  // the frame: the mullion is row 1 now
    d.bench.Edit("外框", [&] { d.table.AppendEntity(EntityType::Frame, 0, 0, 90, 90, 2); });
    d.state.selectionMarks = {1, 0, 1};  // the mullion and the new frame
    // Undoing the append removes the new frame along with its mark, leaving {1, 0}.
    d.bench.History().Undo();
    EXPECT_EQ(d.state.selectionMarks, (std::vector<int>{1, 0}));
    d.bench.History().Undo();
    EXPECT_EQ(d.state.selectionMarks, (std::vector<int>{0, 1, 0}))
        << "the frame is back in row 1, the mark stays on the mullion";
}

TEST(EditHistory, OpeningAndNewDrawingForgetTheSteps) {
    Drawing d;
    d.Type("w\n6000,1000\n@1000,2000\n");
    ASSERT_TRUE(d.bench.History().CanUndo());
    // The changed drawing is given up only when the user says so.
    d.Type("new\n");
    EXPECT_TRUE(d.bench.History().CanUndo());
    ASSERT_EQ(d.messages.shown.size(), 1u);
    // With No queued as the answer, the second new discards the drawing: only the first row
    // remains, and the history is empty and unchanged.
    d.messages.answers = {MessageAnswer::No};
    d.Type("new\n");
    EXPECT_EQ(d.table.RowCount(), 1);
    EXPECT_FALSE(d.bench.History().CanUndo());
    EXPECT_FALSE(d.bench.History().Changed());
}

}  // namespace
}  // namespace kandrel
