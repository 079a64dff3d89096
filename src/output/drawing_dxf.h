// The whole drawing as DXF in millimetres: every row's symbol on a layer named by its kind and
// the unit dimensions as DIMENSION entities a CAD program keeps associative.
#pragma once

#include "output/drawing_export.h"

namespace kandrel {

// Layer names, by kind of row.
inline constexpr const char* kLayerFrame = "外框";
inline constexpr const char* kLayerBar = "梃";
inline constexpr const char* kLayerSeam = "拼接";
inline constexpr const char* kLayerOpening = "开启符号";
inline constexpr const char* kLayerLine = "直线";
inline constexpr const char* kLayerRectangle = "矩形";
inline constexpr const char* kLayerText = "文字";
inline constexpr const char* kLayerDimension = "尺寸";

// DXF (AutoCAD 2000, code page 936), y upward, the drawing's lower-left corner at the origin.
ExportResult DrawingDxf(const DrawingToExport& drawing);
// The same, made into a sink as it is written: empty, or why it stopped.
std::string DrawingDxf(const DrawingToExport& drawing, const ByteSink& sink);

}  // namespace kandrel
