/*
 * Binds the wind-load and thermal actions to one template: each asks for a unit, opens the profile
 * library and runs the matching window modally on that unit with shared settings.
 */
#include "app/check_windows.h"

#include <QSettings>

#include "commands/workbench.h"
#include "engineering/thermal_window.h"
#include "engineering/wind_load_window.h"
#include "shop/takeoff_window.h"

namespace kandrel {

namespace {

template <typename Window>
void OpenCheck(Workbench& b, QWidget* window, const char* title) {
    const std::optional<int> unit = ChooseUnitToCheck(window, b, title);
    // No unit chosen: neither the library nor a window is opened.
    if (!unit) return;
    std::unique_ptr<ProfileLibrary> library = OpenProfileLibrary(b.ports.messages);
    // In the user's config folder, beside the cutting window's settings.
    QSettings settings(QStringLiteral("Kandrel"), QStringLiteral("KandrelCAD"));
    Window dialog(b, *library, *unit, window, &settings);
    // exec blocks until the dialog closes, so the library and settings outlive it.
    dialog.exec();
}

}  // namespace

void RegisterCheckWindows(Workbench& b, QWidget* window) {
    b.actions.Register(action::kWindLoad,
                       [&b, window] { OpenCheck<WindLoadWindow>(b, window, "风压计算"); });
    b.actions.Register(action::kThermal,
                       [&b, window] { OpenCheck<ThermalWindow>(b, window, "热工计算"); });
}

}  // namespace kandrel
