#include "app/autosave.h"

#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QUndoStack>
#include <algorithm>

#include "commands/file_commands.h"
#include "commands/replace_drawing.h"
#include "document/kdb_file.h"

namespace kandrel {

namespace {

constexpr int kDefaultMinutes = 2;

// Beside each copy: the writing run's process id, then the drawing's own path (may be empty).
QString InfoFileOf(const QString& copy) { return copy + QStringLiteral(".info"); }

struct CopyInfo {
    qint64 pid = 0;
    QString drawingPath;
};

CopyInfo ReadInfo(const QString& copy) {
    QFile f(InfoFileOf(copy));
    CopyInfo info;
    if (!f.open(QIODevice::ReadOnly)) return info;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    info.pid = lines.value(0).toLongLong();
    info.drawingPath = lines.value(1);
    return info;
}

bool RunIsAlive(qint64 pid) {
    return pid > 0 && (pid == QCoreApplication::applicationPid() || kill(pid, 0) == 0);
}

void RemoveCopy(const QString& copy) {
    QFile::remove(copy);
    QFile::remove(InfoFileOf(copy));
}

}  // namespace

Autosave::Autosave(Workbench& bench, const QString& folder, int intervalMs, QObject* parent)
    : QObject(parent), bench_(bench), folder_(folder) {
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, [this] { WriteNow(); });
    timer_.start();
    // A save (or undoing back to it) leaves nothing unsaved.
    bench_.History().Watch([this, alive = std::weak_ptr<int>(alive_)] {
        if (!alive.expired() && !bench_.History().Changed()) Remove();
    });
}

Autosave::~Autosave() { Remove(); }

QString Autosave::DefaultFolder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state)) state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/kandrel-cad/autosave");
}

int Autosave::DefaultIntervalMs() {
    bool ok = false;
    const double seconds = qEnvironmentVariable("KANDREL_AUTOSAVE_SECONDS").toDouble(&ok);
    if (ok && seconds > 0) return std::max(1, static_cast<int>(seconds * 1000));
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("kandrel-cad"),
                       QStringLiteral("kandrel-cad"));
    const double minutes = settings.value(QStringLiteral("autosave/minutes"), kDefaultMinutes)
                               .toDouble(&ok);
    return static_cast<int>((ok && minutes > 0 ? minutes : kDefaultMinutes) * 60000);
}

QString Autosave::FileFor(const std::string& drawingPath) const {
    if (drawingPath.empty())
        return folder_ + QStringLiteral("/未命名-%1.kdb").arg(QCoreApplication::applicationPid());
    const QString path = QFileInfo(QString::fromStdString(drawingPath)).absoluteFilePath();
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
    return folder_ + QLatin1Char('/') + hash + QLatin1Char('-') + QFileInfo(path).fileName();
}

void Autosave::WriteNow() {
    if (!bench_.History().Changed()) {
        Remove();
        return;
    }
    const QString target = FileFor(bench_.state.drawingPath);
    if (!QDir().mkpath(folder_)) return;
    QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ExeOwner);
    if (SaveTable(bench_.table.table(), target.toStdString()) != 1) return;
    QSaveFile info(InfoFileOf(target));
    if (info.open(QIODevice::WriteOnly)) {
        info.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                   QString::fromStdString(bench_.state.drawingPath).toUtf8() + '\n');
        info.commit();
    }
    if (!written_.isEmpty() && written_ != target) RemoveCopy(written_);
    written_ = target;
}

void Autosave::Remove() {
    if (written_.isEmpty()) return;
    RemoveCopy(written_);
    written_.clear();
}

bool Autosave::OfferRecovery() {
    QFileInfoList copies =
        QDir(folder_).entryInfoList({QStringLiteral("*.kdb")}, QDir::Files, QDir::Time);
    for (const QFileInfo& copy : copies) {
        const QString file = copy.absoluteFilePath();
        const CopyInfo info = ReadInfo(file);
        if (RunIsAlive(info.pid)) continue;  // another window's unsaved work
        const QFileInfo drawing(info.drawingPath);
        if (!info.drawingPath.isEmpty() && drawing.exists() &&
            drawing.lastModified() >= copy.lastModified()) {
            RemoveCopy(file);
            continue;
        }
        const QString name =
            info.drawingPath.isEmpty() ? QStringLiteral("未命名") : drawing.fileName();
        const std::string question =
            ("发现未保存的图形“" + name + "”（自动保存于 " +
             copy.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
             "）。\r\n恢复?")
                .toStdString();
        const MessageAnswer answer = bench_.ports.messages.Show(
            "Kandrel_CAD", question, MessageButtons::YesNo, MessageIcon::Question);
        if (answer != MessageAnswer::Yes) {
            RemoveCopy(file);
            continue;
        }
        if (!ReplaceDrawing(bench_, file.toStdString(), info.drawingPath.toStdString())) {
            ReportUnreadableDrawing(bench_.ports.messages, file.toStdString());
            RemoveCopy(file);
            continue;
        }
        // Recovered work is not yet in its file.
        bench_.History().Stack().resetClean();
        // This run's own copy replaces the old one at once, so a second crash loses nothing.
        WriteNow();
        if (written_ != file) RemoveCopy(file);
        return true;
    }
    return false;
}

}  // namespace kandrel
