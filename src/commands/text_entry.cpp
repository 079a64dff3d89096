#include "commands/text_entry.h"

#include "commands/command_line.h"
#include "document/number_text.h"

namespace kandrel {

void SubmitTextWindow(Workbench& bench, const std::string& sizeText, std::int32_t colour,
                      const std::string& text) {
    bench.state.pendingTextSize = static_cast<float>(ReadReal(sizeText));
    bench.state.pendingTextColour = colour;
    CommandBoxPort& box = bench.ports.commandBox;
    box.Focus();
    if (!text.empty() && WithoutBlanks(box.Text()) == kTextQuestion) {
        // The window's text is stored as typed: the line's lower-casing and its split at ":"
        // are for command words, not for a label such as "LC-01 备注:外开".
        StoreTypedText(bench, box.Text(), text);
        box.MoveCaretToEnd();
        return;
    }
    box.SetText(box.Text() + text);
    HandleCommandKey(bench, key::kEnter);
}

}  // namespace kandrel
