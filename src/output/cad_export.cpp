/*
 * Draws a test figure in a running CAD application: a line, an aligned dimension along it and a
 * text. For every request, CadSession walks afresh from the application to the active document and
 * then to its model space or utility object. It releases each handle along the way and reports
 * each failure through the message port. The caller releases the handles it gets back.
 */
#include "output/cad_export.h"

namespace kandrel {

const char* const kCadTestText = "您好！这是 Kandrel_CAD 的测试文字，联系电话 400-000-0000";

void CadSession::Say(const char* text) {
    messages_.Show("", text, MessageButtons::Ok, MessageIcon::None);
}

// The two identifiers are tried in order, and the probe instance is released at once. The
// not-installed message is shown only when neither can be created.
bool CadSession::InstalledCheck() {
    for (const char* id : {kCadProgId16, kCadProgId17}) {
        if (CadHandle app = cad_.CreateObject(id)) {
            cad_.Release(app);
            return true;
        }
    }
    Say(kCadNotInstalled);
    return false;
}

CadHandle CadSession::RunningObject() {
    CadHandle app = cad_.GetActiveObject(kCadProgId16);
    return app ? app : cad_.GetActiveObject(kCadProgId17);
}

bool CadSession::RunningCheck() {
    CadHandle app = RunningObject();
    if (!app) return false;
    cad_.Release(app);
    return true;
}

// The running instance is looked up twice, once to test and once to keep. When none runs,
// GetActiveDocument adds its own message, so a failed fetch shows two messages.
CadHandle CadSession::GetApplication() {
    if (!RunningCheck()) {
        Say(kCadRunFirst);
        return kNoCadObject;
    }
    CadHandle app = RunningObject();
    if (!app) Say(kCadError);
    return app;
}

CadHandle CadSession::GetActiveDocument() {
    CadHandle app = GetApplication();
    if (!app) {
        Say(kCadNotRunning);
        return kNoCadObject;
    }
    CadHandle document = cad_.GetProperty(app, "ActiveDocument");
    cad_.Release(app);
    return document;
}

CadHandle CadSession::DocumentProperty(const char* name) {
    CadHandle document = GetActiveDocument();
    if (!document) return kNoCadObject;
    CadHandle object = cad_.GetProperty(document, name);
    cad_.Release(document);
    return object;
}

CadHandle CadSession::GetModelSpace() { return DocumentProperty("ModelSpace"); }
CadHandle CadSession::GetUtility() { return DocumentProperty("Utility"); }

// Each point fetches its own utility object, going back to the application every time.
std::optional<CadPoint> CadSession::MakePoint(double x, double y, double z) {
    CadHandle utility = GetUtility();
    if (!utility) return std::nullopt;
    std::optional<CadPoint> point = cad_.CreateTypedArray(utility, kCadRealArray, x, y, z);
    cad_.Release(utility);
    return point;
}

void ExportCadTestFigure(CadAutomation& cad, MessagePort& messages) {
    CadSession session(cad, messages);
    // Its message is all it does: attaching is tried whatever it found.
    session.InstalledCheck();

    // The line.
    {
        CadHandle space = session.GetModelSpace();
        const std::optional<CadPoint> start = session.MakePoint(0, 0, 0);
        const std::optional<CadPoint> end = session.MakePoint(3000, 0, 0);
        // The points are made before the model space is tested, and a point that failed reaches
        // AddLine empty.
        if (space) {
            cad.Release(cad.AddLine(space, start, end));
            cad.Release(space);
        }
    }

    // Its aligned dimension, with the points built directly.
    CadHandle dimension = kNoCadObject;
    if (CadHandle space = session.GetModelSpace()) {
        dimension = cad.AddDimAligned(space, {0, 0, 0}, {3000, 0, 0}, {500, 500, 0});
        cad.Release(space);
        static const struct {
            const char* name;
            int value;
        } properties[] = {
            {"ScaleFactor", 20},  {"ExtensionLineOffset", 4}, {"ExtensionLineExtend", 4},
            {"Arrowhead1Type", 4}, {"Arrowhead2Type", 4},     {"ArrowheadSize", 3},
            {"PrimaryUnitsPrecision", 0}, {"TextGap", 2},     {"TextHeight", 3},
        };
        if (dimension) {
            for (const auto& p : properties) cad.SetProperty(dimension, p.name, p.value);
            cad.Update(dimension);
        }
    }
    // The text colour is set and updated on its own after the listed properties, and the dimension
    // is released only here.
    if (dimension) {
        cad.SetProperty(dimension, "TextColor", 1);
        cad.Update(dimension);
        cad.Release(dimension);
    }

    // The text.
    if (CadHandle space = session.GetModelSpace()) {
        cad.Release(cad.AddText(space, kCadTestText, {500, 500, 0}, kCadTestTextHeight));
        cad.Release(space);
    }
}

}  // namespace kandrel
