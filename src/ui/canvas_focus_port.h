// Moving the keyboard focus to the drawing canvas (the command box has its own Focus()).
#pragma once

namespace kandrel {

class CanvasFocusPort {
public:
    virtual ~CanvasFocusPort() = default;
    virtual void FocusCanvas() = 0;
};

class NullCanvasFocus : public CanvasFocusPort {
public:
    void FocusCanvas() override {}
};

}  // namespace kandrel
