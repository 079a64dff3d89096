// "下料单": the cut list, glass list, hardware list and material sheet of the whole drawing
// (or the selected units), with export to Word and CSV and hand-over of one profile's pieces
// to the cutting window.
#pragma once

#include <QDialog>
#include <memory>
#include <optional>

#include "cutting/cutting_window.h"
#include "shop/material_sheet.h"
#include "shop/piece_plan.h"
#include "shop/profile_library.h"

class QComboBox;
class QLineEdit;
class QTabWidget;

namespace kandrel {

class Workbench;

// The library for one window; one that cannot be opened is said in a message (and then
// answers with no series).
std::unique_ptr<ProfileLibrary> OpenProfileLibrary(MessagePort& messages);

// The selected units, or every unit when none is selected; unknown series are left out.
Takeoff DrawingTakeoff(const Workbench& bench, ProfileLibrary& library);
// The cutting window's kerf and end trim as last used there.
BarSettings CuttingWindowBarSettings();
// xl: the 下料单 window, or only the library's message when it cannot be read whole (a
// partial list would have the shop order too little).
void OpenTakeoffWindow(Workbench& bench, QWidget* parent);
SeriesLookup LibraryLookup(ProfileLibrary& library);

// 报价单: asks where to save it (PDF, Word or CSV) and writes it for the selected units, or
// every unit when none is selected, with the library's prices.
void SaveQuotationOfDrawing(Workbench& bench);

// One profile's pieces as cutting window rows, with the profile's stock length.
CutImport CutImportOf(const Takeoff& takeoff, const ProfileLine& profile);
// Lets the user choose one profile of the drawing's pieces; nullopt when cancelled or none.
std::optional<CutImport> ChooseProfileToCut(QWidget* parent, const Workbench& bench,
                                            ProfileLibrary& library, MessagePort& messages);

// The cutting window's link to the library's remnant store; `open` gives the library when it is
// first needed (nullptr when it cannot be read).
RemnantLink LibraryRemnantLink(std::function<ProfileLibrary*()> open);

class TakeoffWindow : public QDialog {
    Q_OBJECT
  public:
    // Computes the lists once and writes what was left out into the command log. Failed() when
    // the library broke while being read; the window then says so and shows no lists.
    TakeoffWindow(Workbench& bench, ProfileLibrary& library, BarSettings bars = {},
                  QWidget* parent = nullptr);
    bool Failed() const { return failed_; }

    const Takeoff& Lists() const { return takeoff_; }
    const MaterialSheet& Sheet() const { return sheet_; }
    QTabWidget* Tabs() const { return tabs_; }

    // Asks for a file name and writes the sheet; a failure is shown naming the file.
    void ExportDocx();
    void ExportCsv();
    // Opens the cutting window with the pieces of the profile chosen in the selector.
    void SendToCutting();
    // The window's pieces on their bars with its kerf and trim, planned once for both papers.
    const ShopPlan& PiecePlan();
    void PrintLabels();
    void WriteSawList();
    QComboBox* ProfileSelector() const { return profiles_; }
    // The kerf and trim the bars are counted with; a change recounts them.
    void SetBarSettings(BarSettings bars);

  private:
    void Fill();

    Workbench& bench_;
    SeriesLookup lookup_;
    Takeoff takeoff_;
    MaterialSheet sheet_;
    std::optional<ShopPlan> plan_;
    bool failed_ = false;
    QTabWidget* tabs_ = nullptr;
    QComboBox* profiles_ = nullptr;
    QLineEdit* kerf_ = nullptr;
    QLineEdit* trim_ = nullptr;
};

}  // namespace kandrel
