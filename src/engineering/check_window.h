// What 风压计算 and 热工计算 share: the unit they check (the selected one, or one the user
// picks), its header line, the results area, the library values, and the report export.
#pragma once

#include <QDialog>
#include <optional>

#include "engineering/check_report.h"
#include "engineering/unit_checks.h"
#include "shop/profile_library.h"

class QCheckBox;
class QFormLayout;
class QLabel;
class QSettings;
class QTableWidget;
class QVBoxLayout;

namespace kandrel {

class Workbench;
class MessagePort;

// The selected unit; with none selected the only unit, or the one the user picks from a list;
// nullopt (after a message when the drawing has none) when there is nothing to check.
std::optional<int> ChooseUnitToCheck(QWidget* parent, const Workbench& bench,
                                     const std::string& title);

class CheckWindow : public QDialog {
    Q_OBJECT
  public:
    CheckWindow(Workbench& bench, ProfileLibrary& library, int unit, const std::string& title,
                QWidget* parent);

    const CheckedUnit& Unit() const { return unit_; }
    // The report of what the window shows; written to `path` (.docx or .pdf), a failure shown.
    virtual CheckReport Report() const = 0;
    bool ExportTo(const std::string& path);
    QLabel* Verdict() const { return verdict_; }

  public slots:
    // Runs the check again from the inputs and shows it.
    virtual void Recompute() = 0;

  protected:
    // With settings, the inputs' rows take the values of the last use and keep theirs when the
    // window closes; a field with the property "remembered" set false is left out. Called by the
    // subclass once its inputs are in place.
    void RememberInputs(QSettings* settings);
    void done(int result) override;
    // The subclass's inputs go here, its tables into Results().
    QFormLayout* Inputs() const { return inputs_; }
    QVBoxLayout* Results() const { return results_; }
    static void Fill(QTableWidget* grid, const std::vector<std::vector<std::string>>& rows);
    void ShowVerdict(bool passed, const std::string& text, const std::vector<std::string>& problems);
    // A report headed by the drawing's and the unit's names and the unit's elevation.
    CheckReport StartReport(const std::string& title) const;

    Workbench& bench_;
    ProfileLibrary& library_;
    EngineeringValues values_;
    SeriesLookup lookup_;
    CheckedUnit unit_;

  private:
    std::string DrawingName() const;
    void AskAndExport(bool pdf);
    void EditLibraryValues();

    // The input rows by key (the row's label), with the box that turns the row on, if any.
    struct InputRow {
        QString key;
        QWidget* field = nullptr;
        QCheckBox* toggle = nullptr;
    };
    std::vector<InputRow> InputRows() const;

    std::string title_;
    QSettings* settings_ = nullptr;
    QFormLayout* inputs_ = nullptr;
    QVBoxLayout* results_ = nullptr;
    QLabel* verdict_ = nullptr;
    QLabel* problems_ = nullptr;
};

}  // namespace kandrel
