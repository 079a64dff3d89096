#include "app/user_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace kandrel {

namespace {
const char* const kRecentKey = "files/recent";
const char* const kFolderKey = "dialogs/folder";
}  // namespace

QString UserSettingsPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Kandrel_CAD/kandrel.conf"));
}

QStringList UserSettings::RecentFiles() const {
    QStringList files = QSettings(path_, QSettings::IniFormat).value(kRecentKey).toStringList();
    files.removeAll(QString());
    files.removeDuplicates();
    return files.mid(0, kRecentFileCount);
}

void UserSettings::AddRecentFile(const QString& path) {
    QStringList files = RecentFiles();
    files.removeAll(path);
    files.prepend(path);
    QSettings(path_, QSettings::IniFormat).setValue(kRecentKey, files.mid(0, kRecentFileCount));
}

void UserSettings::RemoveRecentFile(const QString& path) {
    QStringList files = RecentFiles();
    files.removeAll(path);
    QSettings(path_, QSettings::IniFormat).setValue(kRecentKey, files);
}

QString UserSettings::LastFolder() const {
    return QSettings(path_, QSettings::IniFormat).value(kFolderKey).toString();
}

void UserSettings::SetLastFolder(const QString& folder) {
    QSettings(path_, QSettings::IniFormat).setValue(kFolderKey, folder);
}

std::optional<std::string> RememberingFileDialog::Show(const FileDialogRequest& request) {
    FileDialogRequest r = request;
    const QString folder = settings_.LastFolder();
    if (r.folder.empty() && !folder.isEmpty() && QFileInfo(folder).isDir())
        r.folder = folder.toStdString();
    const QString drawing = QString::fromStdString(drawingPath_ ? drawingPath_() : "");
    if (r.mode == FileDialogRequest::Save && !drawing.isEmpty())
        r.fileName = QFileInfo(drawing).completeBaseName().toStdString();
    std::optional<std::string> chosen = dialog_.Show(r);
    if (chosen && !chosen->empty())
        settings_.SetLastFolder(QFileInfo(QString::fromStdString(*chosen)).absolutePath());
    return chosen;
}

}  // namespace kandrel
