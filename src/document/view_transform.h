// The one map between the drawing, held in millimetres from its origin, and a view's pixels.
// Zoom, pan, centring and fit change only this; the rows never move for them.
#pragma once

namespace kandrel {

struct ViewTransform {
    // Millimetres one pixel spans: 10 is scale 1 (one drawing unit of 10 mm a pixel). Kept as
    // a divisor so that the scale-1 view maps whole millimetres to the pixels it always had.
    double mmPerPixel = 10;
    // Where the drawing's origin lies on the view.
    double x = 0, y = 0;

    double ScreenX(double mm) const { return x + mm / mmPerPixel; }
    double ScreenY(double mm) const { return y + mm / mmPerPixel; }
    double ModelX(double px) const { return (px - x) * mmPerPixel; }
    double ModelY(double py) const { return (py - y) * mmPerPixel; }
    // Pixels a length of millimetres takes, and back.
    double ScreenLength(double mm) const { return mm / mmPerPixel; }
    double ModelLength(double px) const { return px * mmPerPixel; }
    // Drawing units (10 mm) per pixel: what text sizes and label offsets scale by.
    double ViewScale() const { return mmPerPixel / 10; }

    // Scales the view by `factor` about the pixel (px, py): what lay there stays there.
    void ZoomAbout(double factor, double px, double py) {
        mmPerPixel /= factor;
        x = px + factor * (x - px);
        y = py + factor * (y - py);
    }
    void Shift(double dx, double dy) {
        x += dx;
        y += dy;
    }

    bool operator==(const ViewTransform&) const = default;
};

}  // namespace kandrel
