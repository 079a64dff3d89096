// The property panel as the canvas and the command line see it.
#pragma once

namespace kandrel {

class PropertyPanelPort {
public:
    virtual ~PropertyPanelPort() = default;
    virtual void RefreshEntityList() = 0;
    virtual void ShowEntityProperties() = 0;
    // What the canvas losing the focus does (also after every left release): refresh the
    // list, show the chosen entity, clear the grid's cursor and selection.
    virtual void CanvasLostFocus() = 0;
    // After the drawing was emptied or rows were deleted: list what is left, choose nothing
    // and show an empty sheet, so that no editor reaches a row that is gone.
    virtual void ShowNoElement() = 0;
};

// Until the window provides a panel (and in tests that don't look at it).
class NullPropertyPanel : public PropertyPanelPort {
public:
    void RefreshEntityList() override {}
    void ShowEntityProperties() override {}
    void CanvasLostFocus() override {}
    void ShowNoElement() override {}
};

}  // namespace kandrel
