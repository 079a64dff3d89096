#include "render/fonts.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>
#include <algorithm>

namespace kandrel {

void InstallFontSubstitutions() {
    const QStringList song{"AR PL UMing CN", "AR PL UMing TW", "WenQuanYi Zen Hei",
                           "Noto Serif CJK SC", "DejaVu Sans"};
    QFont::insertSubstitutions(QStringLiteral("宋体"), song);
    QFont::insertSubstitutions(QStringLiteral("SimSun"), song);
    QFont::insertSubstitutions(QStringLiteral("新宋体"), song);
    const QStringList hei{"WenQuanYi Zen Hei", "AR PL UMing CN", "DejaVu Sans"};
    QFont::insertSubstitutions(QStringLiteral("黑体"), hei);
    QFont::insertSubstitutions(QStringLiteral("微软雅黑"), hei);
}

QFont MakeFont(const std::string& face, int points) {
    QFont font(QString::fromStdString(face));
    // Pixel size fixed here so the result does not depend on the screen's resolution.
    // Clamped: a size read from a damaged cell must not make text rendering crawl.
    int pixels = std::clamp(points, 1, 3000) * 96 / 72;
    font.setPixelSize(pixels > 0 ? pixels : 1);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

}  // namespace kandrel
