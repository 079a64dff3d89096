/*
 * Computes the main window's rectangles from its size and the widget metrics. LayoutForSize places
 * everything, with the splitter 180 pixels above the bottom. LayoutForSplitter only moves the
 * splitter and reflows the areas above and below it, keeping the left edges and the status pane
 * width from the layout passed in.
 */
#include "app/window_layout.h"

namespace kandrel {

namespace {

// Steps shared by both layouts, each kept in the order the window applies them.
void CommandArea(WindowLayout& l, int width, int height, const LayoutMetrics& m) {
    l.commandLog.setWidth(width - 20);
    l.commandInput.setWidth(width - 20 - l.scrollBar.width());
    l.commandLog.moveTop(l.splitter.top() + 2 * l.splitter.height());
    // For example, a height of 800 with the splitter at 620 and a 20-pixel status bar gives a log
    // 800 - 620 - 110 = 70 pixels high.
    l.commandLog.setHeight(static_cast<int>(height - l.splitter.top() - 5.5 * m.statusBarHeight));
    l.commandInput.moveTop(l.commandLog.top() + l.commandLog.height());
    // The input width must be set first, since the scroll bar's left edge follows it.
    l.scrollBar.moveLeft(l.commandInput.width() + 6);
}

void DrawingArea(WindowLayout& l, int width, const LayoutMetrics& m) {
    l.tabs.setHeight(l.splitter.top() - 2 * m.toolbarHeight);
    l.propertyTableHeight = static_cast<int>(l.tabs.height() - 2.5 * m.comboHeight);
    l.canvas.setWidth(width - l.canvas.left() - 15);
    l.canvas.setHeight(l.tabs.height());
}

void PlaceLink(WindowLayout& l) {
    l.link.moveTop(l.splitter.top() + l.link.height());
    l.link.moveLeft(l.splitter.width() / 2);
}

}  // namespace

WindowLayout LayoutForSize(WindowLayout l, int width, int height, const LayoutMetrics& m) {
    l.splitter = QRect(0, height - 180, width, m.splitterHeight);
    l.commandLog.moveLeft(8);
    l.commandInput.moveLeft(8);
    CommandArea(l, width, height, m);
    PlaceLink(l);
    l.scrollBar.moveTop(l.commandInput.top());
    l.statusPaneWidth = 150;
    DrawingArea(l, width, m);
    return l;
}

WindowLayout LayoutForSplitter(WindowLayout l, int splitterTop, int width, int height,
                               const LayoutMetrics& m) {
    l.splitter.moveTop(splitterTop);
    CommandArea(l, width, height, m);
    l.scrollBar.moveTop(l.commandInput.top());
    DrawingArea(l, width, m);
    PlaceLink(l);
    return l;
}

}  // namespace kandrel
