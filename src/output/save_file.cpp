#include "output/save_file.h"

#include <QFile>
#include <QString>

namespace kandrel {

std::optional<std::string> AskSavePath(FileDialogPort& dialog, const char* filter,
                                       const char* defaultExtension) {
    FileDialogRequest request;
    request.mode = FileDialogRequest::Save;
    request.filter = filter;
    request.defaultExtension = defaultExtension;
    std::optional<std::string> path = dialog.Show(request);
    if (path && path->empty()) return std::nullopt;
    return path;
}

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

}  // namespace kandrel
