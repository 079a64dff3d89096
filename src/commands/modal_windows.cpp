#include "commands/modal_windows.h"

#include "commands/text_window.h"
#include "commands/workbench.h"
#include "cutting/cutting_window.h"
#include "shop/takeoff_window.h"

namespace kandrel {

void DialogWindows::OpenTextWindow() {
    TextWindow window(bench_, parent_);
    window.exec();
}

// The cutting window can take one profile's pieces from the drawing.
void DialogWindows::OpenCuttingWindow() {
    kandrel::OpenCuttingWindow(parent_, [this](QWidget* parent) -> std::optional<CutImport> {
        std::unique_ptr<ProfileLibrary> library = OpenProfileLibrary(bench_.ports.messages);
        return ChooseProfileToCut(parent, bench_, *library, bench_.ports.messages);
    });
}

}  // namespace kandrel
