// Starts the skin for the whole application: every window, including those opened later, is
// painted in the colour scheme of the configured skin number.
#pragma once

class QApplication;

namespace kandrel {

// Applies scheme 1 to 6 once per run; later starts, and numbers without a scheme (-1 for
// none among them), change nothing and return false. The window frames stay the desktop's.
bool StartSkinEngine(QApplication& app, int skinNumber);

}  // namespace kandrel
