// The whole drawing laid out on paper (A4 or A3, either way round, at 1:N or fitted to the
// page) and written as PDF with a title block, or as a PNG or SVG picture of the drawing alone.
#pragma once

#include <QByteArray>
#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "document/entity_table.h"
#include "document/view_transform.h"

namespace kandrel {

enum class PaperSize { A4, A3 };

struct ExportOptions {
    PaperSize paper = PaperSize::A4;
    bool landscape = false;
    int scale = 0;  // 1:scale; 0 fits the drawing to the page
    int dpi = 200;  // pictures only
};

// What is exported: the drawing (millimetres), the label mode and the name in the title block.
struct DrawingToExport {
    const EntityTable& table;
    bool letterMode = false;
    std::string name;
};

// One canvas pixel on paper: 1/96 inch, so that symbols, arrows and label fonts keep the
// size they have on the screen whatever the drawing's scale.
inline constexpr double kPaperPixelMm = 25.4 / 96.0;
inline constexpr double kPageMarginMm = 10.0;
inline constexpr double kTitleBlockWidthMm = 100.0;
inline constexpr double kTitleBlockHeightMm = 16.0;

// The drawing at 1:N on paper.
class PaperDrawing {
public:
    PaperDrawing(const DrawingToExport& drawing, double scale);

    double Scale() const { return scale_; }
    // What the drawing covers, in its canvas pixels and in millimetres on paper.
    QRectF Bounds() const { return bounds_; }
    QSizeF SizeMm() const { return bounds_.size() * kPaperPixelMm; }
    // Draws in paper pixels (kPaperPixelMm) under the painter's transform.
    void Draw(QPainter& painter) const;

private:
    const EntityTable& table_;
    ViewTransform view_;
    bool letterMode_;
    double scale_;
    QRectF bounds_;
};

QSizeF PageSizeMm(const ExportOptions& options);
// The part of the page the drawing may use: inside the margins, above the title block.
QRectF DrawingAreaMm(const ExportOptions& options);
// The smallest whole N (at least 1) at which the drawing with its dimensions fits `areaMm`.
int FitScale(const DrawingToExport& drawing, QSizeF areaMm);
// The scale options.scale asks for, or the fitted one for the page.
int ChosenScale(const DrawingToExport& drawing, const ExportOptions& options);

// Texts of the title block.
std::string PaperName(const ExportOptions& options);  // "A4 纵向"

// The outputs as file bytes; nullopt with a reason when they cannot be made.
struct ExportResult {
    std::optional<QByteArray> bytes;
    std::string error;
};
ExportResult DrawingPdf(const DrawingToExport& drawing, const ExportOptions& options);
ExportResult DrawingPng(const DrawingToExport& drawing, const ExportOptions& options);
ExportResult DrawingSvg(const DrawingToExport& drawing, const ExportOptions& options);

// Where an output's bytes go as they are made, so that an output larger than the drawing never
// has to be held whole; false when they cannot be taken (the sink knows why).
using ByteSink = std::function<bool(std::string_view)>;
// An output made into a sink: empty, or why it could not be made.
using StreamedOutput = std::function<std::string(const ByteSink&)>;
std::string DrawingSvg(const DrawingToExport& drawing, const ExportOptions& options,
                       const ByteSink& sink);

// An output collected whole, for the callers that want its bytes.
ExportResult Collect(const StreamedOutput& output);

// Makes an output straight into the file at `path`, which is replaced only once the output is
// complete (SafeFileStream).
struct StreamOutcome {
    std::string madeError;  // the output could not be made
    std::string writeReason;  // it could not be written
};
StreamOutcome StreamToFile(const std::string& path, const StreamedOutput& output);
// An output made whole, written as WriteFileSafely writes.
StreamOutcome WriteWhole(const std::string& path, const ExportResult& result);

// Replaces the file only after the bytes are completely written and flushed; an earlier file
// of that name stays untouched on failure. Empty on success, else the reason.
std::string WriteFileSafely(const std::string& path, const QByteArray& bytes);

}  // namespace kandrel
