// "另存为DWG(autoCAD)": the test figure (a line, its aligned dimension, a text) drawn through
// the CAD automation, with the acquisition helpers that fetch the running application anew
// for every object they need.
#pragma once

#include <string>

#include "output/cad_automation.h"
#include "ui/ports.h"

namespace kandrel {

inline constexpr const char* kCadProgId16 = "Autocad.Application.16";
inline constexpr const char* kCadProgId17 = "Autocad.Application.17";

inline constexpr const char* kCadNotInstalled = "您的系统未安装AUTOCAD软件！";
inline constexpr const char* kCadRunFirst = "请先运行CAD程序！";
inline constexpr const char* kCadError = "程序出错！";
inline constexpr const char* kCadNotRunning = "您还没有运行CAD程序！";

// The figure's fixed text.
extern const char* const kCadTestText;
inline constexpr double kCadTestTextHeight = 20.0;

// The acquisition helpers; each shows its messages (boxes without a title) and returns the
// empty handle on failure.
class CadSession {
public:
    CadSession(CadAutomation& cad, MessagePort& messages) : cad_(cad), messages_(messages) {}

    bool InstalledCheck();
    bool RunningCheck();
    CadHandle GetApplication();
    CadHandle GetActiveDocument();
    CadHandle GetModelSpace();
    CadHandle GetUtility();
    std::optional<CadPoint> MakePoint(double x, double y, double z);

private:
    void Say(const char* text);
    // The running object of the first identifier that has one.
    CadHandle RunningObject();
    CadHandle DocumentProperty(const char* name);

    CadAutomation& cad_;
    MessagePort& messages_;
};

void ExportCadTestFigure(CadAutomation& cad, MessagePort& messages);

}  // namespace kandrel
