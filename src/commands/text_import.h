// Reading a text file the user picked into a text entity's content, with the checks that keep
// a wrong pick from freezing the window or filling the drawing with garbage.
#pragma once

#include <cstddef>
#include <string>

namespace kandrel {

// Larger files are refused: a text entity is a label, and drawing megabytes of it would stall
// every repaint.
inline constexpr std::size_t kTextImportLimit = 64 * 1024;

struct TextImport {
    bool ok = false;
    std::string text;     // UTF-8, when ok
    std::string message;  // what to tell the user, when not ok
};

// UTF-8 (a byte-order mark is dropped) is taken as it is; anything else is read as GBK.
TextImport ReadTextForImport(const std::string& path);

}  // namespace kandrel
