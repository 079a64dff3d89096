/*
 * Locates veroda.ini and reads or writes its skin number. The file sits beside the executable when
 * that spot is writable, else in the per-user config folder. The skin section and key are matched
 * in whatever case the file already uses, so hand-edited spellings are read and overwritten, not
 * duplicated.
 */
#include "app/config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "document/number_text.h"

namespace kandrel {

namespace {
const char* const kFileName = "veroda.ini";

// The name as the file spells it, or `wanted` when it has none in any case.
QString SpelledAs(const QStringList& names, const char* wanted) {
    for (const QString& name : names)
        if (name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0) return name;
    return QString::fromLatin1(wanted);
}

// "skin/n" as the file spells it: ini files are edited by hand, and [Skin] N=3 counts too.
QString SkinKey(QSettings& settings) {
    const QString section = SpelledAs(settings.childGroups(), "skin");
    settings.beginGroup(section);
    const QString key = SpelledAs(settings.childKeys(), "n");
    settings.endGroup();
    return section + QLatin1Char('/') + key;
}
}  // namespace

QString ConfigFilePath() {
    const QString besideExecutable =
        QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kFileName));
    QFileInfo dir(QCoreApplication::applicationDirPath());
    // An existing file's own write permission decides; with no file yet, the folder must allow
    // creating it.
    if (QFileInfo::exists(besideExecutable) ? QFileInfo(besideExecutable).isWritable()
                                            : dir.isWritable())
        return besideExecutable;
    QString configDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // The fallback folder is created first so a later write can make the file there.
    QDir().mkpath(configDir);
    return QDir(configDir).filePath(QString::fromLatin1(kFileName));
}

int ReadSkinNumber(const QString& path) {
    if (!QFileInfo::exists(path)) return kDefaultSkin;
    QSettings settings(path, QSettings::IniFormat);
    const QString key = SkinKey(settings);
    // A missing file or missing key gives kDefaultSkin; otherwise the stored text goes through
    // ReadInt.
    if (!settings.contains(key)) return kDefaultSkin;
    return ReadInt(settings.value(key).toString().toStdString());
}

bool WriteSkinNumber(const QString& path, int skinNumber) {
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(SkinKey(settings), QString::fromStdString(FormatInt(skinNumber)));
    // sync writes now, so status() reports whether that write failed.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace kandrel
