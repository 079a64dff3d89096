// The drawing's Chinese font names mapped to the faces this system has.
#pragma once

#include <QFont>
#include <string>

namespace kandrel {

// Makes "宋体" (and its Latin name) resolve to an installed Song/Ming face. Call once after
// the application object exists.
void InstallFontSubstitutions();

// A font of the given face and size in points at 96 dots per inch, no antialiasing.
QFont MakeFont(const std::string& face, int points);

}  // namespace kandrel
