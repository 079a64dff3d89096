// The drawing's occupied area cut out of the drawing canvas into the picture canvas "画板2",
// and the picture as 24-bit BMP bytes; the bitmap export and both ways of printing use it.
#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

#include "document/entity_table.h"
#include "document/view_transform.h"
#include "render/canvas.h"
#include "render/image_canvas.h"

namespace kandrel {

struct DrawingExtent {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// Over X1, Y1, X2, Y2 of every entity row as `view` places them (the default: millimetres);
// all 0 without entity rows.
DrawingExtent ComputeDrawingExtent(const EntityTable& table,
                                   const ViewTransform& view = {1, 0, 0});

// Where the picture is cut from the drawing canvas and how large it comes out.
struct PictureCut {
    int sourceLeft = 0, sourceTop = 0;
    int copyWidth = 0, copyHeight = 0;        // the copied rectangle
    int pictureWidth = 0, pictureHeight = 0;  // the picture canvas: 10 rows fewer
};

// nullopt when the picture would be too large to build (a drawing zoomed far past the canvas
// or with absurd coordinates).
std::optional<PictureCut> PictureCutFor(const DrawingExtent& extent);

inline constexpr int kMaxPictureSide = 10000;
inline constexpr long long kMaxPicturePixels = 25'000'000;
inline constexpr const char* kPictureTooLarge =
    "图形范围太大，无法生成图片。\r\n请先缩小视图（滚动鼠标中键）或居中后再试。";

// The picture canvas "画板2" as the main window creates it.
inline constexpr int kPictureCanvasInitialSize = 24;

// Resizes the picture canvas, copies the drawing's area onto it and returns its picture.
// nullopt (picture canvas untouched) when the picture would be too large.
std::optional<QByteArray> RenderDrawingPicture(const EntityTable& table, const ViewTransform& view,
                                               const Canvas& drawing, ImageCanvas& pictureCanvas);

// A canvas's whole area as a Windows BMP file: 54 bytes of headers, 24 bits per pixel, rows
// bottom-up, each padded to a multiple of 4 bytes.
QByteArray CanvasPicture(const QImage& image);

}  // namespace kandrel
