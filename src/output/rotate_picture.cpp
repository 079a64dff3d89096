#include "output/rotate_picture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/number_text.h"
#include "output/drawing_picture.h"

namespace kandrel {

namespace {
// The constants the turn has always used; other digits move edge pixels by one.
constexpr double kPi = 3.1415926535;
constexpr double kTwoPi = 6.283185307;
}  // namespace

namespace {

// The source pixel the turn maps (i, j) to, evaluated as the turn always has been; false when
// it falls outside the source.
bool TurnSource(int i, int j, int w, int h, double theta, int& sx, int& sy) {
    const int cx = TruncToInt(w * 0.5), cy = TruncToInt(h * 0.5);
    const double dx = j - cx, dy = cy - i;
    if (dx == 0 && dy == 0) {  // no direction at the centre: keep the source's pixel
        sx = cx < w ? cx : w - 1;
        sy = cy < h ? cy : h - 1;
        return true;
    }
    const double r = std::sqrt(dx * dx + dy * dy);
    double phi = dy >= 0 ? std::atan(dx / dy) : std::atan(dx / dy) + kPi;
    if (phi < -1e-7) phi += kTwoPi;
    const double psi = theta + phi;
    const double x = cx + std::floor(r * std::sin(psi));
    const double y = cy - std::floor(r * std::cos(psi));
    if (!(x >= 0 && x < w && y >= 0 && y < h)) return false;
    sx = static_cast<int>(x);
    sy = static_cast<int>(y);
    return true;
}

// The quarter turn clockwise without a sine per pixel, giving what TurnSource gives. Off the
// centre row and column the turned offsets are whole numbers, and the short constants put
// each computed one a little above or below its whole number, which floor then keeps or drops:
// the angle comes out kPi/2 (= pi/2 - d/2, d = pi - kPi) short, a lower half plane adds kPi
// (d short of pi), a left upper quadrant kTwoPi (2d short). So psi = the true angle + e with
// e = +d/2 (upper right), -3d/2 (upper left), -d/2 (lower half); r sin(psi) = -dy + dx e and
// r cos(psi) = dx + dy e, where |dx e|, |dy e| >= 4.4e-11 outweigh the rounding (below 1e-11
// for any picture a screen can show). The centre row and column take the computed path.
void QuarterTurn(const QImage& source, QImage& turned, double theta) {
    const int w = source.width(), h = source.height();
    const int cx = TruncToInt(w * 0.5), cy = TruncToInt(h * 0.5);
    std::vector<const QRgb*> rows(h);
    for (int y = 0; y < h; ++y) rows[y] = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    uchar* const bits = turned.bits();
    const qsizetype stride = turned.bytesPerLine();
    // Square blocks: the source columns a block reads stay in the cache. The centre row and
    // column come last.
    constexpr int kBlock = 64;
    // Along an output row the source column is fixed on each side of the centre column and
    // the source row falls by one a pixel: left of it (dx < 0) the column is cx - dy and the
    // row cx + cy - j, one lower in the upper half; right of it the column is one further
    // left in the lower half and the row cx + cy - j.
    auto copyRun = [&](QRgb* out, int sx, int rowAtZero, int from, int to) {
        if (sx < 0 || sx >= w) return;
        from = std::max(from, rowAtZero - h + 1);
        to = std::min(to, rowAtZero + 1);
        for (int j = from; j < to; ++j) out[j] = rows[rowAtZero - j][sx];
    };
    for (int i0 = 0; i0 < h; i0 += kBlock) {
        for (int j0 = 0; j0 < w; j0 += kBlock) {
            const int j1 = std::min(j0 + kBlock, w);
            for (int i = i0; i < std::min(i0 + kBlock, h); ++i) {
                const int dy = cy - i;
                if (dy == 0) continue;
                auto* out = reinterpret_cast<QRgb*>(bits + i * stride);
                copyRun(out, cx - dy, cx + cy + (dy > 0 ? 1 : 0), j0, std::min(j1, cx));
                copyRun(out, cx - dy - (dy < 0 ? 1 : 0), cx + cy, std::max(j0, cx + 1), j1);
            }
        }
    }
    auto computed = [&](int i, int j) {
        int sx = 0, sy = 0;
        if (TurnSource(i, j, w, h, theta, sx, sy))
            reinterpret_cast<QRgb*>(bits + i * stride)[j] = rows[sy][sx];
    };
    if (cy < h)
        for (int j = 0; j < w; ++j) computed(cy, j);
    if (cx < w)
        for (int i = 0; i < h; ++i) computed(i, cx);
}

// The bitmap to turn and the white one to turn it into; false when the angle is a whole turn
// (the copy of the source is then in `turned`).
bool PrepareTurn(const QImage& sourceImage, double angle, QImage& source, QImage& turned,
                 double& theta) {
    source = sourceImage.convertToFormat(QImage::Format_RGB32);
    theta = (-std::floor(angle) / 180) * kPi;
    if (RealEqual(std::fmod(theta / kPi * 180, 360), 0)) {
        turned = source.copy();
        return false;
    }
    turned = QImage(source.width(), source.height(), QImage::Format_RGB32);
    turned.fill(Qt::white);
    return true;
}

}  // namespace

QImage TurnedImageComputed(const QImage& sourceImage, double angle) {
    QImage source, turned;
    double theta = 0;
    if (!PrepareTurn(sourceImage, angle, source, turned, theta)) return turned;
    const int w = source.width(), h = source.height();
    for (int i = 0; i < h; ++i) {
        auto* out = reinterpret_cast<QRgb*>(turned.scanLine(i));
        for (int j = 0; j < w; ++j) {
            int sx = 0, sy = 0;
            if (TurnSource(i, j, w, h, theta, sx, sy))
                out[j] = reinterpret_cast<const QRgb*>(source.constScanLine(sy))[sx];
        }
    }
    return turned;
}

QImage TurnedImage(const QImage& sourceImage, double angle) {
    if (std::floor(angle) != 90) return TurnedImageComputed(sourceImage, angle);
    QImage source, turned;
    double theta = 0;
    PrepareTurn(sourceImage, angle, source, turned, theta);
    QuarterTurn(source, turned, theta);
    return turned;
}

QByteArray RotatePicture(const QImage& source, double angle, ImageCanvas& pictureCanvas) {
    pictureCanvas.DrawImage(TurnedImage(source, angle), 0, 0);
    return CanvasPicture(pictureCanvas.Image());
}

}  // namespace kandrel
