// The tab page "属性": the entity list "组合框1", the grid "属性_高级表格", the edit box
// "属性编辑框" laid over a value cell and the colour picker "颜色选择器1" over a text's colour row.
#pragma once

#include <QWidget>

#include "properties/property_panel.h"

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace kandrel {

class ColourPickerButton;

class PropertyPanelWidget : public QWidget, public PropertyPanelView {
    Q_OBJECT
public:
    PropertyPanelWidget(Workbench& bench, QWidget* parent = nullptr);
    ~PropertyPanelWidget() override;

    PropertyPanel& Panel() { return panel_; }
    QComboBox* EntityList() const { return list_; }
    QTableWidget* Grid() const { return grid_; }
    QLineEdit* EditBox() const { return editBox_; }
    ColourPickerButton* ColourPicker() const { return picker_; }

    void ShowList() override;
    void ShowGrid() override;
    void ShowEditBox(int row, const std::string& text) override;
    void HideEditBox() override;
    void ClearGridCursor() override;
    void OpenTextContentWindow() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CommitEditBox();
    // Left edge, width and top of the value cell of a grid row, in the grid viewport.
    QRect ValueCellRect(int row, int height) const;

    Workbench& bench_;
    PropertyPanel panel_;
    QComboBox* list_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QLineEdit* editBox_ = nullptr;
    ColourPickerButton* picker_ = nullptr;
    bool editing_ = false;
};

}  // namespace kandrel
