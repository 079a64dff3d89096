// kandrel-convert: a drawing file to PDF, DXF, PNG or SVG without a window.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "output/drawing_export.h"

namespace kandrel {

enum class ConvertFormat { Pdf, Dxf, Png, Svg };

struct ConvertRequest {
    std::string input, output;
    ConvertFormat format = ConvertFormat::Pdf;
    ExportOptions options;
};

inline constexpr const char* kConvertUsage =
    "用法: kandrel-convert 图形.kdb 输出.pdf|.dxf|.png|.svg [--paper A4|A3] [--landscape] "
    "[--scale 1:N|fit] [--dpi N]";

// The arguments after the program's name; a one-line message when they are wrong.
std::variant<ConvertRequest, std::string> ParseConvertArguments(
    const std::vector<std::string>& args);

// Exit codes.
inline constexpr int kConvertOk = 0;
inline constexpr int kConvertUsageError = 2;
inline constexpr int kConvertBadDrawing = 3;
inline constexpr int kConvertCannotWrite = 4;

// Reads the drawing and writes the output whole or not at all; `error` gets one line.
int RunConvert(const ConvertRequest& request, std::string& error);

}  // namespace kandrel
