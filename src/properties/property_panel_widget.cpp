/*
 * The Qt face of the property panel. It builds the entity combo box, the three-column grid, and
 * the edit box and colour picker laid over the grid's viewport, then hands each user act to the
 * PropertyPanel it owns. The panel calls back through the PropertyPanelView methods to redraw the
 * list and grid, show or hide the edit box and open the text content window. Signal blockers keep
 * these redraws from coming back to the panel as if the user had acted. The editing_ flag makes
 * sure that Enter and the focus-out that follows it apply the edit box text only once.
 */
#include "properties/property_panel_widget.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "commands/text_content_window.h"
#include "render/image_canvas.h"
#include "ui/colour_picker_button.h"

namespace kandrel {

namespace {
constexpr int kColumnWidth = 70;
constexpr int kRowHeight = 20;
constexpr std::int32_t kHeaderColumnBackground = 0xE3DED0;
constexpr int kColourPickerHeight = 24;
}  // namespace

PropertyPanelWidget::PropertyPanelWidget(Workbench& bench, QWidget* parent)
    : QWidget(parent), bench_(bench), panel_(bench) {
    list_ = new QComboBox(this);
    list_->setObjectName(QStringLiteral("组合框1"));
    list_->setEditable(false);

    // One row to start with, matching the single empty row the panel's grid_ holds before anything
    // is chosen.
    grid_ = new QTableWidget(1, 3, this);
    grid_->setObjectName(QStringLiteral("属性_高级表格"));
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setMinimumSectionSize(1);
    grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid_->horizontalHeader()->setMinimumSectionSize(0);
    grid_->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    // Cells never edit in place; a value is typed into the overlaid edit box, which the panel asks
    // for through ShowEditBox.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setShowGrid(true);
    // Column 2 holds the row's editor kind; a width of 0 hides it while the text stays in the
    // item.
    grid_->setColumnWidth(2, 0);

    // Parented to the viewport so its geometry is in the same coordinates as
    // columnViewportPosition and rowViewportPosition.
    editBox_ = new QLineEdit(grid_->viewport());
    editBox_->setObjectName(QStringLiteral("属性编辑框"));
    editBox_->hide();
    // Lets the box's focus changes reach eventFilter below.
    editBox_->installEventFilter(this);

    picker_ = new ColourPickerButton(grid_->viewport());
    picker_->setObjectName(QStringLiteral("颜色选择器1"));
    picker_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(list_);
    layout->addWidget(grid_, 1);

    // activated is emitted only for the user's own choice, not for the setCurrentIndex calls made
    // when redrawing.
    connect(list_, &QComboBox::activated, this, [this](int index) { panel_.ChooseItem(index); });
    connect(grid_, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) { panel_.GridCursorMoved(row, column); });
    connect(editBox_, &QLineEdit::returnPressed, this, &PropertyPanelWidget::CommitEditBox);
    connect(picker_, &ColourPickerButton::colourPicked, this,
            [this](std::int32_t colour) { panel_.ColourPicked(colour); });

    // From here on, the panel's calls arrive at this widget's overrides.
    panel_.SetView(this);
    ShowGrid();
}

PropertyPanelWidget::~PropertyPanelWidget() {
    // The edit box may still hold the focus; its last focus-out must not reach a half-gone panel.
    editBox_->removeEventFilter(this);
    // Calls the panel makes while the members are being torn down no longer reach this widget.
    panel_.SetView(nullptr);
}

void PropertyPanelWidget::ShowList() {
    // Stops the clear and refill from emitting index-change signals.
    QSignalBlocker block(list_);
    list_->clear();
    for (const EntityListItem& item : panel_.Items())
        list_->addItem(QString::fromStdString(item.text));
    // A ChosenIndex of -1 leaves the combo box showing no item.
    list_->setCurrentIndex(panel_.ChosenIndex());
}

void PropertyPanelWidget::ShowGrid() {
    {
        // The sheet may follow a choice made by the logic rather than in the list.
        QSignalBlocker blockList(list_);
        list_->setCurrentIndex(panel_.ChosenIndex());
    }
    // clearContents, setRowCount and setItem may move the current cell; unblocked,
    // currentCellChanged would reach GridCursorMoved as if the user had moved.
    QSignalBlocker block(grid_);
    const auto& rows = panel_.Grid();
    grid_->clearContents();
    grid_->setRowCount(static_cast<int>(rows.size()));
    const QColor header = ImageCanvas::ToQColor(kHeaderColumnBackground);
    const QColor grey = ImageCanvas::ToQColor(kGreyRowColor);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        grid_->setRowHeight(r, kRowHeight);
        const QString texts[3] = {QString::fromStdString(rows[r].name),
                                  QString::fromStdString(rows[r].value),
                                  QString::fromStdString(rows[r].kind)};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (c == 0) item->setBackground(header);
            // Greying covers only the name and value; the hidden kind column is skipped.
            if (rows[r].grey && c < 2) item->setForeground(grey);
            grid_->setItem(r, c, item);
        }
    }
    grid_->setColumnWidth(0, kColumnWidth);
    grid_->setColumnWidth(1, kColumnWidth);
    grid_->setColumnWidth(2, 0);

    if (panel_.ColourPickerShown()) {
        picker_->SetColour(panel_.ColourPickerColour());
        // The picker covers the value cell of grid row 2, kColourPickerHeight pixels tall.
        picker_->setGeometry(ValueCellRect(2, kColourPickerHeight));
        picker_->show();
    } else {
        picker_->hide();
    }
}

QRect PropertyPanelWidget::ValueCellRect(int row, int height) const {
    // The width is taken from column 0 plus one pixel; with both columns at 70 the rectangle
    // starts at the value column's left edge and is 71 wide.
    return QRect(grid_->columnViewportPosition(1), grid_->rowViewportPosition(row),
                 grid_->columnWidth(0) + 1, height);
}

void PropertyPanelWidget::ShowEditBox(int row, const std::string& text) {
    editBox_->setText(QString::fromStdString(text));
    editBox_->setGeometry(ValueCellRect(row, kRowHeight));
    // Set before the focus moves, so a later focus-out or Enter finds editing_ true and commits.
    editing_ = true;
    editBox_->show();
    editBox_->setFocus(Qt::OtherFocusReason);
    // No selection and the caret at the end, so typing adds to the current value instead of
    // replacing it.
    editBox_->deselect();
    editBox_->end(false);
}

void PropertyPanelWidget::HideEditBox() {
    // Cleared first, so the focus-out caused by hiding the box does not commit.
    editing_ = false;
    editBox_->hide();
}

void PropertyPanelWidget::ClearGridCursor() {
    QSignalBlocker block(grid_);
    // With no current cell, a click even on the same cell emits currentCellChanged again.
    grid_->setCurrentCell(-1, -1);
    grid_->clearSelection();
}

void PropertyPanelWidget::OpenTextContentWindow() {
    // exec blocks until the window closes; the cursor is cleared only afterwards.
    TextContentWindow window(panel_, bench_, this);
    window.exec();
    // So that a click on the same cell opens the window again.
    ClearGridCursor();
}

void PropertyPanelWidget::CommitEditBox() {
    // Reached from both returnPressed and the focus-out filter; only the first of them gets past
    // this check.
    if (!editing_) return;
    editing_ = false;  // hiding the box takes its focus; that must not apply a second time
    panel_.CommitEditBox(editBox_->text().toStdString());
}

bool PropertyPanelWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editBox_) {
        // Each time the box regains focus, the caret goes back to the end with nothing selected.
        if (event->type() == QEvent::FocusIn) {
            editBox_->deselect();
            editBox_->end(false);
        } else if (event->type() == QEvent::FocusOut &&
                   static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            // Losing focus to a popup does not commit; any other loss of focus applies the text.
            CommitEditBox();
        }
    }
    // The event is only watched and always passed on, so the box still handles it.
    return QWidget::eventFilter(watched, event);
}

}  // namespace kandrel
