// Whole-file writes: a complete copy renamed over a regular file, in-place writes for what a
// rename would damage, and a reason for every failure.
#include "document/safe_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <ctime>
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
        {{false, true, false, false, false}, WriteMethod::ReplaceByRename},  // nothing to keep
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

// Outputs too large to hold whole are written in pieces, with the same promises: the file
// changes only when the last piece is in, and a stream that fails or is given up leaves it be.
TEST_F(SafeWrite, AStreamedFileChangesOnlyWhenFinished) {
    const std::string path = Path("大图.svg"), hard = Path("linked.svg");
    Put(path, "old picture");
    std::string expected;
    {
        SafeFileStream stream(path);
        for (int i = 0; i < 3000; ++i) {
            const std::string piece(size_t(i % 1700) + 1, char('a' + i % 26));
            ASSERT_TRUE(stream.Append(piece));
            expected += piece;
        }
        ASSERT_TRUE(stream.Append(std::string(3 << 20, 'z')));  // larger than a piece
        expected += std::string(3 << 20, 'z');
        EXPECT_EQ(Read(path), "old picture");
        const WriteOutcome outcome = stream.Finish();
        EXPECT_TRUE(outcome.written) << outcome.reason;
        EXPECT_FALSE(stream.Finish().written);  // once only
    }
    EXPECT_EQ(Read(path), expected);
    EXPECT_EQ(Entries(), QStringList{"大图.svg"});

    {
        SafeFileStream given_up(path);
        ASSERT_TRUE(given_up.Append("half a picture"));
    }
    EXPECT_EQ(Read(path), expected);
    EXPECT_EQ(Entries(), QStringList{"大图.svg"});

    // A hard link keeps its inode: the pieces wait elsewhere and go over it in place.
    ASSERT_EQ(::link(path.c_str(), hard.c_str()), 0);
    {
        SafeFileStream stream(hard);
        ASSERT_TRUE(stream.Append("new "));
        ASSERT_TRUE(stream.Append("picture"));
        EXPECT_TRUE(stream.Finish().written);
    }
    EXPECT_EQ(Read(path), "new picture");
    EXPECT_EQ(Stat(path).st_ino, Stat(hard).st_ino);

    // A full disk, for both ways: the reason, the old bytes, no copy left behind.
    {
        test::FileSizeLimit fullDisk(4096);
        ASSERT_TRUE(fullDisk.Active());
        for (const std::string& target : {hard, Path("new.svg")}) {
            SafeFileStream stream(target);
            for (int i = 0; i < 100; ++i) stream.Append(std::string(1000, 'n'));
            const WriteOutcome outcome = stream.Finish();
            EXPECT_FALSE(outcome.written) << target;
            EXPECT_EQ(outcome.reason, WriteFailureReason(EFBIG)) << target;
        }
    }
    EXPECT_EQ(Read(path), "new picture");
    QStringList entries = Entries();
    entries.sort();
    EXPECT_EQ(entries, (QStringList{"linked.svg", "大图.svg"}));

    const WriteOutcome nowhere = SafeFileStream(Path("no/such/folder.svg")).Finish();
    EXPECT_FALSE(nowhere.written);
    EXPECT_EQ(nowhere.reason, WriteFailureReason(ENOENT));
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

// What has to be written in place (a hard link, another user's file) is never cut short before
// the new content is known to fit: on a full disk the old bytes stay as they were.
TEST_F(SafeWrite, AnInPlaceRewriteOnAFullDiskKeepsTheOldBytes) {
    const std::string file = Path("a.kdb"), hard = Path("b.kdb"), theirs = Path("theirs.kdb");
    Put(file, "old content");
    ASSERT_EQ(::link(file.c_str(), hard.c_str()), 0);
    Put(theirs, "their content");
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        ASSERT_EQ(::chown(theirs.c_str(), 4242, 4242), 0);
    }
    {
        test::FileSizeLimit fullDisk(4096);
        ASSERT_TRUE(fullDisk.Active());
        for (const std::string& path : {hard, theirs}) {
            const WriteOutcome outcome = WriteFileSafely(path, std::string(100000, 'n'));
            EXPECT_FALSE(outcome.written) << path;
            EXPECT_EQ(outcome.reason, WriteFailureReason(EFBIG)) << path;
        }
    }
    EXPECT_EQ(Read(file), "old content");
    EXPECT_EQ(Stat(file).st_ino, Stat(hard).st_ino);
    EXPECT_EQ(Read(theirs), "their content");
    if (asRoot) {
        EXPECT_EQ(Stat(theirs).st_uid, 4242u);
    }
    // Shorter content in place leaves no tail of the old.
    Put(hard, "new");
    EXPECT_EQ(Read(file), "new");
}

// A save killed half way leaves a hidden copy beside the drawing; the next save clears away
// those nobody is writing, and only ours.
TEST_F(SafeWrite, TheNextSaveRemovesTemporariesAKilledSaveLeft) {
    const std::string path = Path("门窗.kdb");
    const auto leave = [&](const char* name, bool old) {
        Put(Path(name), std::string(2000, 't'));
        if (!old) return;
        const struct timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 120, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, Path(name).c_str(), times, 0), 0);
    };
    leave(".门窗.kdb.482913.tmp", true);   // killed: removed
    leave(".门窗.kdb.77.tmp", false);      // being written this instant: kept
    leave(".门窗.kdb.5150.tmp", true);     // another run writes it now: kept
    leave(".其他.kdb.12.tmp", true);       // another drawing's: left to its own save
    leave(".门窗.kdb.备份.tmp", true);     // not a name we give
    const int writer = ::open(Path(".门窗.kdb.5150.tmp").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    Put(path, "drawing");
    ::close(writer);
    QStringList expected{".其他.kdb.12.tmp", ".门窗.kdb.5150.tmp", ".门窗.kdb.77.tmp",
                         ".门窗.kdb.备份.tmp", "门窗.kdb"};
    QStringList entries = Entries();
    entries.sort();
    expected.sort();
    EXPECT_EQ(entries, expected);
}

TEST_F(SafeWrite, ALinkToAFileYetToBeMadeStaysALink) {
    const std::string link = Path("link.kdb");
    ASSERT_EQ(::symlink("sub/drawing.kdb", link.c_str()), 0);
    ASSERT_TRUE(QDir(dir_.path()).mkdir("sub"));
    Put(link, "through the link");
    EXPECT_TRUE(S_ISLNK(Stat(link).st_mode));
    EXPECT_EQ(Read(Path("sub/drawing.kdb")), "through the link");

    // Links in a circle: a reason, and both links as they were.
    const std::string a = Path("a.kdb"), b = Path("b.kdb");
    ASSERT_EQ(::symlink(b.c_str(), a.c_str()), 0);
    ASSERT_EQ(::symlink(a.c_str(), b.c_str()), 0);
    const WriteOutcome outcome = WriteFileSafely(a, "x");
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(outcome.reason, WriteFailureReason(ELOOP));
    EXPECT_TRUE(S_ISLNK(Stat(a).st_mode));
    EXPECT_TRUE(S_ISLNK(Stat(b).st_mode));
}

// A real full disk, where the run may mount one: small writes too are refused, with the reason,
// whether replaced by rename or rewritten in place.
TEST_F(SafeWrite, ARealFullTmpfsRefusesEvenASmallWrite) {
    const QByteArray mountPoint = QFile::encodeName(dir_.path());
    if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "this run may not mount a file system";
    const std::string path = Path("plan.csv"), hard = Path("linked.csv");
    Put(path, "old plan");
    ASSERT_EQ(::link(path.c_str(), hard.c_str()), 0);
    {
        const int fd = ::open(Path("filler").c_str(), O_WRONLY | O_CREAT, 0600);
        const std::string block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
    }
    for (const std::string& target : {path, hard}) {
        const WriteOutcome outcome = WriteFileSafely(target, std::string(10000, 'n'));
        EXPECT_FALSE(outcome.written) << target;
        EXPECT_EQ(outcome.reason, WriteFailureReason(ENOSPC)) << target;
    }
    EXPECT_EQ(Read(path), "old plan");
    QStringList entries = Entries();
    entries.sort();
    EXPECT_EQ(entries, (QStringList{"filler", "linked.csv", "plan.csv"}));
    ::umount2(mountPoint.constData(), MNT_DETACH);
}

}  // namespace
}  // namespace kandrel
