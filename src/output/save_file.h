// What the exports share: asking where to save, writing the bytes, saying that it failed.
#pragma once

#include <QByteArray>
#include <optional>
#include <string>

#include "ui/ports.h"

namespace kandrel {

// The common file dialog in save mode; nullopt when the user cancels.
std::optional<std::string> AskSavePath(FileDialogPort& dialog, const char* filter,
                                       const char* defaultExtension);

// Creates or replaces the file with the bytes; false when that fails.
bool WriteBytesToFile(const std::string& path, const QByteArray& bytes);

// "无法写入文件：<path>" with what to check.
std::string CannotWriteMessage(const std::string& path);

}  // namespace kandrel
