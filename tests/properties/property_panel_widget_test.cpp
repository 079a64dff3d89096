// The panel's widget: what it shows, and that Enter and leaving the edit box apply alike.
#include "properties/property_panel_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/main_window.h"
#include "commands/canvas_tools.h"
#include "commands/command_line.h"
#include "support/fake_ports.h"
#include "ui/canvas_widget.h"
#include "ui/colour_picker_button.h"

namespace kandrel {
namespace {

// Puts the panel beside a second line edit in an active window, so focus can really move: the edit
// box only gets focus in the active window, and focusing `elsewhere` is how a test makes it lose
// focus.
struct WidgetFixture : test::BenchFixture {
    QWidget window;
    PropertyPanelWidget* panel = nullptr;
    QLineEdit* elsewhere = nullptr;
    WidgetFixture() {
        auto* layout = new QVBoxLayout(&window);
        panel = new PropertyPanelWidget(bench, &window);
        elsewhere = new QLineEdit(&window);
        layout->addWidget(panel);
        layout->addWidget(elsewhere);
        window.resize(176, 400);
        window.show();
        QApplication::setActiveWindow(&window);
    }
    // Adds a frame with the next unit number, filling the reference row first when the table is
    // empty, and returns the frame's row for later reads.
    int Frame(double x1, double y1, double x2, double y2) {
        table.FillReferenceRowIfEmpty(x1, x2);
        return table.AppendEntity(EntityType::Frame, x1, y1, x2, y2, table.NextUnitNo());
    }
    // A cell with no item gives an empty string, so a missing cell fails the comparison instead of
    // dereferencing null.
    QString Cell(int row, int column) const {
        const QTableWidgetItem* item = panel->Grid()->item(row, column);
        return item ? item->text() : QString();
    }
};

TEST(PropertyPanelWidget, ShowsTheListAndTheSheetAsTheFormLaysThemOut) {
    WidgetFixture f;
    f.Frame(1000, 500, 3000, 2000);
    f.table.AppendEntity(EntityType::Transom, 1000, 1200, 3000, 1200, 1);
    f.panel->Panel().CanvasLostFocus();
    QComboBox* list = f.panel->EntityList();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), QStringLiteral("外框_门窗(1)"));
    // The entity added last, the transom, is the current entry, so the sheet first shows its rows.
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_EQ(f.Cell(0, 0), QStringLiteral("距离"));

    list->activated(0);  // what a choice by the user sends
    QTableWidget* grid = f.panel->Grid();
    // The frame's sheet has eight rows; row 0 holds the width, 3000 - 1000 = 2000.
    ASSERT_EQ(grid->rowCount(), 8);
    EXPECT_EQ(f.Cell(0, 0), QStringLiteral("宽"));
    EXPECT_EQ(f.Cell(0, 1), QStringLiteral("2000"));
    EXPECT_EQ(f.Cell(7, 1), QStringLiteral("2000"));
    EXPECT_EQ(f.Cell(7, 2), QStringLiteral("3"));
    EXPECT_EQ(grid->columnWidth(0), 70);
    EXPECT_EQ(grid->columnWidth(2), 0);
    EXPECT_EQ(grid->rowHeight(3), 20);
    // Row 3 is drawn grey while row 0 is not; value cells never edit in place, because edits go
    // through the separate edit box.
    EXPECT_EQ(grid->item(3, 1)->foreground().color(), QColor(0x80, 0x80, 0x80));
    EXPECT_NE(grid->item(0, 1)->foreground().color(), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(grid->item(0, 0)->background().color(), QColor(0xD0, 0xDE, 0xE3));
    EXPECT_TRUE(grid->item(0, 1)->flags().testFlag(Qt::ItemIsEditable) == false);
}

TEST(PropertyPanelWidget, LeavingTheEditBoxAppliesLikeEnter) {
    WidgetFixture f;
    const int row = f.Frame(1000, 500, 3000, 2000);
    f.panel->Panel().CanvasLostFocus();
    QTableWidget* grid = f.panel->Grid();
    QLineEdit* edit = f.panel->EditBox();

    // Making a value cell current opens the edit box over it, holding the cell's text with the
    // cursor after its fourth and last character and nothing selected.
    grid->setCurrentCell(0, 1);
    ASSERT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->text(), QStringLiteral("2000"));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->cursorPosition(), 4);
    EXPECT_FALSE(edit->hasSelectedText());
    // The box covers column 1 of row 0 exactly, 71 wide and as high as the 20-pixel row.
    EXPECT_EQ(edit->geometry(), QRect(grid->columnViewportPosition(1), 0, 71, 20));
    edit->setText(QStringLiteral("=2500"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    EXPECT_FALSE(edit->isVisible());
    // A width of 2500 keeps the left corner, so x2 = 1000 + 2500 = 3500; the box then hides and
    // the grid loses its current row.
    EXPECT_EQ(f.table.Read(row, kX2), "3500");
    EXPECT_EQ(f.Cell(0, 1), QStringLiteral("2500"));
    EXPECT_EQ(grid->currentRow(), -1);

    grid->setCurrentCell(1, 1);
    ASSERT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->geometry().top(), 20);
    edit->setText(QStringLiteral("=2500"));
    f.elsewhere->setFocus();
    EXPECT_FALSE(edit->isVisible());
    // Moving focus away applies the height the same way, so y2 = 500 + 2500 = 3000.
    EXPECT_EQ(f.table.Read(row, kY2), "3000");
    EXPECT_EQ(f.Cell(1, 1), QStringLiteral("2500"));
    EXPECT_EQ(grid->currentRow(), -1);
    // Read-only rows take no editor.
    grid->setCurrentCell(4, 1);
    EXPECT_FALSE(edit->isVisible());
}

TEST(PropertyPanelWidget, ColourPickerLiesOverTheTextColourRow) {
    WidgetFixture f;
    const int row = f.table.AppendText(500, 500, "abc", 0x00FF00, 12);
    f.panel->Panel().CanvasLostFocus();
    ColourPickerButton* picker = f.panel->ColourPicker();
    ASSERT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->Colour(), 0x00FF00);
    // The picker covers the value column of row 2, at y = 2 × 20 = 40.
    EXPECT_EQ(picker->geometry().topLeft(), QPoint(f.panel->Grid()->columnViewportPosition(1), 40));
    EXPECT_EQ(picker->width(), 71);
    picker->PickColour(0x0000FF);
    // 0x0000FF is stored as the decimal 255.
    EXPECT_EQ(f.table.Read(row, kInkColor), "255");

    f.Frame(1000, 1000, 2000, 2000);
    f.panel->Panel().CanvasLostFocus();
    EXPECT_FALSE(picker->isVisible());
}

TEST(PropertyPanelWidget, MainWindowShowsTheSelectionWhenTheCanvasLosesTheFocus) {
    MainWindow w("");
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_EQ(w.EntityList()->parentWidget(), w.PanelWidget());
    EXPECT_EQ(w.PropertyTable()->objectName(), QStringLiteral("属性_高级表格"));
    w.Table().FillReferenceRowIfEmpty(1000, 3000);
    w.Table().AppendEntity(EntityType::Frame, 1000, 500, 3000, 2000, 1);
    // Giving the canvas focus and then moving it to the command input refreshes the panel here, as
    // CanvasLostFocus does in the fixture.
    w.CanvasView()->setFocus();
    w.CommandInput()->setFocus();
    ASSERT_EQ(w.EntityList()->count(), 1);
    EXPECT_EQ(w.PropertyTable()->item(1, 1)->text(), QStringLiteral("1500"));
    // The command line's tools reach the same panel.
    w.Table().AppendEntity(EntityType::Mullion, 2000, 500, 2000, 2000, 1);
    w.Bench().Panel().RefreshEntityList();
    EXPECT_EQ(w.EntityList()->count(), 2);
}

// A frame typed on the command line, selected by a box on the canvas, made wider in the panel.
TEST(PropertyPanelWidget, BoxSelectedFrameTakesANewWidthAtOnce) {
    MainWindow w("");
    w.show();
    QApplication::setActiveWindow(&w);
    Workbench& b = w.Bench();
    // Each answer goes into the command input with its prompt in front, and Enter hands it to the
    // command line; the relative corner @2000,1500 from 1000,500 gives 3000,2000.
    for (const char* answer : {"命令:w", "指定外框第一角点坐标:1000,500",
                               "指定外框另一角点坐标:@2000,1500"}) {
        w.CommandInput()->setText(QString::fromUtf8(answer));
        HandleCommandKey(b, key::kEnter);
    }
    ASSERT_EQ(w.Table().RowCount(), 2);
    // Inked pixels down a column through the frame's side (a selected frame is drawn dotted).
    auto inked = [&w](int x) {
        int n = 0;
        // Counts the pixels in column x, rows 60 to 189, that are not white.
        for (int y = 60; y < 190; ++y) n += w.Canvas().ReadPixel(x, y) != 0xFFFFFF;
        return n;
    };
    EXPECT_GT(inked(303), 0);  // the outer line of the right edge

    // The dragged box from (90, 40) to (310, 210) encloses the whole frame, whose right edge lies
    // at x = 303.
    CanvasLeftPress(b, 90, 40);
    CanvasPointerMove(b, 310, 210);
    CanvasLeftRelease(b, 310, 210);
    ASSERT_EQ(w.EntityList()->count(), 1);
    EXPECT_EQ(w.EntityList()->currentText(), QStringLiteral("外框_门窗(1)"));
    EXPECT_EQ(w.PropertyTable()->item(0, 1)->text(), QStringLiteral("2000"));
    EXPECT_EQ(w.PropertyTable()->item(1, 1)->text(), QStringLiteral("1500"));

    w.PropertyTable()->setCurrentCell(0, 1);
    QLineEdit* edit = w.PanelWidget()->EditBox();
    ASSERT_TRUE(edit->isVisible());
    edit->setText(QStringLiteral("=2000+500"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    // The width 2000 + 500 = 2500 moves x2 to 3500, and the canvas redraws at once: the right edge
    // moves 50 pixels to 353, and column 303 goes blank.
    EXPECT_EQ(w.Table().Read(1, kX2), "3500");
    EXPECT_GT(inked(353), 0);
    EXPECT_EQ(inked(303), 0);
}

}  // namespace
}  // namespace kandrel
