// Where the profile library lives: the SQLite file in the user's data folder or a PostgreSQL
// server the shop shares. The password is not a field: it is asked for when connecting.
#pragma once

#include <QDialog>

#include "shop/profile_library.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace kandrel {

class LibraryLocationDialog : public QDialog {
    Q_OBJECT
  public:
    explicit LibraryLocationDialog(const LibraryLocation& current, QWidget* parent = nullptr);
    // What the boxes say; the file's path stays the current one.
    LibraryLocation Chosen() const;

  private:
    void Follow();

    LibraryLocation current_;
    QComboBox* kind_ = nullptr;
    QLineEdit* host_ = nullptr;
    QSpinBox* port_ = nullptr;
    QLineEdit* database_ = nullptr;
    QLineEdit* user_ = nullptr;
};

// Shows the dialog over the parent and stores the choice; true when it changed.
bool EditLibraryLocation(QWidget* parent);

}  // namespace kandrel
