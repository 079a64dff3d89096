// The cutting window "线材优化": the cut list, the stock, kerf and piece boxes and the buttons
// of the two plans. Modal; each opening starts afresh.
#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "cutting/bar_optimiser.h"
#include "cutting/cut_list.h"
#include "cutting/cut_list_model.h"
#include "cutting/cutting_report.h"
#include "cutting/deep_report.h"
#include "cutting/remnant_stock.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSettings;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace kandrel {

class CuttingDiagramWidget;
class FileDialogPort;
// Pieces taken from the drawing: the stock length and (length, quantity) rows.
struct CutImport {
    std::string stockLength;
    std::vector<std::pair<std::string, std::string>> rows;
    std::map<std::string, std::string> marks;  // a length's angles and places
    std::string jobName;  // the drawing's order, for 工程名称 when the import replaces the list
    // Whose pieces these are, for the remnant store; empty for a list typed by hand.
    std::string series, profile, colour, source;
};
inline constexpr const char* kWholeMillimetresNotice =
    "下料单中有带小数的长度：快速计算[1]按整毫米计算（小数部分舍去）；"
    "深度优化[2]按实际长度下料。";
// Asks which pieces to bring in; nullopt when the user cancelled.
using CutImporter = std::function<std::optional<CutImport>(QWidget* parent)>;
// The remnant store of the library, for pieces of a known profile.
struct RemnantLink {
    // The remnants on hand for those pieces.
    std::function<std::vector<StockRemnant>(const CutImport& of)> onHand;
    // Accepting a plan: takes `used` (row id, bars) out of the store and keeps `left` (length in
    // tenths, bars); empty when done, else the message why not.
    std::function<std::string(const CutImport& of, const std::vector<std::pair<long long, int>>& used,
                              const std::vector<std::pair<long long, int>>& left)>
        accept;
};

class CuttingWindow : public QDialog {
    Q_OBJECT
  public:
    // Without ports the window shows real message boxes and file dialogs and writes the report
    // as a .docx in the user's documents folder. With settings, the stock, kerf, trim, remnant
    // and time limit boxes start from the last values and are kept on closing.
    explicit CuttingWindow(QWidget* parent = nullptr, MessagePort* messages = nullptr,
                           ReportBackend* reports = nullptr, FileDialogPort* files = nullptr,
                           QSettings* settings = nullptr);
    ~CuttingWindow() override;

    const CutList& List() const { return list_; }
    // The last deep plan (no patterns before the first).
    const CuttingPlan& DeepPlan() const { return deepPlan_; }
    // Shows the button "从图形导入", which brings in what the importer gives; a list already
    // typed is replaced, appended to or kept, as the user answers.
    void SetImporter(CutImporter importer);
    // Replaces the list and the stock length, or appends under the present stock; pieces
    // longer than the stock are refused with the window's message.
    void ImportPieces(const CutImport& pieces, bool append = false);
    // The import button's click, callable from tests.
    void ImportFromDrawing();
    // Offers "用库存余料" (on by default) and "采用方案" for imported pieces.
    void SetRemnantLink(RemnantLink link);
    // The button "采用方案": the last deep plan is the one cut; the remnants it used leave the
    // store and, when the user agrees, those it leaves go in.
    void AcceptPlan();
    // What the last deep plan took from the store, "" when nothing.
    const std::string& RemnantsUsedNote() const { return remnantsNote_; }

  private:
    void BuildControls();
    CuttingFields Fields() const;
    void AddRow();
    void ClearList();
    void PasteFromSpreadsheet();
    void QuickCalculate();
    void SearchCombinations();

    // The deep plan and what goes with it (cutting_window_deep.cpp).
    void BuildDeepControls();
    // The boxes whose texts are remembered, with their settings keys.
    struct Remembered {
        const char* key;
        QLineEdit* edit;
    };
    std::vector<Remembered> RememberedFields() const;
    void LoadSettings();
    void SaveSettings() const;
    void DeepOptimise();
    CuttingPlan RunWithProgress(const CuttingRequest& request, double seconds);
    void DeleteSelectedRows();
    void SaveCutList();
    void OpenCutList();
    void ExportDeepReport(bool pdf);
    DeepReportHeader ReportHeader() const;

    std::unique_ptr<MessagePort> ownMessages_;
    std::unique_ptr<FileDialogPort> ownFiles_;
    FileDialogPort& files_;
    QSettings* settings_ = nullptr;
    QLineEdit* jobName_ = nullptr;
    QLineEdit* trim_ = nullptr;
    QLineEdit* otherStock_ = nullptr;
    QLineEdit* timeLimit_ = nullptr;
    QLabel* deepSummary_ = nullptr;
    CuttingDiagramWidget* diagram_ = nullptr;
    CuttingRequest deepRequest_;
    CuttingPlan deepPlan_;
    RemnantLink remnants_;
    CutImport imported_;  // whose pieces the list holds (no rows kept here)
    RemnantRequest remnantRequest_;
    std::string remnantsNote_;
    bool accepted_ = false;
    QCheckBox* useRemnants_ = nullptr;
    QPushButton* accept_ = nullptr;

    std::unique_ptr<ReportBackend> ownReports_;
    MessagePort& messages_;
    ReportBackend& reports_;
    CutList list_;
    CutListModel model_{list_};
    QTableView* grid_ = nullptr;
    QLineEdit* stock_ = nullptr;
    QLineEdit* kerf_ = nullptr;
    QLineEdit* minReturn_ = nullptr;
    QLineEdit* length_ = nullptr;
    QLineEdit* quantity_ = nullptr;
    QPlainTextEdit* result_ = nullptr;
    QPushButton* import_ = nullptr;
    CutImporter importer_;
    // The angles and places of imported lengths, for the deep report and the saved list.
    std::map<std::string, std::string> marks_;
};

// Opens a fresh cutting window over the parent and returns when it is closed; with an
// importer the window offers "从图形导入".
void OpenCuttingWindow(QWidget* parent, CutImporter importer = {}, RemnantLink remnants = {});

}  // namespace kandrel
