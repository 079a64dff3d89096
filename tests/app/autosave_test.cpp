// Autosave and recovery on a workbench with fakes, in a temporary state folder.
#include "app/autosave.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include "document/drawing_file.h"
#include "document/kdb_file.h"
#include "support/fake_ports.h"

namespace kandrel {
namespace {

struct AutosaveFixture : test::BenchFixture {
    QTemporaryDir dir;
    QString folder = dir.filePath("state/autosave");

    void Draw() {
        bench.Edit("外框", [&] {
            table.FillReferenceRowIfEmpty(10, 110);
            table.AppendEntity(EntityType::Frame, 10, 10, 110, 90, table.NextUnitNo());
        });
    }
};

// A copy as a run leaves it: the drawing and the note naming the run and the drawing's path.
void LeaveCopy(const QString& copy, const EntityTable& table, const QString& run, const QString& drawing) {
    ASSERT_TRUE(WriteDrawingFile(table, ViewTransform{}, copy.toStdString()).written);
    QFile info(copy + ".info");
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write(run.toUtf8() + '\n' + drawing.toUtf8() + '\n');
}

// The lock a running window holds, for as long as this object lives.
struct HeldLock {
    int fd;
    explicit HeldLock(const QString& path)
        : fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    }
    ~HeldLock() { ::close(fd); }
};

TEST(Autosave, WritesOnlyWhileChangedAndRemovesTheCopyOnSaveOrEnd) {
    AutosaveFixture f;
    auto saver = std::make_unique<Autosave>(f.bench, f.folder, 60000);
    saver->WriteNow();
    EXPECT_TRUE(saver->WrittenFile().isEmpty()) << "an unchanged drawing is not written";

    f.state.drawingPath = f.dir.filePath("窗.kdb").toStdString();
    f.Draw();
    saver->WriteNow();
    const QString copy = saver->WrittenFile();
    ASSERT_TRUE(QFile::exists(copy));
    EXPECT_TRUE(copy.startsWith(f.folder)) << "never beside or over the user's file";
    EXPECT_FALSE(QFile::exists(QString::fromStdString(f.state.drawingPath)));
    EntityTable read;
    ASSERT_EQ(LoadDrawing(read, copy.toStdString()), 1);
    EXPECT_TRUE(read.table() == f.table.table());

    f.bench.History().MarkSaved();
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_FALSE(QFile::exists(copy + ".info"));

    f.Draw();
    saver->WriteNow();
    ASSERT_TRUE(QFile::exists(saver->WrittenFile()));
    const QString second = saver->WrittenFile();
    saver.reset();
    EXPECT_FALSE(QFile::exists(second));
}

TEST(Autosave, RecoveryRestoresAChangedDrawingBoundToItsPath) {
    AutosaveFixture f;
    AutosaveFixture crashed;
    crashed.Draw();
    const QString drawing = f.dir.filePath("门.kdb");
    Autosave saver(f.bench, f.folder, 60000);
    QDir().mkpath(f.folder);
    LeaveCopy(saver.FileFor(drawing.toStdString()), crashed.table, "1-dead", drawing);

    f.messages.answers = {MessageAnswer::Yes};
    EXPECT_TRUE(saver.OfferRecovery());
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_NE(f.messages.shown[0].text.find("发现未保存的图形“门.kdb”"), std::string::npos);
    EXPECT_NE(f.messages.shown[0].text.find("恢复?"), std::string::npos);
    EXPECT_TRUE(f.table.table() == crashed.table.table());
    EXPECT_EQ(f.state.drawingPath, drawing.toStdString());
    EXPECT_TRUE(f.bench.History().Changed());
    EXPECT_FALSE(f.bench.History().CanUndo());
    // The restored drawing is at once this run's copy.
    EXPECT_TRUE(QFile::exists(saver.WrittenFile()));
}

TEST(Autosave, DeclinedStaleAndLiveCopiesAreHandledWithoutRestoring) {
    AutosaveFixture f;
    AutosaveFixture other;
    other.Draw();
    Autosave saver(f.bench, f.folder, 60000);
    QDir().mkpath(f.folder);

    const QString declined = f.folder + "/a-未命名.kdb";
    LeaveCopy(declined, other.table, "2-dead", "");
    // A copy older than its drawing is deleted unasked.
    const QString stale = f.folder + "/b-旧.kdb";
    LeaveCopy(stale, other.table, "3-dead", f.dir.filePath("旧.kdb"));
    QThread::msleep(20);
    ASSERT_EQ(SaveTable(other.table.table(), f.dir.filePath("旧.kdb").toStdString()), 1);
    // A copy of a window that still runs is left alone.
    const QString live = f.folder + "/c-live.kdb";
    LeaveCopy(live, other.table, "4-live", "");
    HeldLock running(f.folder + "/4-live.lock");

    f.messages.answers = {MessageAnswer::No};
    EXPECT_FALSE(saver.OfferRecovery());
    EXPECT_EQ(f.messages.shown.size(), 1u);
    EXPECT_FALSE(QFile::exists(declined));
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(live));
    EXPECT_EQ(f.table.RowCount(), 1);
    EXPECT_FALSE(f.bench.History().Changed());
}

// Whether a run is alive is told by the lock it holds: a dead run that is still a zombie, or a
// process id that now belongs to another process, do not hide its copy.
TEST(Autosave, ADeadRunIsToldByItsLockNotItsProcessId) {
    AutosaveFixture f;
    AutosaveFixture crashed;
    crashed.Draw();
    Autosave saver(f.bench, f.folder, 60000);
    QDir().mkpath(f.folder);
    // An older note names a process id; this one is alive (it is this test) but is not the run.
    LeaveCopy(f.folder + "/a-旧版.kdb", crashed.table,
              QString::number(QCoreApplication::applicationPid()), "");
    // A run killed a moment ago: it held its lock, and its process is not reaped yet.
    const QString lock = f.folder + "/zombie.lock";
    const QByteArray lockPath = QFile::encodeName(lock);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT, 0600);
        ::flock(fd, LOCK_EX);
        ::_exit(0);
    }
    siginfo_t ended {};
    ASSERT_EQ(::waitid(P_PID, child, &ended, WEXITED | WNOWAIT), 0);  // a zombie now
    ASSERT_EQ(::kill(child, 0), 0) << "a zombie still answers to its process id";
    LeaveCopy(f.folder + "/b-僵尸.kdb", crashed.table, "zombie", "");

    f.messages.answers = {MessageAnswer::No, MessageAnswer::No};
    EXPECT_FALSE(saver.OfferRecovery());
    EXPECT_EQ(f.messages.shown.size(), 2u);
    ::waitpid(child, nullptr, 0);
    EXPECT_FALSE(QFile::exists(lock)) << "a dead run's lock is cleared away";
}

// Two windows on one drawing, both killed: each window's work has its own copy.
TEST(Autosave, TwoWindowsOnOneDrawingKeepACopyEach) {
    AutosaveFixture first, second;
    const QString drawing = first.dir.filePath("窗.kdb");
    const QString folder = first.folder;
    first.state.drawingPath = second.state.drawingPath = drawing.toStdString();
    first.Draw();
    second.Draw();
    second.Draw();
    QString copies[2];
    QByteArray kept[2][2];
    {
        Autosave a(first.bench, folder, 60000), b(second.bench, folder, 60000);
        a.WriteNow();
        b.WriteNow();
        copies[0] = a.WrittenFile();
        copies[1] = b.WrittenFile();
        ASSERT_NE(copies[0], copies[1]);
        // While both run, a third start leaves both alone.
        AutosaveFixture third;
        Autosave c(third.bench, folder, 60000);
        EXPECT_FALSE(c.OfferRecovery());
        EXPECT_TRUE(third.messages.shown.empty());
        // What a kill would leave behind (an ordinary end removes the copies).
        for (int i = 0; i < 2; ++i)
            for (int k = 0; k < 2; ++k) {
                QFile file(copies[i] + (k ? ".info" : ""));
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                kept[i][k] = file.readAll();
            }
    }
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 2; ++k) {
            QFile file(copies[i] + (k ? ".info" : ""));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(kept[i][k]);
            file.close();
            QThread::msleep(20);  // the second window's copy is the newer
        }
    AutosaveFixture next;
    Autosave saver(next.bench, folder, 60000);
    next.messages.answers = {MessageAnswer::No, MessageAnswer::Yes};
    EXPECT_TRUE(saver.OfferRecovery());
    ASSERT_EQ(next.messages.shown.size(), 2u);
    for (const auto& shown : next.messages.shown)
        EXPECT_NE(shown.text.find("发现未保存的图形“窗.kdb”"), std::string::npos);
    // The newer copy is asked about first; the older one (the first window's) is restored.
    EXPECT_TRUE(next.table.table() == first.table.table());
}

}  // namespace
}  // namespace kandrel
