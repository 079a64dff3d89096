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
// Imported pieces use and fill the library's remnant store.
void DialogWindows::OpenCuttingWindow() {
    auto library = std::make_shared<std::unique_ptr<ProfileLibrary>>();
    auto open = [this, library]() -> ProfileLibrary* {
        if (!*library) *library = OpenProfileLibrary(bench_.ports.messages);
        return (*library)->Ok() ? library->get() : nullptr;
    };
    kandrel::OpenCuttingWindow(
        parent_,
        [this, open](QWidget* parent) -> std::optional<CutImport> {
            ProfileLibrary* opened = open();
            if (!opened) return std::nullopt;
            return ChooseProfileToCut(parent, bench_, *opened, bench_.ports.messages);
        },
        LibraryRemnantLink(open));
}

}  // namespace kandrel
