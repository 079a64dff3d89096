// Toolbar buttons and menu entries name their action by a key; each subsystem registers the
// handlers it owns, so the tables stay data and entries without an action do nothing.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace kandrel {

class ActionRegistry {
public:
    using Handler = std::function<void()>;

    void Register(const std::string& key, Handler handler) { handlers_[key] = std::move(handler); }
    bool Has(const std::string& key) const { return handlers_.count(key) != 0; }
    // Runs the handler; an empty key or one without a handler does nothing.
    void Trigger(const std::string& key) const {
        auto it = handlers_.find(key);
        if (it != handlers_.end() && it->second) it->second();
    }

private:
    std::map<std::string, Handler> handlers_;
};

// Keys shared by the menus, the toolbars and the command line.
namespace action {
inline constexpr const char* kNewDrawing = "new-drawing";
inline constexpr const char* kOpenDrawing = "open-drawing";
inline constexpr const char* kSaveDrawing = "save-drawing";
inline constexpr const char* kSaveDrawingAs = "save-drawing-as";
inline constexpr const char* kSaveBitmap = "save-bitmap";
inline constexpr const char* kExportCad = "export-cad";
inline constexpr const char* kInsertTable = "insert-table";
inline constexpr const char* kCuttingWindow = "cutting-window";
inline constexpr const char* kHelp = "help";
inline constexpr const char* kAbout = "about";
inline constexpr const char* kPrint = "print";
inline constexpr const char* kPrintLayout = "print-layout";
inline constexpr const char* kPanTool = "pan-tool";
inline constexpr const char* kZoomHint = "zoom-hint";
inline constexpr const char* kCentre = "centre";
inline constexpr const char* kUndo = "undo";
inline constexpr const char* kRedo = "redo";
inline constexpr const char* kCut = "cut";
inline constexpr const char* kCopyToClipboard = "copy-to-clipboard";
inline constexpr const char* kPaste = "paste";
inline constexpr const char* kMatch = "match";
inline constexpr const char* kZoomFit = "zoom-fit";
inline constexpr const char* kExportPdf = "export-pdf";
inline constexpr const char* kExportDxf = "export-dxf";
inline constexpr const char* kExportPng = "export-png";
inline constexpr const char* kPublish = "publish";
inline constexpr const char* kWindLoad = "wind-load";
inline constexpr const char* kThermal = "thermal";
// "skin:<n>" for each scheme number.
std::string SkinAction(int skinNumber);
}  // namespace action

}  // namespace kandrel
