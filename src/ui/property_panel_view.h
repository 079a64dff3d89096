// What the property panel's logic asks of its widget: show the list and the grid as the
// logic holds them, place or hide the edit box, open the text content window.
#pragma once

#include <string>

namespace kandrel {

class PropertyPanelView {
public:
    virtual ~PropertyPanelView() = default;
    // The list's items or its chosen index changed.
    virtual void ShowList() = 0;
    // The grid's rows, a value or the colour picker changed.
    virtual void ShowGrid() = 0;
    // Lay "属性编辑框" over the value cell of the grid row, holding the text, and focus it.
    virtual void ShowEditBox(int row, const std::string& text) = 0;
    virtual void HideEditBox() = 0;
    // Move the grid's cursor to no cell and clear its selection.
    virtual void ClearGridCursor() = 0;
    // The modal window that edits a text entity's content.
    virtual void OpenTextContentWindow() = 0;
};

class NullPropertyPanelView : public PropertyPanelView {
public:
    void ShowList() override {}
    void ShowGrid() override {}
    void ShowEditBox(int, const std::string&) override {}
    void HideEditBox() override {}
    void ClearGridCursor() override {}
    void OpenTextContentWindow() override {}
};

}  // namespace kandrel
