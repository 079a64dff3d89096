// Autosave and recovery: while the drawing has unsaved changes it is written every few minutes
// to the user's XDG state folder (never over the user's own file); a clean save or a normal end
// removes that copy, and at start-up a copy left by a crashed or killed run is offered back.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

#include "commands/workbench.h"

namespace kandrel {

class Autosave : public QObject {
public:
    Autosave(Workbench& bench, const QString& folder, int intervalMs, QObject* parent = nullptr);
    // A normal end leaves nothing to recover.
    ~Autosave() override;

    // $XDG_STATE_HOME (or ~/.local/state) /kandrel-cad/autosave.
    static QString DefaultFolder();
    // KANDREL_AUTOSAVE_SECONDS when set (tests), else the "autosave/minutes" setting, else 2
    // minutes.
    static int DefaultIntervalMs();

    // The timer's job: write the drawing when it has unsaved changes, else remove the copy.
    void WriteNow();
    // The copy this run would write for the drawing as it is named now.
    QString FileFor(const std::string& drawingPath) const;
    QString WrittenFile() const { return written_; }

    // Offers, newest first, the copies whose run has ended and that are newer than their
    // drawing ("发现未保存的图形…恢复?"). Yes opens one as a changed drawing bound to its
    // original path and stops; no deletes it. Stale copies are deleted unasked. Returns whether
    // a drawing was restored.
    bool OfferRecovery();

private:
    void Remove();
    // Takes this run's lock (kept until the end), which tells other runs its copy is in use.
    bool HoldLock();

    Workbench& bench_;
    QString folder_;
    QTimer timer_;
    QString written_;
    // Names this run's copies and its lock file; the process id alone could belong to a dead run.
    QString run_;
    int lock_ = -1;
    // Lets the history's listener know this object is gone (the history outlives it).
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace kandrel
