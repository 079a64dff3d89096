// 导出PDF… / 导出DXF… / 导出PNG… and 打包发布: the whole drawing out of the window, asked
// where, written whole or not at all, and failures said with the file's name.
#pragma once

#include <optional>
#include <string>

#include "commands/workbench.h"
#include "output/drawing_export.h"

namespace kandrel {

inline constexpr const char* kPdfFilter = "PDF 文件（*.pdf）|*.pdf";
inline constexpr const char* kDrawingDxfFilter = "DXF 图形（*.dxf）|*.dxf";
inline constexpr const char* kPngFilter = "PNG 图片（*.png）|*.png";

// The drawing as the window has it: its view scale, label mode and file name.
DrawingToExport DrawingOf(const Workbench& bench);

void ExportPdf(Workbench& bench, const ExportOptions& options);
void ExportDxf(Workbench& bench);
void ExportPng(Workbench& bench, const ExportOptions& options);

// `<name>-发布/` beside the drawing with the drawing, a PDF (A4, turned to the drawing's
// shape, fitted), the DXF and a PNG; an unsaved drawing asks where first. Returns the folder.
std::optional<std::string> PublishDrawing(Workbench& bench);

}  // namespace kandrel
