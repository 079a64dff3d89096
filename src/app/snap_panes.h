// The status bar's 对象捕捉, 正交 and 栅格 switches with their keys F3, F8 and F9; a right click
// on 栅格 asks for the grid step. Every change is remembered for the user.
#pragma once

#include <QObject>
#include <functional>

#include "app/user_settings.h"
#include "commands/pointer_snap.h"
#include "commands/workbench.h"

class QMainWindow;
class QToolButton;

namespace kandrel {

class SnapPanes : public QObject {
    Q_OBJECT
  public:
    // Reads the remembered switches into the drawing state and adds the panes to the window's
    // status bar; `changed` runs after every switch or step change.
    SnapPanes(Workbench& bench, UserSettings& settings, QMainWindow* window,
              std::function<void()> changed);

    QToolButton* Pane(SnapSwitch which) const;
    void Toggle(SnapSwitch which);
    // The modal question for the grid step; nothing changes when it is cancelled.
    void AskGridStep();

  private:
    void ShowModes();

    Workbench& bench_;
    UserSettings& settings_;
    QMainWindow* window_;
    std::function<void()> changed_;
    QToolButton* panes_[3] = {nullptr, nullptr, nullptr};
};

}  // namespace kandrel
