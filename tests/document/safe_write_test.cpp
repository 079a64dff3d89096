// Whole-file writes: a complete copy renamed over a regular file, in-place writes for what a
// rename would damage, and a reason for every failure.
#include "document/safe_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <thread>

#include "support/file_size_limit.h"

namespace kandrel {
namespace {

std::string Read(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
    return f.readAll().toStdString();
}

void Put(const std::string& path, const std::string& bytes) {
    ASSERT_TRUE(WriteFileSafely(path, bytes).written) << path;
}

struct stat Stat(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

class SafeWrite : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }
    QStringList Entries() const {
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                           QDir::NoDotAndDotDot);
    }
    QTemporaryDir dir_;
};

TEST(WriteMethod, RenameOnlyWhereItChangesNothingButTheContent) {
    const struct {
        TargetFacts facts;
        WriteMethod method;
    } cases[] = {
        {{false, true, false, false, true}, WriteMethod::ReplaceByRename},  // a new file
        {{true, true, false, false, true}, WriteMethod::ReplaceByRename},
        {{true, false, false, false, true}, WriteMethod::InPlace},  // device or pipe
        {{true, true, true, false, true}, WriteMethod::InPlace},    // hard link
        {{true, true, false, true, true}, WriteMethod::InPlace},    // another user's
        {{true, true, false, false, false}, WriteMethod::InPlace},  // read-only folder
        {{false, true, false, false, false}, WriteMethod::InPlace},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseWriteMethod(c.facts), c.method)
            << c.facts.exists << c.facts.regular << c.facts.multiplyLinked
            << c.facts.ownedByOtherUser << c.facts.folderWritable;
}

TEST_F(SafeWrite, ReplacesAFileWholeKeepingItsPermissionsAndLeavesNoTemporaryFile) {
    const std::string path = Path("门窗.kdb");
    Put(path, std::string(100000, 'x'));
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    const ino_t before = Stat(path).st_ino;
    Put(path, "short");
    EXPECT_EQ(Read(path), "short");
    EXPECT_EQ(Stat(path).st_mode & 07777, 0640u);
    EXPECT_NE(Stat(path).st_ino, before);  // a new file took the old one's place
    EXPECT_EQ(Entries(), QStringList{"门窗.kdb"});
}

TEST_F(SafeWrite, LinksStayLinks) {
    const std::string file = Path("a.kdb"), hard = Path("b.kdb"), soft = Path("c.kdb");
    Put(file, "old");
    ASSERT_EQ(::link(file.c_str(), hard.c_str()), 0);
    ASSERT_EQ(::symlink(file.c_str(), soft.c_str()), 0);

    Put(hard, "through the hard link");
    EXPECT_EQ(Read(file), "through the hard link");
    EXPECT_EQ(Stat(file).st_ino, Stat(hard).st_ino);

    Put(soft, "through the symbolic link");
    EXPECT_TRUE(S_ISLNK(Stat(soft).st_mode));
    EXPECT_EQ(Read(file), "through the symbolic link");
    EXPECT_EQ(Read(hard), "through the symbolic link");
}

TEST_F(SafeWrite, APipeIsWrittenInPlaceAndNeverReplaced) {
    const std::string fifo = Path("pipe.kdb");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);

    // Nobody reads: a clear failure at once, not a frozen program.
    const WriteOutcome alone = WriteFileSafely(fifo, "bytes");
    EXPECT_FALSE(alone.written);
    EXPECT_EQ(alone.reason, WriteFailureReason(ENXIO));
    EXPECT_TRUE(S_ISFIFO(Stat(fifo).st_mode));

    std::string received;
    std::thread reader([&] {
        const int fd = ::open(fifo.c_str(), O_RDONLY);
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0) received.append(buffer, n);
        ::close(fd);
    });
    // The reader may not have opened its end yet.
    WriteOutcome outcome;
    for (int i = 0; i < 500 && !outcome.written; ++i) {
        outcome = WriteFileSafely(fifo, std::string(70000, 'p'));
        if (!outcome.written) ::usleep(10000);
    }
    reader.join();
    EXPECT_TRUE(outcome.written) << outcome.reason;
    EXPECT_EQ(received, std::string(70000, 'p'));
    EXPECT_TRUE(S_ISFIFO(Stat(fifo).st_mode));
    EXPECT_EQ(Entries(), QStringList{"pipe.kdb"});
}

TEST_F(SafeWrite, AnotherUsersFileKeepsItsOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    const std::string path = Path("theirs.kdb");
    Put(path, "old");
    ASSERT_EQ(::chown(path.c_str(), 4242, 4242), 0);
    Put(path, "new");
    EXPECT_EQ(Read(path), "new");
    EXPECT_EQ(Stat(path).st_uid, 4242u);
    EXPECT_EQ(Stat(path).st_gid, 4242u);
}

TEST_F(SafeWrite, AReadOnlyFolderGetsItsFileRewrittenInPlace) {
    // Root writes into any folder, so only a user's run sees the folder as read-only.
    if (::geteuid() == 0) GTEST_SKIP() << "root may write into a read-only folder";
    const std::string path = Path("kept.kdb");
    Put(path, "old");
    const ino_t before = Stat(path).st_ino;
    ASSERT_EQ(::chmod(dir_.path().toLocal8Bit().constData(), 0555), 0);
    const WriteOutcome rewritten = WriteFileSafely(path, "new");
    const WriteOutcome created = WriteFileSafely(Path("new.kdb"), "x");
    ::chmod(dir_.path().toLocal8Bit().constData(), 0755);
    EXPECT_TRUE(rewritten.written) << rewritten.reason;
    EXPECT_EQ(Read(path), "new");
    EXPECT_EQ(Stat(path).st_ino, before);
    EXPECT_FALSE(created.written);
    EXPECT_EQ(created.reason, WriteFailureReason(EACCES));
}

TEST_F(SafeWrite, FailuresKeepTheOldFileAndSayWhy) {
    const std::string path = Path("old.kdb");
    Put(path, "old content");
    {
        test::FileSizeLimit fullDisk(4096);
        ASSERT_TRUE(fullDisk.Active());
        const WriteOutcome outcome = WriteFileSafely(path, std::string(100000, 'n'));
        EXPECT_FALSE(outcome.written);
        EXPECT_EQ(outcome.reason, WriteFailureReason(EFBIG));
    }
    EXPECT_EQ(Read(path), "old content");
    EXPECT_EQ(Entries(), QStringList{"old.kdb"});

    const struct {
        std::string path;
        int error;
    } cases[] = {
        {Path("no/such/folder.kdb"), ENOENT},
        {path + "/inside.kdb", ENOTDIR},
        {dir_.path().toStdString(), EISDIR},
        {"", ENOENT},
    };
    for (const auto& c : cases) {
        const WriteOutcome outcome = WriteFileSafely(c.path, "x");
        EXPECT_FALSE(outcome.written) << c.path;
        EXPECT_EQ(outcome.reason, WriteFailureReason(c.error)) << c.path;
    }
    EXPECT_EQ(Read(path), "old content");
    // Every reason is a sentence for the user, also for a rare error.
    EXPECT_NE(WriteFailureReason(EXDEV).find("EXDEV"), std::string::npos);
}

TEST_F(SafeWrite, AStampChangesWhenAnotherProgramRewritesTheFile) {
    const std::string path = Path("stamped.kdb");
    EXPECT_FALSE(StampOf(path).exists);
    Put(path, "ours");
    const FileStamp ours = StampOf(path);
    EXPECT_TRUE(ours.exists);
    EXPECT_EQ(StampOf(path), ours);
    QFile other(QString::fromStdString(path));  // rewritten in place, same size
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("them");
    other.close();
    struct timespec times[2] = {{0, UTIME_OMIT}, {ours.modifiedNs / 1'000'000'000 + 5, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    EXPECT_NE(StampOf(path), ours);
}

}  // namespace
}  // namespace kandrel
