// The modal windows the command line opens, each created when opened and gone when closed.
#pragma once

#include "ui/windows_port.h"

class QWidget;

namespace kandrel {

class Workbench;

class DialogWindows : public WindowsPort {
public:
    DialogWindows(Workbench& bench, QWidget* parent) : bench_(bench), parent_(parent) {}
    void OpenTextWindow() override;
    void OpenCuttingWindow() override;

private:
    Workbench& bench_;
    QWidget* parent_;
};

}  // namespace kandrel
