// "设计中心": the door and window types with their pictures. Pick a type, type its size, its
// divisions and each pane's opening, optionally a series and 门窗特性; 插入 closes the window
// and the command line asks where the unit goes. A unit of the drawing can be kept as a new
// type; the user's types can be renamed, deleted, exported and imported as JSON.
#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/type_store.h"
#include "document/unit_to_place.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QFormLayout;
class QWidget;

namespace kandrel {

class EntityTable;
class FileDialogPort;
class MessagePort;
class ProfileLibrary;

class DesignCentreWindow : public QDialog {
    Q_OBJECT
  public:
    // `selectedUnit`: the unit selected in the drawing (0: none), which 存为类型 keeps.
    DesignCentreWindow(const EntityTable& table, int selectedUnit, ProfileLibrary& library,
                       MessagePort& messages, FileDialogPort& files, QWidget* parent = nullptr);

    // The unit 插入 built; nullopt after 关闭.
    const std::optional<UnitToPlace>& Chosen() const { return chosen_; }

    // What the controls do, callable by tests.
    bool SelectType(const std::string& name);
    std::string CurrentName() const;
    void SetSize(const std::string& width, const std::string& height);
    // 拱高 of a segmental-head type (the entry shows only for those).
    void SetRise(const std::string& rise);
    bool RiseShown() const;
    void SetDivision(int index, const std::string& text);
    void SetLeafSymbol(int index, int code);
    void SetProperties(const UnitProperties& props);
    // The message under the picture: why the entered type does not build, or empty.
    std::string Problem() const;
    // 插入: false (and the reason shown) when the entries do not build.
    bool Insert();
    // 存为类型 without its questions: the unit with the divisions texts given (one per
    // division, empty keeps what was read) under `name`.
    bool SaveUnitAsType(int unitNo, const std::string& name, bool proportional,
                        const std::vector<std::string>& divisions = {});
    bool RenameCurrent(const std::string& to);
    bool DeleteCurrent();
    bool ImportFrom(const std::string& path);
    bool ExportCurrentTo(const std::string& path);

  private:
    void Reload(const std::string& select);
    void ShowType(int index);
    void Entered(catalogue::UnitType& type) const;
    void Refresh();
    void Warn(const std::string& text);
    void AskSaveUnit();
    void AskRename();
    void AskDelete();
    void AskImport();
    void AskExport();
    const catalogue::StoredType* CurrentStored() const;

    const EntityTable& table_;
    int selectedUnit_;
    catalogue::TypeStore store_;
    MessagePort& messages_;
    FileDialogPort& files_;
    std::vector<catalogue::UnitType> types_;  // built-in first, then the user's
    std::vector<catalogue::StoredType> stored_;
    int current_ = -1;
    std::optional<UnitToPlace> chosen_;

    QListWidget* list_;
    QLineEdit* width_;
    QLineEdit* height_;
    QLineEdit* rise_;
    QFormLayout* sizesForm_;
    QWidget* partsBox_;
    QFormLayout* partsForm_;
    std::vector<QLineEdit*> divisionEdits_;
    std::vector<QComboBox*> leafBoxes_;
    QLabel* preview_;
    QLabel* problem_;
    QComboBox* series_;
    QLineEdit* code_;
    QLineEdit* name_;
    QLineEdit* glass_;
    QLineEdit* color_;
};

}  // namespace kandrel
