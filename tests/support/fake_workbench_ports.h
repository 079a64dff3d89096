// Recording fakes for the workbench's optional ports (panel, modal windows, canvas focus) and a
// fixture that wires them in.
#pragma once

#include <functional>

#include "commands/canvas_tools.h"
#include "commands/command_line.h"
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
    // Keys typed into the command box: "\n" is Enter, "\x1b" Esc.
    void Type(std::string_view keys) {
        for (char c : keys) {
            const int code = c == '\n' ? key::kEnter : c == '\x1b' ? key::kEscape : c;
            if (!HandleCommandKey(bench, code)) commandBox.text += c;
        }
    }
    // Pointer gestures on the canvas, as the mouse gives them.
    void Move(int x, int y) { CanvasPointerMove(bench, x, y); }
    void Click(int x, int y) {
        Move(x, y);
        CanvasLeftPress(bench, x, y);
        CanvasLeftRelease(bench, x, y);
    }
    void Drag(int x0, int y0, int x1, int y1) {
        Move(x0, y0);
        CanvasLeftPress(bench, x0, y0);
        Move(x1, y1);
        CanvasLeftRelease(bench, x1, y1);
    }
};

}  // namespace kandrel::test
