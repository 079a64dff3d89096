/*
 * Registers the shop-side handlers on the workbench's actions, each opening a modal window or
 * starting a command against the same workbench. The handlers capture the workbench by reference
 * and the parent window by pointer, so both must outlive the registry. Windows that need profile
 * data open a library that lasts only for that handler.
 */
#include "app/shop_windows.h"

#include "catalogue/design_centre_window.h"
#include "commands/order_commands.h"
#include "commands/place_unit.h"
#include "commands/unit_commands.h"
#include "document/unit_properties.h"
#include "shop/data_centre_window.h"
#include "shop/kept_series.h"
#include "shop/order_window.h"
#include "shop/piece_papers.h"
#include "shop/takeoff_window.h"
#include "shop/unit_properties_window.h"

namespace kandrel {

void RegisterShopWindows(Workbench& b, QWidget* window) {
    b.actions.Register(action::kUnitProperties, [&b] { StartUnitProperties(b); });
    b.actions.Register(action::kOpenUnitProperties, [&b, window] {
        const int unit = SelectedUnit(b.table, b.state.selectionMarks);
        // A zero unit means nothing is selected; in that case no library is opened and no window
        // is shown.
        if (!unit) return;
        std::unique_ptr<ProfileLibrary> library = OpenProfileLibrary(b.ports.messages);
        // When the library did not open, the series names are still taken from it, but the lookup
        // passed on is empty.
        UnitPropertiesWindow dialog(b, unit, library->SeriesNames(), window,
                                    library->Ok() ? LibraryLookup(*library) : SeriesLookup{});
        dialog.exec();
    });
    b.actions.Register(action::kDataCentre, [&b, window] {
        std::unique_ptr<ProfileLibrary> library = OpenProfileLibrary(b.ports.messages);
        DataCentreWindow dialog(*library, b.ports.messages, b.ports.fileDialog, window);
        dialog.SetSeriesUsers(
            {[&b](const std::string& series) { return UnitsUsingSeries(b.table, series); },
             [&b](const std::string& from, const std::string& to) {
                 // A rename runs as one edit of the drawing, and the entity list is refreshed
                 // after that edit.
                 b.Edit("系列改名", [&] { FollowSeriesRename(b.Editing(), from, to); });
                 b.Panel().RefreshEntityList();
             }});
        dialog.exec();
    });
    b.actions.Register(action::kDesignCentre, [&b, window] {
        std::unique_ptr<ProfileLibrary> library = OpenProfileLibrary(b.ports.messages);
        DesignCentreWindow dialog(b.table, SelectedUnit(b.table, b.state.selectionMarks),
                                  *library, b.ports.messages, b.ports.fileDialog, window);
        // Placing starts only when the window is accepted and a choice was made.
        if (dialog.exec() == QDialog::Accepted && dialog.Chosen())
            StartPlacingUnit(b, *dialog.Chosen());
    });
    b.actions.Register(action::kTakeoff, [&b, window] { OpenTakeoffWindow(b, window); });
    b.actions.Register(action::kOrderData, [&b, window] {
        OrderWindow dialog(b, window);
        dialog.exec();
    });
    b.actions.Register(action::kQuotation, [&b] { SaveQuotationOfDrawing(b); });
    b.actions.Register(action::kPieceLabels, [&b, window] { RunPrintLabels(b, window); });
    b.actions.Register(action::kSawList, [&b, window] { RunSawList(b, window); });
}

}  // namespace kandrel
