/*
 * Reads and writes each remembered value in an INI file at path_, opening a fresh QSettings for
 * every call so nothing is held between calls. RememberingFileDialog wraps another file dialog: it
 * fills in the start folder and the proposed name before showing it, and stores the chosen folder
 * afterwards.
 */
#include "app/user_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "document/snap.h"

namespace kandrel {

namespace {
const char* const kRecentKey = "files/recent";
const char* const kFolderKey = "dialogs/folder";
const char* const kSnapObjectKey = "snap/object";
const char* const kSnapOrthoKey = "snap/ortho";
const char* const kSnapGridKey = "snap/grid";
const char* const kGridStepKey = "snap/gridStep";
}  // namespace

QString UserSettingsPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Kandrel_CAD/kandrel.conf"));
}

QStringList UserSettings::RecentFiles() const {
    QStringList files = QSettings(path_, QSettings::IniFormat).value(kRecentKey).toStringList();
    // Empty entries and repeats are dropped before the cap, so a hand-edited file still yields at
    // most eight distinct paths.
    files.removeAll(QString());
    files.removeDuplicates();
    return files.mid(0, kRecentFileCount);
}

void UserSettings::AddRecentFile(const QString& path) {
    QStringList files = RecentFiles();
    files.removeAll(path);
    // For example, [a, b, c] with b added gives [b, a, c]; with eight entries and a new path, the
    // last entry falls off.
    files.prepend(path);
    QSettings(path_, QSettings::IniFormat).setValue(kRecentKey, files.mid(0, kRecentFileCount));
}

void UserSettings::RemoveRecentFile(const QString& path) {
    QStringList files = RecentFiles();
    files.removeAll(path);
    // No cap is needed here, because the list came from RecentFiles and only shrinks.
    QSettings(path_, QSettings::IniFormat).setValue(kRecentKey, files);
}

QString UserSettings::LastFolder() const {
    return QSettings(path_, QSettings::IniFormat).value(kFolderKey).toString();
}

void UserSettings::SetLastFolder(const QString& folder) {
    QSettings(path_, QSettings::IniFormat).setValue(kFolderKey, folder);
}

SnapModes UserSettings::Snap() const {
    const QSettings s(path_, QSettings::IniFormat);
    SnapModes modes;
    modes.object = s.value(kSnapObjectKey, false).toBool();
    modes.ortho = s.value(kSnapOrthoKey, false).toBool();
    modes.grid = s.value(kSnapGridKey, false).toBool();
    bool ok = false;
    const double step = s.value(kGridStepKey).toString().toDouble(&ok);
    if (ok && UsableGridStep(step)) modes.gridStep = step;
    return modes;
}

void UserSettings::SetSnap(const SnapModes& modes) {
    QSettings s(path_, QSettings::IniFormat);
    s.setValue(kSnapObjectKey, modes.object);
    s.setValue(kSnapOrthoKey, modes.ortho);
    s.setValue(kSnapGridKey, modes.grid);
    // Written as C-locale text so that a comma-decimal desktop reads it back alike.
    s.setValue(kGridStepKey, QString::number(modes.gridStep, 'g', 15));
}

std::optional<std::string> RememberingFileDialog::Show(const FileDialogRequest& request) {
    FileDialogRequest r = request;
    const QString folder = settings_.LastFolder();
    // A caller's own folder wins, and a remembered folder that no longer exists is ignored.
    if (r.folder.empty() && !folder.isEmpty() && QFileInfo(folder).isDir())
        r.folder = folder.toStdString();
    const QString drawing = QString::fromStdString(drawingPath_ ? drawingPath_() : "");
    // Only saving proposes a name: the drawing's name without its last extension, so house.v2.kdb
    // gives house.v2.
    if (r.mode == FileDialogRequest::Save && !drawing.isEmpty())
        r.fileName = QFileInfo(drawing).completeBaseName().toStdString();
    std::optional<std::string> chosen = dialog_.Show(r);
    // A cancelled or empty choice leaves the remembered folder as it was.
    if (chosen && !chosen->empty())
        settings_.SetLastFolder(QFileInfo(QString::fromStdString(*chosen)).absolutePath());
    return chosen;
}

}  // namespace kandrel
