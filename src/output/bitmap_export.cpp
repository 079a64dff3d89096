#include "output/bitmap_export.h"

#include <QFile>
#include <QString>

#include "output/drawing_picture.h"

namespace kandrel {

bool WriteBytesToFile(const std::string& path, const QByteArray& bytes) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

std::string CannotWriteMessage(const std::string& path) {
    return "无法写入文件：" + path + "\r\n请检查文件夹是否存在、是否有写入权限，或文件是否被占用。";
}

void ExportBitmap(Workbench& bench, ImageCanvas& pictureCanvas) {
    FileDialogRequest request;
    request.mode = FileDialogRequest::Save;
    request.filter = kBitmapFilter;
    request.defaultExtension = "bmp";
    const std::optional<std::string> path = bench.ports.fileDialog.Show(request);
    if (!path || path->empty()) return;
    const std::optional<QByteArray> picture =
        RenderDrawingPicture(bench.table, bench.canvas, pictureCanvas);
    if (!picture) {
        bench.ports.messages.Show("", kPictureTooLarge, MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    if (!WriteBytesToFile(*path, *picture))
        bench.ports.messages.Show("", CannotWriteMessage(*path), MessageButtons::Ok,
                                  MessageIcon::Warning);
}

}  // namespace kandrel
