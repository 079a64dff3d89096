// "型材库数值": the engineering values of the profile library in four editable tables (section
// values and Uf per profile, alloys, glass build-ups, spacers), saved together after a check.
#pragma once

#include <QDialog>

#include "shop/profile_library_values.h"

class QTableWidget;
class QTabWidget;

namespace kandrel {

class MessagePort;
class ProfileLibrary;

class LibraryValuesWindow : public QDialog {
    Q_OBJECT
  public:
    LibraryValuesWindow(ProfileLibrary& library, MessagePort& messages, QWidget* parent = nullptr);

    QTableWidget* Table(int tab) const;
    // The tables as values; an unreadable number is named in `error`.
    bool Read(EngineeringValues& values, std::string& error) const;
    // Checks and stores; false (with a message) when the values were refused.
    bool Save();

  private:
    ProfileLibrary& library_;
    MessagePort& messages_;
    QTabWidget* tabs_ = nullptr;
};

}  // namespace kandrel
