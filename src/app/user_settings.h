// What the program remembers for its user between runs: the recently used drawings, the
// folder the file dialogs start in and the snap switches, kept in the user's configuration
// folder.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "document/drawing_state.h"
#include "ui/ports.h"

namespace kandrel {

// $XDG_CONFIG_HOME/Kandrel_CAD/kandrel.conf (~/.config when the variable is unset).
QString UserSettingsPath();

inline constexpr int kRecentFileCount = 8;

class UserSettings {
public:
    explicit UserSettings(QString path = UserSettingsPath()) : path_(std::move(path)) {}

    // Most recent first, at most kRecentFileCount.
    QStringList RecentFiles() const;
    // Puts the path first (once), dropping the oldest beyond the limit.
    void AddRecentFile(const QString& path);
    void RemoveRecentFile(const QString& path);

    QString LastFolder() const;
    void SetLastFolder(const QString& folder);

    // All off and a 10 mm grid until the user switches them; a damaged step reads as 10.
    SnapModes Snap() const;
    void SetSnap(const SnapModes& modes);

private:
    QString path_;
};

// Every file dialog starts in the folder of the file last chosen in any of them and, when
// the drawing has a name, proposes it for what is saved; the choice is remembered.
class RememberingFileDialog : public FileDialogPort {
public:
    RememberingFileDialog(FileDialogPort& dialog, UserSettings& settings,
                          std::function<std::string()> drawingPath)
        : dialog_(dialog), settings_(settings), drawingPath_(std::move(drawingPath)) {}
    std::optional<std::string> Show(const FileDialogRequest& request) override;

private:
    FileDialogPort& dialog_;
    UserSettings& settings_;
    std::function<std::string()> drawingPath_;
};

}  // namespace kandrel
