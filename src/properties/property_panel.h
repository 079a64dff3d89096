// The property panel's logic: the list of named entities, the property sheet of the chosen one
// and the edits typed into it. The widget only shows what this holds and reports the user's acts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "commands/workbench.h"
#include "ui/property_panel_port.h"
#include "ui/property_panel_view.h"

namespace kandrel {

// Editor kinds of a grid row (column 2 of the grid).
inline constexpr const char* kEditNumber = "0";
inline constexpr const char* kEditNone = "3";
inline constexpr const char* kEditTextContent = "4";
inline constexpr const char* kEditColour = "5";

inline constexpr std::int32_t kGreyRowColor = 0x808080;

struct EntityListItem {
    std::string text;  // "外框_门窗(1)"
    // The row's identity in the table, so that deleting rows above it cannot send an edit to
    // another element (ElementId is not renumbered after deletions).
    std::uint64_t rowSerial = 0;
};

struct PropertyGridRow {
    std::string name;
    std::string value;
    std::string kind;
    bool grey = false;
};

// The reference edges of a window unit: the smallest Y (X) over the rows whose UnitNo text is
// the unit number; 0 when no row belongs to the unit.
double UnitTop(const EntityTable& table, int unit);
double UnitLeft(const EntityTable& table, int unit);

class PropertyPanel : public PropertyPanelPort {
public:
    explicit PropertyPanel(Workbench& bench) : bench_(bench) {}

    void SetView(PropertyPanelView* view) { view_ = view ? view : &nullView_; }

    // What the canvas asks for.
    void RefreshEntityList() override;
    void ShowEntityProperties() override;
    void CanvasLostFocus() override;
    void ShowNoElement() override;

    // The user's acts on the widget.
    void ChooseItem(int index);
    void GridCursorMoved(int row, int column);
    // Enter in the edit box and the edit box losing the focus do the same: hide it, apply its
    // text, clear the grid cursor.
    void CommitEditBox(const std::string& text);
    void ColourPicked(std::int32_t colour);

    void ApplyPropertyEdit(const std::string& editText);
    void MarkChosenEntity(int row);

    // The text content window: it starts from the value of the current property row, and its
    // 确定 writes the content into the chosen text entity.
    std::string PropertyRowValue() const;
    void ApplyTextContent(const std::string& text);

    const std::vector<EntityListItem>& Items() const { return items_; }
    int ChosenIndex() const { return chosen_; }
    const std::vector<PropertyGridRow>& Grid() const { return grid_; }
    int PropertyRow() const { return propertyRow_; }
    bool ColourPickerShown() const { return colourPickerShown_; }
    std::int32_t ColourPickerColour() const { return colourPickerColour_; }
    // The table row of the chosen item, or -1 when none is chosen or its row is gone.
    int ChosenRow() const;

private:
    std::string ChosenText() const;
    // "属性 宽": the undo step's name for an edit of the current property row.
    std::string EditLabel() const;
    void FillSheet(int row, const std::string& itemText);

    Workbench& bench_;
    NullPropertyPanelView nullView_;
    PropertyPanelView* view_ = &nullView_;
    std::vector<EntityListItem> items_;
    int chosen_ = -1;
    std::vector<PropertyGridRow> grid_{PropertyGridRow{}};
    int propertyRow_ = 0;
    bool colourPickerShown_ = false;
    std::int32_t colourPickerColour_ = 0;
};

}  // namespace kandrel
