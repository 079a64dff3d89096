// "数据中心": the profile-series library. A list of series on the left (add, copy, delete,
// JSON import and export) and the chosen series' profiles, rules, glass sizes and hardware in
// tables; rules and glass rows show their problems. Edits are saved when another series is
// chosen and when the window closes.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "shop/price_list.h"
#include "shop/profile_library.h"
#include "shop/remnant_store.h"
#include "shop/series_models.h"

class QLineEdit;
class QListWidget;
class QTableWidget;
class QTableView;
class QTabWidget;

namespace kandrel {

class MessagePort;
class FileDialogPort;

// What the window asks of the open drawing when a series it uses is renamed or deleted.
struct SeriesUsers {
    std::function<std::vector<std::string>(const std::string& series)> unitsUsing;
    std::function<void(const std::string& from, const std::string& to)> follow;
};

class DataCentreWindow : public QDialog {
    Q_OBJECT
  public:
    DataCentreWindow(ProfileLibrary& library, MessagePort& messages, FileDialogPort& files,
                     QWidget* parent = nullptr);
    ~DataCentreWindow() override;

    void SetSeriesUsers(SeriesUsers users) { users_ = std::move(users); }

    // The actions of the buttons, callable from tests.
    void SelectSeries(const std::string& name);
    // What leaving the name box does; a series the drawing uses asks whether its units follow.
    void RenameSeries(const std::string& wanted);
    void AddSeries();
    void CopySeries();
    void DeleteSeries();
    void ImportSeries();
    void ExportSeries();
    // Writes pending edits; false (with a message) when the library refused them.
    bool SaveCurrent();

    const ProfileSeries& Current() const { return current_; }
    QTableView* View(int tab) const;

    // The remnant store page (data_centre_pages.cpp): every cell edit is written at once.
    QTableWidget* RemnantTable() const { return remnantTable_; }
    void ReloadRemnants();
    void AddRemnantRow();
    void DeleteRemnantRow(int row);
    // The price page: written by its button and when the window closes.
    QTableWidget* PriceTable() const { return priceTable_; }
    const PriceList& Prices() const { return prices_; }
    void ReloadPrices();
    bool SavePrices();

  protected:
    void done(int result) override;

  private:
    QWidget* BuildRemnantPage();
    QWidget* BuildPricePage();
    void RemnantEdited(int row, int column);
    void PriceEdited(int row, int column);
    void ReloadList(const std::string& select);
    void ShowSeries(const std::string& name);
    void Edited();
    void Warn(const std::string& text);
    // The units of the drawing using the series, joined for a message; empty when none.
    std::string Users(const std::string& series) const;

    ProfileLibrary& library_;
    SeriesUsers users_;
    MessagePort& messages_;
    FileDialogPort& files_;
    ProfileSeries current_;
    bool dirty_ = false;
    QListWidget* list_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* note_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    std::unique_ptr<SeriesRowsModel<Profile>> profiles_;
    std::unique_ptr<SeriesRowsModel<PieceRule>> rules_;
    std::unique_ptr<SeriesRowsModel<GlassRule>> glass_;
    std::unique_ptr<SeriesRowsModel<HardwareRule>> hardware_;
    std::unique_ptr<SeriesRowsModel<EdgeRule>> edges_;
    QLineEdit* meeting_ = nullptr;
    QLineEdit* overlap_ = nullptr;
    QTableWidget* remnantTable_ = nullptr;
    std::vector<Remnant> remnants_;
    QTableWidget* priceTable_ = nullptr;
    QLineEdit* margin_ = nullptr;
    QLineEdit* tax_ = nullptr;
    QLineEdit* currency_ = nullptr;
    PriceList prices_;
    bool pricesDirty_ = false;
    bool filling_ = false;  // a reload is writing the cells
};

}  // namespace kandrel
