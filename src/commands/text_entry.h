// What the text window's 确定 does: the chosen size and colour become the pending text settings,
// and the text goes to the command line, which waits at "输入文字:" and stores the text row.
#pragma once

#include <cstdint>
#include <string>

#include "commands/workbench.h"

namespace kandrel {

// The size box's text is read as a number (0 when it is none).
void SubmitTextWindow(Workbench& bench, const std::string& sizeText, std::int32_t colour,
                      const std::string& text);

}  // namespace kandrel
