// Where the main window's controls go when it is resized or its splitter is dragged.
#pragma once

#include <QRect>

namespace kandrel {

struct LayoutMetrics {
    int splitterHeight = 4;
    int statusBarHeight = 22;
    int toolbarHeight = 28;      // "工具条2"
    int comboHeight = 24;        // "组合框1"
    int scrollBarWidth = 120;    // "横向滚动条1"
    int linkHeight = 16;         // "简单超文本框1"
};

struct WindowLayout {
    QRect splitter;
    QRect commandLog;
    QRect commandInput;
    QRect scrollBar;
    QRect link;
    QRect tabs;           // "高级选择夹1"
    int propertyTableHeight = 0;
    QRect canvas;
    int statusPaneWidth = 150;
};

// The full layout for an outer size W x H, starting from the current rectangles.
WindowLayout LayoutForSize(WindowLayout current, int width, int height, const LayoutMetrics& m);
// After the splitter was dragged to a new top: the partial layout (splitter width, pane widths
// and the left edges stay).
WindowLayout LayoutForSplitter(WindowLayout current, int splitterTop, int width, int height,
                               const LayoutMetrics& m);

}  // namespace kandrel
