// The skin is a style and palette set on the application, so windows opened later get it too.
#include "skin/skin_engine.h"

#include <QApplication>

#include "skin/skin_style.h"

namespace kandrel {

bool StartSkinEngine(QApplication& app, int skinNumber) {
    static bool started = false;
    if (started) return false;
    const auto scheme = SkinSchemeFor(skinNumber);
    if (!scheme) return false;
    started = true;
    QApplication::setStyle(new SkinStyle(*scheme));
    app.setPalette(SkinPalette(*scheme));
    return true;
}

}  // namespace kandrel
