#include "output/rotate_picture.h"

#include <cmath>

#include "document/number_text.h"
#include "output/drawing_picture.h"

namespace kandrel {

namespace {
// The constants the turn has always used; other digits move edge pixels by one.
constexpr double kPi = 3.1415926535;
constexpr double kTwoPi = 6.283185307;
}  // namespace

QImage TurnedImage(const QImage& sourceImage, double angle) {
    const QImage source = sourceImage.convertToFormat(QImage::Format_RGB32);
    const int w = source.width(), h = source.height();
    QImage turned(w, h, QImage::Format_RGB32);
    turned.fill(Qt::white);
    const double theta = (-std::floor(angle) / 180) * kPi;
    if (RealEqual(std::fmod(theta / kPi * 180, 360), 0)) return source.copy();
    const int cx = TruncToInt(w * 0.5), cy = TruncToInt(h * 0.5);
    for (int i = 0; i < h; ++i) {
        auto* out = reinterpret_cast<QRgb*>(turned.scanLine(i));
        for (int j = 0; j < w; ++j) {
            const double dx = j - cx, dy = cy - i;
            if (dx == 0 && dy == 0) {  // no direction at the centre: keep the source's pixel
                out[j] = source.pixel(cx < w ? cx : w - 1, cy < h ? cy : h - 1);
                continue;
            }
            const double r = std::sqrt(dx * dx + dy * dy);
            double phi = dy >= 0 ? std::atan(dx / dy) : std::atan(dx / dy) + kPi;
            if (phi < -1e-7) phi += kTwoPi;
            const double psi = theta + phi;
            const double sx = cx + std::floor(r * std::sin(psi));
            const double sy = cy - std::floor(r * std::cos(psi));
            if (sx >= 0 && sx < w && sy >= 0 && sy < h)
                out[j] = reinterpret_cast<const QRgb*>(source.constScanLine(int(sy)))[int(sx)];
        }
    }
    return turned;
}

QByteArray RotatePicture(const QImage& source, double angle, ImageCanvas& pictureCanvas) {
    pictureCanvas.DrawImage(TurnedImage(source, angle), 0, 0);
    return CanvasPicture(pictureCanvas.Image());
}

}  // namespace kandrel
