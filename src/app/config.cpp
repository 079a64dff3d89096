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
}

QString ConfigFilePath() {
    const QString besideExecutable =
        QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kFileName));
    QFileInfo dir(QCoreApplication::applicationDirPath());
    if (QFileInfo::exists(besideExecutable) ? QFileInfo(besideExecutable).isWritable()
                                            : dir.isWritable())
        return besideExecutable;
    QString configDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(configDir);
    return QDir(configDir).filePath(QString::fromLatin1(kFileName));
}

int ReadSkinNumber(const QString& path) {
    if (!QFileInfo::exists(path)) return kDefaultSkin;
    QSettings settings(path, QSettings::IniFormat);
    const QVariant value = settings.value(QStringLiteral("skin/n"));
    if (!value.isValid()) return kDefaultSkin;
    return ReadInt(value.toString().toStdString());
}

bool WriteSkinNumber(const QString& path, int skinNumber) {
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(QStringLiteral("skin/n"), QString::fromStdString(FormatInt(skinNumber)));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace kandrel
