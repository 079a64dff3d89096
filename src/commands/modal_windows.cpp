#include "commands/modal_windows.h"

#include "commands/text_window.h"
#include "cutting/cutting_window.h"

namespace kandrel {

void DialogWindows::OpenTextWindow() {
    TextWindow window(bench_, parent_);
    window.exec();
}

void DialogWindows::OpenCuttingWindow() { kandrel::OpenCuttingWindow(parent_); }

}  // namespace kandrel
