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

QString Q(const std::string& s) { return QString::fromStdString(s); }

void Warn(Workbench& bench, const std::string& text) {
    bench.ports.messages.Show("", text, MessageButtons::Ok, MessageIcon::Warning);
}

// Writes one output; false after saying why.
bool WriteOutput(Workbench& bench, const std::string& path, const ExportResult& result) {
    if (!result.bytes) {
        Warn(bench, result.error + "\r\n" + path);
        return false;
    }
    const std::string reason = WriteFileSafely(path, *result.bytes);
    if (reason.empty()) return true;
    Warn(bench, CannotWriteMessage(path, reason));
    return false;
}

}  // namespace

DrawingToExport DrawingOf(const Workbench& bench) {
    const std::string& path = bench.state.drawingPath;
    return {bench.table, IsLetterMode(bench.state),
            path.empty() ? std::string() : QFileInfo(Q(path)).completeBaseName().toStdString()};
}

void ExportPdf(Workbench& bench, const ExportOptions& options) {
    const std::optional<std::string> path = AskSavePath(bench.ports.fileDialog, kPdfFilter, "pdf");
    if (path) WriteOutput(bench, *path, DrawingPdf(DrawingOf(bench), options));
}

void ExportDxf(Workbench& bench) {
    const std::optional<std::string> path =
        AskSavePath(bench.ports.fileDialog, kDrawingDxfFilter, "dxf");
    if (path) WriteOutput(bench, *path, DrawingDxf(DrawingOf(bench)));
}

void ExportPng(Workbench& bench, const ExportOptions& options) {
    const std::optional<std::string> path = AskSavePath(bench.ports.fileDialog, kPngFilter, "png");
    if (path) WriteOutput(bench, *path, DrawingPng(DrawingOf(bench), options));
}

std::optional<std::string> PublishDrawing(Workbench& bench) {
    QString drawingPath = Q(bench.state.drawingPath);
    if (drawingPath.isEmpty()) {
        FileDialogRequest request;
        request.mode = FileDialogRequest::Save;
        request.filter = "图形（*.kdb）|*.kdb";
        request.defaultExtension = "kdb";
        request.title = "打包发布：图形名称和位置";
        const std::optional<std::string> chosen = bench.ports.fileDialog.Show(request);
        if (!chosen || chosen->empty()) return std::nullopt;
        drawingPath = Q(*chosen);
    }
    const QFileInfo drawingFile(drawingPath);
    const QString name = drawingFile.completeBaseName().isEmpty()
                             ? QStringLiteral("未命名")
                             : drawingFile.completeBaseName();
    const QString folder = drawingFile.absoluteDir().filePath(name + QStringLiteral("-发布"));
    if (!QDir().mkpath(folder)) {
        Warn(bench, CannotWriteMessage(folder.toStdString(), "无法创建文件夹"));
        return std::nullopt;
    }
    DrawingToExport drawing = DrawingOf(bench);
    drawing.name = name.toStdString();
    // The page turned to the drawing's shape, the drawing fitted to it.
    const DrawingExtent e = ComputeDrawingExtent(bench.table);
    ExportOptions page;
    page.landscape = e.maxX - e.minX > e.maxY - e.minY;
    const QString base = QDir(folder).filePath(name);
    const std::string kdb = (base + ".kdb").toStdString();
    const ExportResult drawingBytes{
        QByteArray::fromStdString(DrawingToBytes(bench.table, bench.state.view)), {}};
    if (!WriteOutput(bench, kdb, drawingBytes) ||
        !WriteOutput(bench, (base + ".pdf").toStdString(), DrawingPdf(drawing, page)) ||
        !WriteOutput(bench, (base + ".dxf").toStdString(), DrawingDxf(drawing)) ||
        !WriteOutput(bench, (base + ".png").toStdString(), DrawingPng(drawing, ExportOptions{})))
        return std::nullopt;
    bench.ports.messages.Show("打包发布",
                              "已发布到：" + folder.toStdString() + "\r\n" + name.toStdString() +
                                  ".kdb、.pdf、.dxf、.png",
                              MessageButtons::Ok, MessageIcon::Information);
    return folder.toStdString();
}

}  // namespace kandrel
