// The modal windows the logic opens; each is created when opened and destroyed when closed.
#pragma once

namespace kandrel {

class WindowsPort {
public:
    virtual ~WindowsPort() = default;
    // The text entry window of the text command; its 确定 hands the text to the command line.
    virtual void OpenTextWindow() = 0;
    // The bar-cutting window "线材优化".
    virtual void OpenCuttingWindow() = 0;
};

class NullWindows : public WindowsPort {
public:
    void OpenTextWindow() override {}
    void OpenCuttingWindow() override {}
};

}  // namespace kandrel
