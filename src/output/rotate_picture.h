// Turning the preview picture: a pixel-by-pixel turn about the centre into a bitmap of the
// source's own size, so a non-square picture is cropped on its long side and padded white.
#pragma once

#include <QByteArray>
#include <QImage>

#include "render/image_canvas.h"

namespace kandrel {

// The turned bitmap; angle in degrees, positive turns clockwise.
QImage TurnedImage(const QImage& source, double angle);
// The same, computed pixel by pixel for any angle; TurnedImage gives the quarter turn the same
// pixels without the trigonometry.
QImage TurnedImageComputed(const QImage& source, double angle);

// Draws the turned bitmap into the picture canvas at (0, 0) and returns that canvas's picture
// (the canvas keeps its size).
QByteArray RotatePicture(const QImage& source, double angle, ImageCanvas& pictureCanvas);

}  // namespace kandrel
