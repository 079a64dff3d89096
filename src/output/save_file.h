// What the exports share: asking where to save, writing the bytes, saying that it failed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/ports.h"

namespace kandrel {

// The common file dialog in save mode; nullopt when the user cancels.
std::optional<std::string> AskSavePath(FileDialogPort& dialog, const char* filter,
                                       const char* defaultExtension);

// Writes the whole file safely (an older file survives any failure); on failure says so, naming
// the file and the reason, and returns false.
bool WriteOutputFile(MessagePort& messages, const std::string& path, std::string_view bytes);

// "无法写入文件：<path>" and the reason.
std::string CannotWriteMessage(const std::string& path, const std::string& reason);

}  // namespace kandrel
