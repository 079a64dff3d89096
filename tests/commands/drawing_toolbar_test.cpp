// The drawing toolbar: its 28 positions, what each button sets, and its pictures.
#include <gtest/gtest.h>

#include <QImage>
#include <set>

#include "commands/command_line.h"
#include "commands/drawing_tools.h"
#include "commands/toolbar_table.h"
#include "support/fake_workbench_ports.h"
#include "ui/drawing_tool_icons.h"
#include "ui/tool_cursors.h"

namespace kandrel {
namespace {

// Wraps the wired workbench with the drawing tool actions registered. Press looks up the action
// named by the table row at a position and triggers it through the bench's action registry, so no
// widget is involved.
struct Toolbar : test::WiredBench {
    Toolbar() { RegisterDrawingToolActions(bench); }
    void Press(int index) { bench.actions.Trigger(DrawingToolbarTable().at(index).action); }
};

// Walks all 28 rows. Separators sit exactly at positions 2, 7, 12 and 19, each hint matches the
// expected text, and every other row names a registered action. Rows 0 and 20 to 27 have empty
// hints but are still buttons.
TEST(DrawingToolbar, PositionsHintsAndSeparators) {
    const auto& rows = DrawingToolbarTable();
    // Asserted rather than expected, so the 28-entry hints array is never indexed past its end if
    // the table changes size.
    ASSERT_EQ(rows.size(), 28u);
    const char* hints[] = {"",     "外框", "",     "横梃", "竖梃",     "水平拼接", "垂直拼接",
                           "",     "删除", "复制", "镜像", "移动",     "",         "直线",
                           "矩形", "弧",   "圆",   "文字", "标注方式", "",         "",
                           "",     "",     "",     "",     "",         "",         ""};
    std::set<size_t> separators = {2, 7, 12, 19};
    Toolbar f;
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].separator, separators.count(i) == 1) << i;
        EXPECT_EQ(rows[i].hint, hints[i]) << i;
        // Separator rows carry no action, so registration is checked only for buttons.
        if (rows[i].separator) continue;
        EXPECT_TRUE(f.bench.actions.Has(rows[i].action)) << i;
    }
}

// Each listed position gets a fresh fixture. After the button is pressed, the test checks the
// pending command code, the pointer shape, and that the command log is still empty.
TEST(DrawingToolbar, ButtonsChooseTheTools) {
    const struct {
        int index;
        int pending;
        PointerShape pointer;  // Symbol: the button leaves the pointer alone
    } cases[] = {
        {0, 999, PointerShape::Arrow},     {1, 0, PointerShape::Frame},
        {3, 2, PointerShape::Transom},     {4, 1, PointerShape::Mullion},
        {5, 11, PointerShape::HSplice},    {6, 12, PointerShape::VSplice},
        {11, 18, PointerShape::Move},      {13, 33, PointerShape::Move},
        {14, 34, PointerShape::Move},      {15, 35, PointerShape::Move},
        {16, 36, PointerShape::Move},      {20, 5, PointerShape::Symbol},
        {21, 3, PointerShape::Symbol},     {22, 4, PointerShape::Symbol},
        {23, 7, PointerShape::Symbol},     {24, 6, PointerShape::Symbol},
        {25, 8, PointerShape::Symbol},     {26, 9, PointerShape::Symbol},
        {27, 10, PointerShape::Symbol},
    };
    for (const auto& c : cases) {
        Toolbar f;
        // Symbol is preset as a sentinel: a case expecting Symbol, such as positions 20 to 27,
        // shows that the button left the pointer untouched.
        f.canvas.SetPointerShape(PointerShape::Symbol);
        f.Press(c.index);
        EXPECT_EQ(f.state.pendingCommand, c.pending) << c.index;
        EXPECT_EQ(f.canvas.CurrentPointer(), c.pointer) << c.index;
        EXPECT_TRUE(f.commandLog.text.empty()) << c.index;
    }
}

// Delete prompts differently with and without a selection, and both prompts end with a blank. With
// nothing selected it asks for a box selection. With a mark set it logs the command and asks for
// confirmation.
TEST(DrawingToolbar, DeleteAsksWithATrailingBlank) {
    Toolbar f;
    f.Press(8);
    EXPECT_EQ(f.commandBox.text, "请框选,你要删除的内容: ");
    EXPECT_TRUE(f.commandLog.text.empty());
    EXPECT_EQ(f.state.pendingCommand, pending::kDelete);
    EXPECT_EQ(f.canvas.CurrentPointer(), PointerShape::Delete);

    // The frame is the only entity, so the single mark selects it.
    f.table.AppendEntity(EntityType::Frame, 100, 100, 500, 500, 1);
    f.state.selectionMarks = {1};
    // The log line begins with whatever the box held, here the idle prompt, followed by the
    // command name.
    f.commandBox.text = "命令:";
    f.Press(8);
    EXPECT_EQ(f.commandLog.text, "命令:│删除│\r\n");
    EXPECT_EQ(f.commandBox.text, "确定要删除的吗？(y/n).默认(y): ");
    EXPECT_EQ(f.state.pendingCommand, pending::kDelete);
    // An empty answer deletes.
    HandleCommandKey(f.bench, key::kEnter);
    EXPECT_EQ(f.table.RowCount(), 1);
}

TEST(DrawingToolbar, TextAndDimensionModeWriteNoLogLine) {
    Toolbar f;
    f.Press(17);
    EXPECT_EQ(f.commandBox.text, "输入文字角点坐标:");
    EXPECT_EQ(f.state.pendingCommand, pending::kText);
    EXPECT_EQ(f.canvas.CurrentPointer(), PointerShape::Text);
    // Preset to digit mode so the dimension-mode button's switch to letter mode can be observed.
    f.statusBar.SetPane(1, kDigitDimensions);
    f.Press(18);
    EXPECT_EQ(f.statusBar.Pane(1), kLetterDimensions);
    EXPECT_TRUE(f.commandLog.text.empty());
}

// Every button's picture must be non-null, have more than 15 pixels with any opacity, and differ
// in raw bytes from every earlier button's picture.
TEST(DrawingToolbar, EveryButtonHasItsOwnPicture) {
    std::set<QByteArray> seen;
    for (const ToolbarRow& row : DrawingToolbarTable()) {
        if (row.separator) continue;
        QPixmap picture = DrawingToolPicture(row.action);
        ASSERT_FALSE(picture.isNull()) << row.action;
        QImage image = picture.toImage();
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) inked += qAlpha(image.pixel(x, y)) > 0;
        EXPECT_GT(inked, 15) << row.action;
        // Raw bytes capture size, format and pixels together. An identical picture makes insert
        // return false, and the check fails.
        QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        EXPECT_TRUE(seen.insert(bytes).second) << row.action << " looks like another button";
    }
}

// The six tool shapes use their own 32-by-32 pictures with the hot spot at the top-left corner.
// Pan's picture is centred at 16,16. Text, Move and Cross map to Qt's standard cursor shapes.
TEST(ToolCursors, OwnPicturesAreThirtyTwoSquareWithTheirHotSpots) {
    for (PointerShape s : {PointerShape::Frame, PointerShape::Mullion, PointerShape::Transom,
                           PointerShape::HSplice, PointerShape::VSplice, PointerShape::Delete}) {
        QCursor c = ToolCursor(s);
        EXPECT_EQ(c.pixmap().size(), QSize(32, 32));
        EXPECT_EQ(c.hotSpot(), QPoint(0, 0));
    }
    QCursor pan = ToolCursor(PointerShape::Pan);
    EXPECT_EQ(pan.pixmap().size(), QSize(32, 32));
    EXPECT_EQ(pan.hotSpot(), QPoint(16, 16));
    EXPECT_EQ(ToolCursor(PointerShape::Text).shape(), Qt::IBeamCursor);
    EXPECT_EQ(ToolCursor(PointerShape::Move).shape(), Qt::SizeAllCursor);
    EXPECT_EQ(ToolCursor(PointerShape::Cross).shape(), Qt::CrossCursor);
}

}  // namespace
}  // namespace kandrel
