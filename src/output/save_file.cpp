/*
 * Shared save steps: AskSavePath asks a FileDialogPort for a path in save mode, and
 * WriteOutputFile writes through WriteFileSafely and, on failure, shows a warning built by
 * CannotWriteMessage.
 */
#include "output/save_file.h"

#include "document/safe_write.h"

namespace kandrel {

std::optional<std::string> AskSavePath(FileDialogPort& dialog, const char* filter,
                                       const char* defaultExtension) {
    FileDialogRequest request;
    request.mode = FileDialogRequest::Save;
    request.filter = filter;
    request.defaultExtension = defaultExtension;
    std::optional<std::string> path = dialog.Show(request);
    // An empty path counts as a cancel, so callers get nullopt or a non-empty path.
    if (path && path->empty()) return std::nullopt;
    return path;
}

bool WriteOutputFile(MessagePort& messages, const std::string& path, std::string_view bytes) {
    const WriteOutcome outcome = WriteFileSafely(path, bytes);
    if (!outcome.written)
        messages.Show("", CannotWriteMessage(path, outcome.reason), MessageButtons::Ok,
                      MessageIcon::Warning);
    return outcome.written;
}

std::string CannotWriteMessage(const std::string& path, const std::string& reason) {
    // Path and reason are joined by CR LF.
    return "无法写入文件：" + path + "\r\n" + reason;
}

}  // namespace kandrel
