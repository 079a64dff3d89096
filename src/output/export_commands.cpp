/*
 * Turns the workbench's drawing into PDF, DXF and PNG files, and into a publish folder. Each
 * export command asks the file dialog for a path, builds a DrawingToExport through DrawingOf, then
 * writes finished bytes with WriteWhole or streams the DXF with StreamToFile. Reported turns
 * either outcome into a warning that names the path. PublishDrawing uses the same writers for four
 * files in turn, stops at the first failure, and returns the folder only when all four were
 * written.
 */
#include "output/export_commands.h"

#include <QDir>
#include <QFileInfo>

#include "document/drawing_file.h"
#include "output/drawing_dxf.h"
#include "output/drawing_picture.h"
#include "output/save_file.h"
#include "render/dimensions.h"
#include "render/drawing_renderer.h"

namespace kandrel {

namespace {

// Converts to QString as UTF-8 for the Qt path and file calls below.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Shows a warning with an empty title and only an OK button; every write failure in this file is
// reported through it.
void Warn(Workbench& bench, const std::string& text) {
    bench.ports.messages.Show("", text, MessageButtons::Ok, MessageIcon::Warning);
}

// False after saying why an output was not written.
bool Reported(Workbench& bench, const std::string& path, const StreamOutcome& outcome) {
    // An error from making the output is checked before a write error, and it is shown with the
    // path on the line after it.
    if (!outcome.madeError.empty()) {
        Warn(bench, outcome.madeError + "\r\n" + path);
        return false;
    }
    // No error of either kind means the output counts as written.
    if (outcome.writeReason.empty()) return true;
    Warn(bench, CannotWriteMessage(path, outcome.writeReason));
    return false;
}

// Writes a finished ExportResult through WriteWhole and reports any failure against the path.
bool WriteOutput(Workbench& bench, const std::string& path, const ExportResult& result) {
    return Reported(bench, path, WriteWhole(path, result));
}

// The DXF grows with the drawing: written as it is made.
bool WriteDxf(Workbench& bench, const std::string& path, const DrawingToExport& drawing) {
    // The lambda captures the drawing by reference, so it is only valid while this call runs.
    return Reported(bench, path, StreamToFile(path, [&](const ByteSink& sink) {
                        return DrawingDxf(drawing, sink);
                    }));
}

}  // namespace

DrawingToExport DrawingOf(const Workbench& bench) {
    const std::string& path = bench.state.drawingPath;
    // The name is the complete base name, which is everything before the last dot:
    // /work/plan.v2.kdb gives plan.v2. An unsaved drawing (empty path) gets an empty name.
    return {bench.table, IsLetterMode(bench.state),
            path.empty() ? std::string() : QFileInfo(Q(path)).completeBaseName().toStdString()};
}

void ExportPdf(Workbench& bench, const ExportOptions& options) {
    // A cancelled dialog gives no path, and the command ends without a message.
    const std::optional<std::string> path = AskSavePath(bench.ports.fileDialog, kPdfFilter, "pdf");
    if (path) WriteOutput(bench, *path, DrawingPdf(DrawingOf(bench), options));
}

void ExportDxf(Workbench& bench) {
    const std::optional<std::string> path =
        AskSavePath(bench.ports.fileDialog, kDrawingDxfFilter, "dxf");
    if (path) WriteDxf(bench, *path, DrawingOf(bench));
}

void ExportPng(Workbench& bench, const ExportOptions& options) {
    const std::optional<std::string> path = AskSavePath(bench.ports.fileDialog, kPngFilter, "png");
    if (path) WriteOutput(bench, *path, DrawingPng(DrawingOf(bench), options));
}

std::optional<std::string> PublishDrawing(Workbench& bench) {
    QString drawingPath = Q(bench.state.drawingPath);
    // Without a saved path the user picks where the .kdb goes, and that choice decides the publish
    // folder. The path is not stored back into the workbench state.
    if (drawingPath.isEmpty()) {
        FileDialogRequest request;
        request.mode = FileDialogRequest::Save;
        request.filter = "图形（*.kdb）|*.kdb";
        request.defaultExtension = "kdb";
        request.title = "打包发布：图形名称和位置";
        const std::optional<std::string> chosen = bench.ports.fileDialog.Show(request);
        // Cancel or an empty choice ends with nullopt and nothing written.
        if (!chosen || chosen->empty()) return std::nullopt;
        drawingPath = Q(*chosen);
    }
    const QFileInfo drawingFile(drawingPath);
    // A file named only .kdb has an empty base name, so 未命名 is used and the folder and files still
    // get a name.
    const QString name = drawingFile.completeBaseName().isEmpty()
                             ? QStringLiteral("未命名")
                             : drawingFile.completeBaseName();
    // The folder sits beside the drawing: /work/plan.kdb gives /work/plan-发布. mkpath also succeeds
    // when the folder already exists, so publishing again reuses it.
    const QString folder = drawingFile.absoluteDir().filePath(name + QStringLiteral("-发布"));
    if (!QDir().mkpath(folder)) {
        Warn(bench, CannotWriteMessage(folder.toStdString(), "无法创建文件夹"));
        return std::nullopt;
    }
    DrawingToExport drawing = DrawingOf(bench);
    // The published files take this name, which can differ from the one DrawingOf derived for an
    // unsaved drawing.
    drawing.name = name.toStdString();
    // The page turned to the drawing's shape, the drawing fitted to it.
    const DrawingExtent e = ComputeDrawingExtent(bench.table);
    ExportOptions page;
    // Landscape only when the extent is wider than tall: 300 by 200 turns it, while a square or
    // empty extent stays portrait. Paper and scale keep their ExportOptions defaults.
    page.landscape = e.maxX - e.minX > e.maxY - e.minY;
    const QString base = QDir(folder).filePath(name);
    const std::string kdb = (base + ".kdb").toStdString();
    // The .kdb bytes come from the table and view in memory, not from the file on disk, so unsaved
    // edits are published too.
    const ExportResult drawingBytes{
        QByteArray::fromStdString(DrawingToBytes(bench.table, bench.state.view)), {}};
    // Short-circuits: the first failing write has already been reported and stops the rest, so a
    // failed PDF leaves the .kdb written and no DXF or PNG.
    if (!WriteOutput(bench, kdb, drawingBytes) ||
        !WriteOutput(bench, (base + ".pdf").toStdString(), DrawingPdf(drawing, page)) ||
        !WriteDxf(bench, (base + ".dxf").toStdString(), drawing) ||
        !WriteOutput(bench, (base + ".png").toStdString(), DrawingPng(drawing, ExportOptions{})))
        return std::nullopt;
    bench.ports.messages.Show("打包发布",
                              "已发布到：" + folder.toStdString() + "\r\n" + name.toStdString() +
                                  ".kdb、.pdf、.dxf、.png",
                              MessageButtons::Ok, MessageIcon::Information);
    return folder.toStdString();
}

}  // namespace kandrel
