// Middle-button panning over every window of the program: an application-wide event filter
// that reports the middle button and the pointer's movement. It only looks; every event goes on.
#pragma once

#include <QObject>

namespace kandrel {

class Workbench;

class MiddleButtonWatch : public QObject {
    Q_OBJECT
public:
    MiddleButtonWatch(Workbench& bench, QObject* parent) : QObject(parent), bench_(bench) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Workbench& bench_;
};

}  // namespace kandrel
