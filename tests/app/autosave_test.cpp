// Autosave and recovery on a workbench with fakes, in a temporary state folder.
#include "app/autosave.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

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

// The id of a process that has ended.
qint64 EndedPid() {
    QProcess p;
    p.start(QStringLiteral("true"), {});
    p.waitForFinished();
    return p.processId() ? p.processId() : 999999;
}

void LeaveCopy(const QString& copy, const Table& table, qint64 pid, const QString& drawing) {
    ASSERT_EQ(SaveTable(table, copy.toStdString()), 1);
    QFile info(copy + ".info");
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write(QByteArray::number(pid) + '\n' + drawing.toUtf8() + '\n');
}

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
    Table read;
    ASSERT_EQ(LoadTable(read, copy.toStdString()), 1);
    EXPECT_TRUE(read == f.table.table());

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
    LeaveCopy(saver.FileFor(drawing.toStdString()), crashed.table.table(), EndedPid(), drawing);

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
    LeaveCopy(declined, other.table.table(), EndedPid(), "");
    // A copy older than its drawing is deleted unasked.
    const QString stale = f.folder + "/b-旧.kdb";
    LeaveCopy(stale, other.table.table(), EndedPid(), f.dir.filePath("旧.kdb"));
    QThread::msleep(20);
    ASSERT_EQ(SaveTable(other.table.table(), f.dir.filePath("旧.kdb").toStdString()), 1);
    // A copy of a window that still runs is left alone.
    const QString live = f.folder + "/c-live.kdb";
    LeaveCopy(live, other.table.table(), QCoreApplication::applicationPid(), "");

    f.messages.answers = {MessageAnswer::No};
    EXPECT_FALSE(saver.OfferRecovery());
    EXPECT_EQ(f.messages.shown.size(), 1u);
    EXPECT_FALSE(QFile::exists(declined));
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(live));
    EXPECT_EQ(f.table.RowCount(), 1);
    EXPECT_FALSE(f.bench.History().Changed());
}

}  // namespace
}  // namespace kandrel
