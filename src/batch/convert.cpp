/*
 * Turns kandrel-convert's arguments into a ConvertRequest and writes one drawing as PDF, PNG, DXF
 * or SVG. ParseConvertArguments reads the options, takes exactly two plain arguments as input and
 * output, and picks the format from the output's extension. RunConvert loads the drawing and
 * either renders PDF and PNG whole through WriteWhole or streams DXF and SVG through StreamToFile.
 * It then maps the outcome to an exit code.
 */
#include "batch/convert.h"

#include <QFileInfo>
#include <QString>
#include <charconv>

#include "document/entity_table.h"
#include "document/drawing_file.h"
#include "output/drawing_dxf.h"

namespace kandrel {

namespace {

// Only ASCII letters are lower-cased; other bytes, such as UTF-8 in paths, stay as they are.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// A whole positive number within [1, limit].
bool ReadCount(const std::string& text, int limit, int& out) {
    // The whole text must be digits. "+5", "5mm" and values too large for int are refused, as is
    // anything outside 1 to limit.
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > limit)
        return false;
    out = value;
    return true;
}

}  // namespace

std::variant<ConvertRequest, std::string> ParseConvertArguments(
    const std::vector<std::string>& args) {
    ConvertRequest r;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i past it, whatever that argument looks like, so
        // "--paper --landscape" reads "--landscape" as the paper. Returns null at the end of the
        // list.
        auto value = [&]() -> const std::string* {
            return i + 1 < args.size() ? &args[++i] : nullptr;
        };
        if (a == "--landscape") {
            r.options.landscape = true;
        } else if (a == "--paper") {
            const std::string* v = value();
            // A missing value becomes "" and gets the paper message.
            const std::string p = v ? Lower(*v) : "";
            if (p == "a4") r.options.paper = PaperSize::A4;
            else if (p == "a3") r.options.paper = PaperSize::A3;
            else return std::string("--paper 只能是 A4 或 A3");
        } else if (a == "--scale") {
            const std::string* v = value();
            if (v && Lower(*v) == "fit") {
                // fit is stored as a scale of 0.
                r.options.scale = 0;
            } else if (!v || v->rfind("1:", 0) != 0 ||
                       !ReadCount(v->substr(2), 100000, r.options.scale)) {
                return std::string("--scale 应为 1:N（N 为正整数）或 fit");
            }
        } else if (a == "--dpi") {
            const std::string* v = value();
            if (!v || !ReadCount(*v, 2400, r.options.dpi))
                return std::string("--dpi 应为 1 到 2400 之间的整数");
        } else if (a.rfind("--", 0) == 0) {
            return "未知选项: " + a;
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 2) return std::string(kConvertUsage);
    r.input = files[0];
    r.output = files[1];
    // Extensions compare case-insensitively, so "OUT.PDF" gives PDF.
    const std::string out = Lower(r.output);
    if (EndsWith(out, ".pdf")) r.format = ConvertFormat::Pdf;
    else if (EndsWith(out, ".dxf")) r.format = ConvertFormat::Dxf;
    else if (EndsWith(out, ".png")) r.format = ConvertFormat::Png;
    else if (EndsWith(out, ".svg")) r.format = ConvertFormat::Svg;
    else return "输出文件的扩展名应为 .pdf、.dxf、.png 或 .svg: " + r.output;
    return r;
}

int RunConvert(const ConvertRequest& request, std::string& error) {
    EntityTable table;
    if (LoadDrawing(table, request.input) != 1) {
        error = "无法读取图形文件（不存在或已损坏）: " + request.input;
        return kConvertBadDrawing;
    }
    table.PadColumnsAfterOpen();
    // The exported name is the input's file name up to its last dot: "plan.v2.kdb" gives
    // "plan.v2".
    const DrawingToExport drawing{table, false,
                                  QFileInfo(QString::fromStdString(request.input))
                                      .completeBaseName()
                                      .toStdString()};
    // The vector outputs grow with the drawing and go to the file as they are made; the page
    // and the picture are bounded by their size.
    StreamOutcome outcome;
    switch (request.format) {
        case ConvertFormat::Pdf:
            outcome = WriteWhole(request.output, DrawingPdf(drawing, request.options));
            break;
        case ConvertFormat::Png:
            outcome = WriteWhole(request.output, DrawingPng(drawing, request.options));
            break;
        case ConvertFormat::Dxf:
            outcome = StreamToFile(request.output,
                                   [&](const ByteSink& sink) { return DrawingDxf(drawing, sink); });
            break;
        case ConvertFormat::Svg:
            outcome = StreamToFile(request.output, [&](const ByteSink& sink) {
                return DrawingSvg(drawing, request.options, sink);
            });
            break;
    }
    // A failure while making the output is reported apart from a failure to write the file. Both
    // give the cannot-write code.
    if (!outcome.madeError.empty()) {
        error = outcome.madeError + ": " + request.output;
        return kConvertCannotWrite;
    }
    if (!outcome.writeReason.empty()) {
        error = "无法写入文件 " + request.output + ": " + outcome.writeReason;
        return kConvertCannotWrite;
    }
    return kConvertOk;
}

}  // namespace kandrel
