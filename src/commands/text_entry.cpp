#include "commands/text_entry.h"

#include "commands/command_line.h"
#include "document/number_text.h"

namespace kandrel {

void SubmitTextWindow(Workbench& bench, const std::string& sizeText, std::int32_t colour,
                      const std::string& text) {
    bench.state.pendingTextSize = static_cast<float>(ReadReal(sizeText));
    bench.state.pendingTextColour = colour;
    CommandBoxPort& box = bench.ports.commandBox;
    box.SetText(box.Text() + text);
    box.Focus();
    HandleCommandKey(bench, key::kEnter);
}

}  // namespace kandrel
