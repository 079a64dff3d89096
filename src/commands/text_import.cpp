/*
 * Checks the path and reads the file, taking at most one byte past the limit, then returns its
 * content as UTF-8. A path that is missing, not a regular file, too large, unreadable, holding a
 * zero byte, or neither UTF-8 nor GBK is refused with a message.
 */
#include "commands/text_import.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "document/text_codec.h"

namespace kandrel {

namespace {

bool IsUtf8(const std::string& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder works only when its result is taken.
    const QString decoded =
        decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // Any invalid sequence in the bytes sets the error, so an empty string counts as UTF-8.
    return !decoder.hasError();
}

TextImport Refuse(std::string message) { return {false, {}, std::move(message)}; }

}  // namespace

TextImport ReadTextForImport(const std::string& path) {
    const QString name = QString::fromStdString(path);
    const QFileInfo info(name);
    // A pipe or a device could block the window forever or never end.
    if (!info.exists() || !info.isFile()) return Refuse("无法读取文件：" + path);
    // The size is checked before opening, so an oversized file is never read.
    if (static_cast<std::size_t>(info.size()) > kTextImportLimit)
        return Refuse("文件太大，不能导入（文本文件最大 64 KB）。");
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) return Refuse("无法读取文件：" + path);
    // Reading one byte beyond the limit catches a file that grew after the size check: a
    // 65537-byte result is refused.
    const QByteArray data = file.read(static_cast<qint64>(kTextImportLimit) + 1);
    if (file.error() != QFileDevice::NoError) return Refuse("无法读取文件：" + path);
    if (static_cast<std::size_t>(data.size()) > kTextImportLimit)
        return Refuse("文件太大，不能导入（文本文件最大 64 KB）。");

    std::string bytes(data.constData(), static_cast<std::size_t>(data.size()));
    // A zero byte marks a binary file, which neither decoder should accept.
    if (bytes.find('\0') != std::string::npos) return Refuse("所选文件不是文本文件，不能导入。");
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
    if (IsUtf8(bytes)) return {true, std::move(bytes), {}};
    if (auto decoded = DecodeGbk(bytes)) return {true, std::move(*decoded), {}};
    return Refuse("所选文件不是文本文件，不能导入。");
}

}  // namespace kandrel
