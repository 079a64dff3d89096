#include "app/autosave.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QUndoStack>
#include <algorithm>

#include "commands/file_commands.h"
#include "commands/replace_drawing.h"
#include "document/drawing_file.h"
#include "document/safe_write.h"

namespace kandrel {

namespace {

constexpr int kDefaultMinutes = 2;

// Beside each copy: the name of the writing run's lock, then the drawing's own path (may be
// empty).
QString InfoFileOf(const QString& copy) { return copy + QStringLiteral(".info"); }

struct CopyInfo {
    QString run;
    QString drawingPath;
};

CopyInfo ReadInfo(const QString& copy) {
    QFile f(InfoFileOf(copy));
    CopyInfo info;
    if (!f.open(QIODevice::ReadOnly)) return info;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    info.run = lines.value(0);
    info.drawingPath = lines.value(1);
    return info;
}

QString LockFileOf(const QString& folder, const QString& run) {
    return folder + QLatin1Char('/') + run + QStringLiteral(".lock");
}

// A run holds its lock file until it ends; the kernel lets go of it at the process's death, so
// neither a dead run that is still a zombie nor a process id used again looks alive.
bool RunIsAlive(const QString& folder, const QString& run) {
    if (run.isEmpty() || run.contains(QLatin1Char('/'))) return false;
    const int fd = ::open(QFile::encodeName(LockFileOf(folder, run)).constData(),
                          O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// Removed only while locked here, so that a run taking it at this moment sees it gone.
void RemoveUnheldLock(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(name.constData());
    ::close(fd);
}

void RemoveCopy(const QString& copy) {
    QFile::remove(copy);
    QFile::remove(InfoFileOf(copy));
}

}  // namespace

Autosave::Autosave(Workbench& bench, const QString& folder, int intervalMs, QObject* parent)
    : QObject(parent),
      bench_(bench),
      folder_(folder),
      run_(QStringLiteral("%1-%2")
               .arg(QCoreApplication::applicationPid())
               .arg(QRandomGenerator::global()->generate() & 0xffffff, 6, 16, QLatin1Char('0'))) {
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, [this] { WriteNow(); });
    timer_.start();
    // A save (or undoing back to it) leaves nothing unsaved.
    bench_.History().Watch([this, alive = std::weak_ptr<int>(alive_)] {
        if (!alive.expired() && !bench_.History().Changed()) Remove();
    });
}

Autosave::~Autosave() {
    Remove();
    if (lock_ >= 0) {
        QFile::remove(LockFileOf(folder_, run_));
        ::close(lock_);
    }
}

bool Autosave::HoldLock() {
    const QByteArray path = QFile::encodeName(LockFileOf(folder_, run_));
    // Locked, and still the file of that name: another run's sweep may have removed it between
    // the open and the lock (a sweep holds it only for that instant).
    for (int attempt = 0; lock_ < 0 && attempt < 10; ++attempt) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) return false;
        struct stat held {}, named {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &held) == 0 &&
            ::stat(path.constData(), &named) == 0 && held.st_ino == named.st_ino &&
            held.st_dev == named.st_dev)
            lock_ = fd;
        else
            ::close(fd);
    }
    return lock_ >= 0;
}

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
    // Named for this run: two windows on one drawing keep a copy each.
    if (drawingPath.empty()) return folder_ + QStringLiteral("/未命名-%1.kdb").arg(run_);
    const QString path = QFileInfo(QString::fromStdString(drawingPath)).absoluteFilePath();
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
    return folder_ + QLatin1Char('/') + hash + QLatin1Char('-') + run_ + QLatin1Char('-') +
           QFileInfo(path).fileName();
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
    if (!HoldLock()) return;
    // The note first: a copy is never seen without the run that owns it.
    const std::string info =
        (run_ + QLatin1Char('\n') + QString::fromStdString(bench_.state.drawingPath) +
         QLatin1Char('\n'))
            .toStdString();
    if (!WriteFileSafely(InfoFileOf(target).toStdString(), info).written) return;
    if (!WriteDrawingFile(bench_.table, bench_.state.view, target.toStdString()).written) {
        if (target != written_) QFile::remove(InfoFileOf(target));
        return;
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
    // What killed runs left besides their copies: half-written temporaries and their locks.
    RemoveStaleTemporaries(folder_.toStdString());
    for (const QString& lock : QDir(folder_).entryList({QStringLiteral("*.lock")}, QDir::Files))
        RemoveUnheldLock(folder_ + QLatin1Char('/') + lock);
    QFileInfoList copies =
        QDir(folder_).entryInfoList({QStringLiteral("*.kdb")}, QDir::Files, QDir::Time);
    for (const QFileInfo& copy : copies) {
        const QString file = copy.absoluteFilePath();
        const CopyInfo info = ReadInfo(file);
        if (RunIsAlive(folder_, info.run)) continue;  // another window's unsaved work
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
