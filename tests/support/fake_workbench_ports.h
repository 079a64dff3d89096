// Recording fakes for the workbench's optional ports (panel, modal windows, canvas focus) and a
// fixture that wires them in.
#pragma once

#include <functional>

#include "support/fake_ports.h"

namespace kandrel::test {

struct FakePanel : PropertyPanelPort {
    int refreshes = 0, shows = 0, lostFocus = 0, cleared = 0;
    void RefreshEntityList() override { ++refreshes; }
    void ShowEntityProperties() override { ++shows; }
    void CanvasLostFocus() override { ++lostFocus; }
    void ShowNoElement() override { ++cleared; }
};

struct FakeWindows : WindowsPort {
    int textWindows = 0, cuttingWindows = 0;
    // Runs inside OpenTextWindow, as the modal window's 确定 would.
    std::function<void()> onTextWindow;
    void OpenTextWindow() override {
        ++textWindows;
        if (onTextWindow) onTextWindow();
    }
    void OpenCuttingWindow() override { ++cuttingWindows; }
};

struct FakeCanvasFocus : CanvasFocusPort {
    int calls = 0;
    void FocusCanvas() override { ++calls; }
};

struct WiredBench : BenchFixture {
    FakePanel panel;
    FakeWindows windows;
    FakeCanvasFocus canvasFocus;
    WiredBench() {
        bench.SetPanel(&panel);
        bench.SetWindows(&windows);
        bench.SetCanvasFocus(&canvasFocus);
    }
};

}  // namespace kandrel::test
