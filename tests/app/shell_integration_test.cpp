// The drawing file type on the desktop: the files written, the Exec quoting read back by the
// desktop's own tools, and the MIME type recognised by name and by content.
#include "app/shell_integration.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

namespace kandrel {
namespace {

// An unopenable or missing file reads as an empty array, so the checks that follow fail on content
// instead of crashing.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed open is a fatal assertion, but inside this void helper it returns only from the helper,
// so the calling test carries on and is reported as failed.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// exitCode stays -1 when the tool timed out or ended by a crash; a normal exit on Linux never
// reports -1, so the two cases stay apart.
struct ToolRun {
    int exitCode = -1;
    QString out, err;
};

// Runs a tool with an argument list and the given data directory as the user's.
ToolRun RunTool(const QString& program, const QStringList& arguments, const QString& dataHome) {
    // The data home is replaced by the test's temporary root so the tool sees the files just
    // registered there. The system data directories are pinned to /usr/share so that no other data
    // directory in the environment joins the lookup.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", dataHome);
    env.insert("XDG_DATA_DIRS", "/usr/share");
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    ToolRun run;
    // After 30 seconds the tool is killed and waited for again so it is reaped, and the run is
    // returned with exitCode -1 and empty output.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return run;
    }
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

// Looks the tool up on PATH; the tests skip instead of failing when a desktop tool is not
// installed.
bool Have(const char* tool) { return !QStandardPaths::findExecutable(tool).isEmpty(); }

// The three paths RegisterFileType is expected to write under a data root, in the XDG layout:
// applications/, mime/packages/ and icons/hicolor/32x32/apps/.
struct Layout {
    explicit Layout(const QString& root)
        : entry(root + "/applications/kandrel-cad.desktop"),
          mime(root + "/mime/packages/kandrel-cad.xml"),
          icon(root + "/icons/hicolor/32x32/apps/kandrel-cad.png") {}
    QString entry, mime, icon;
};

TEST(DesktopExec, QuotesThePathAsDesktopEntriesRequire) {
    const struct {
        QString path, exec;
    } cases[] = {
        {"/usr/bin/kandrel-cad", R"("/usr/bin/kandrel-cad" %f)"},
        {"/opt/my cad/kandrel-cad", R"("/opt/my cad/kandrel-cad" %f)"},
        // Quote-level escape \" then the string escape of its backslash: \\"
        {R"(/opt/a "b"/k)", R"("/opt/a \\"b\\"/k" %f)"},
        {"/opt/$HOME/`id`/k", R"("/opt/\\$HOME/\\`id\\`/k" %f)"},
        {R"(/opt/back\slash/k)", R"("/opt/back\\\\slash/k" %f)"},
        {"/opt/100%/k", R"("/opt/100%%/k" %f)"},
        {"/opt/new\nline/k", R"("/opt/new\nline/k" %f)"},
    };
    // Streaming the path names the failing case when one line differs.
    for (const auto& c : cases) EXPECT_EQ(DesktopExecLine(c.path), c.exec) << c.path.toStdString();
}

TEST(RegisterFileType, WritesTheEntryTheMimeTypeAndTheIcon) {
    QTemporaryDir dir;
    ASSERT_TRUE(RegisterFileType("/opt/kandrel cad/kandrel-cad", dir.path(), CacheRefresh::Skip));
    const Layout files(dir.path());

    const QString entry = QString::fromUtf8(ReadAll(files.entry));
    // Splitting into lines makes each key match only as a whole line, not as a substring of a
    // longer one. The startsWith check requires the group header to be the first line.
    const QStringList lines = entry.split('\n');
    EXPECT_TRUE(lines.startsWith("[Desktop Entry]"));
    for (const char* line :
         {"Type=Application", "Name=Kandrel_CAD", R"(Exec="/opt/kandrel cad/kandrel-cad" %f)",
          "Icon=kandrel-cad", "MimeType=application/x-kandrel-drawing;", "Terminal=false"}) {
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line << "\n" << entry.toStdString();
    }

    const QByteArray mime = ReadAll(files.mime);
    EXPECT_TRUE(mime.contains(R"(<mime-type type="application/x-kandrel-drawing">)"));
    EXPECT_TRUE(mime.contains(R"(<glob pattern="*.kdb"/>)"));
    // Content recognition expects the four bytes EGRD at offset 0 of a drawing.
    EXPECT_TRUE(mime.contains(R"(<match type="string" offset="0" value="EGRD"/>)"));
    EXPECT_TRUE(mime.contains(R"(<icon name="kandrel-cad"/>)"));

    const QImage icon(files.icon);
    EXPECT_EQ(icon.size(), QSize(32, 32));
    // Drawn, not empty: more than a handful of distinct colours.
    QSet<QRgb> colours;
    // Counting distinct colours over all 1024 pixels; more than four rules out an icon that is
    // blank or only a few flat fills.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) colours.insert(icon.pixel(x, y));
    EXPECT_GT(colours.size(), 4);
}

TEST(RegisterFileType, RewritesOnlyWhatIsMissingOrChanged) {
    QTemporaryDir dir;
    const Layout files(dir.path());
    ASSERT_TRUE(RegisterFileType("/usr/bin/kandrel-cad", dir.path(), CacheRefresh::Skip));
    // Backdating the files by three days means any rewrite gives a clearly later modification
    // time; without it, a rewrite in the same second would not show.
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    for (const QString& path : {files.entry, files.mime, files.icon}) {
        QFile f(path);
        // The file must be open to set its time, and ReadWrite, unlike WriteOnly, opens it without
        // truncating.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    auto untouched = [&](const QString& path) {
        // Compares the modification time with the backdated one to the second.
        return QFileInfo(path).lastModified().secsTo(old) == 0;
    };

    // The same executable path a second time must leave all three files as they were.
    ASSERT_TRUE(RegisterFileType("/usr/bin/kandrel-cad", dir.path(), CacheRefresh::Skip));
    EXPECT_TRUE(untouched(files.entry));
    EXPECT_TRUE(untouched(files.mime));
    EXPECT_TRUE(untouched(files.icon));

    // Another executable path rewrites the entry; a deleted icon comes back.
    ASSERT_TRUE(QFile::remove(files.icon));
    // Only the entry names the executable, so only the entry and the missing icon are written
    // again.
    ASSERT_TRUE(RegisterFileType("/opt/k/kandrel-cad", dir.path(), CacheRefresh::Skip));
    EXPECT_FALSE(untouched(files.entry));
    EXPECT_TRUE(ReadAll(files.entry).contains(R"(Exec="/opt/k/kandrel-cad" %f)"));
    EXPECT_TRUE(untouched(files.mime));
    EXPECT_TRUE(QFileInfo::exists(files.icon));
}

// A plain file named applications blocks the entry. The call must report false, yet the MIME
// package and the icon are still written.
TEST(RegisterFileType, ReportsAFailedWriteAndStillWritesTheRest) {
    QTemporaryDir dir;
    // A plain file where the applications directory should be.
    WriteAll(dir.filePath("applications"), "not a directory");
    EXPECT_FALSE(RegisterFileType("/usr/bin/kandrel-cad", dir.path(), CacheRefresh::Skip));
    EXPECT_TRUE(QFileInfo::exists(Layout(dir.path()).mime));
    EXPECT_TRUE(QFileInfo::exists(Layout(dir.path()).icon));
}

// An executable whose path needs every kind of quoting. (GLib looks the program up before it
// expands "%%", so its launcher cannot start a program whose path holds a "%".)
const char* const kAwkwardDir = R"(my cad "v2" $HOME `x` back\slash it's)";
// The launcher test uses kAwkwardDir alone; this path goes only to the validator.
const char* const kPercentDir = R"(my cad "v2" 100% back\slash)";

TEST(RegisterFileType, EntryPassesDesktopFileValidate) {
    if (!Have("desktop-file-validate")) GTEST_SKIP() << "desktop-file-validate not installed";
    // Each directory gets its own temporary root. No program file is created there, because only
    // the entry's syntax is checked.
    for (const char* programDir : {kAwkwardDir, kPercentDir}) {
        QTemporaryDir dir;
        ASSERT_TRUE(RegisterFileType(dir.filePath(programDir) + "/kandrel-cad", dir.path(),
                                     CacheRefresh::Skip));
        const ToolRun run =
            RunTool("desktop-file-validate", {Layout(dir.path()).entry}, dir.path());
        EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    }
}

// The desktop's launcher reads the entry back: the program and the file arrive intact.
TEST(RegisterFileType, LauncherRunsTheProgramWithTheFileAsOneArgument) {
    if (!Have("gio")) GTEST_SKIP() << "gio not installed";
    QTemporaryDir dir;
    const QString programDir = dir.filePath(kAwkwardDir);
    ASSERT_TRUE(QDir().mkpath(programDir));
    const QString program = programDir + "/kandrel-cad";
    const QString record = dir.filePath("arguments.txt");
    // The script writes $0, the argument count and each argument, one per line, into a temporary
    // file and then renames it. The record therefore appears only when complete, and the polling
    // below never reads half of it.
    WriteAll(program,
             "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$#\" \"$@\" > \"$RECORD.tmp\"\n"
             "mv \"$RECORD.tmp\" \"$RECORD\"\n");
    // The launcher needs the owner's execute bit to start the script.
    QFile(program).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
    ASSERT_TRUE(RegisterFileType(program, dir.path(), CacheRefresh::Skip));
    // The double space, the semicolon and $(touch pwned) would change the argument count, or
    // create a pwned file, if any shell split or expanded the path.
    const QString drawing = dir.filePath("door  and window; $(touch pwned).kdb");
    WriteAll(drawing, "EGRD");

    // RunTool copies this process's environment, so RECORD reaches the script through gio. It is
    // removed again straight after.
    qputenv("RECORD", record.toUtf8());
    const ToolRun run = RunTool("gio", {"launch", Layout(dir.path()).entry, drawing}, dir.path());
    qunsetenv("RECORD");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // gio may return before the script has run, so the record is polled for up to 100 × 50 ms,
    // that is 5 seconds.
    for (int i = 0; i < 100 && !QFileInfo::exists(record); ++i) QThread::msleep(50);
    const QStringList got = QString::fromUtf8(ReadAll(record)).split('\n');
    ASSERT_GE(got.size(), 3) << run.err.toStdString();
    EXPECT_EQ(got[0], program);
    // A count of 1 shows that the awkward file name arrived as one argument.
    EXPECT_EQ(got[1], "1");
    EXPECT_EQ(got[2], drawing);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("pwned")));
}

// The MIME database built from the package knows *.kdb by name and "EGRD" files by content.
TEST(RegisterFileType, MimeTypeIsRecognisedByNameAndByMagic) {
    if (!Have("update-mime-database")) GTEST_SKIP() << "shared-mime-info not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(RegisterFileType("/usr/bin/kandrel-cad", dir.path(), CacheRefresh::Skip));
    // update-mime-database builds the globs2 and magic files in the mime directory from the
    // package written there.
    const ToolRun update = RunTool("update-mime-database", {dir.filePath("mime")}, dir.path());
    ASSERT_EQ(update.exitCode, 0) << update.err.toStdString();
    EXPECT_FALSE(update.err.contains("kandrel")) << update.err.toStdString();
    EXPECT_TRUE(
        ReadAll(dir.filePath("mime/globs2")).contains(":application/x-kandrel-drawing:*.kdb"));
    EXPECT_TRUE(ReadAll(dir.filePath("mime/magic")).contains("EGRD"));

    // Skipping here keeps any failure of the checks above.
    if (!Have("gio")) GTEST_SKIP() << "gio not installed";
    // The length is given because the content holds NUL bytes; built from a plain C string, the
    // array would end at the first \0.
    WriteAll(dir.filePath("frame.kdb"), QByteArray("EGRD\x06\0\0\0", 8));
    // With no .kdb extension, only the EGRD magic can give this file its type.
    WriteAll(dir.filePath("frame-without-extension"), QByteArray("EGRD\x06\0\0\0", 8));
    for (const char* name : {"frame.kdb", "frame-without-extension"}) {
        const ToolRun info = RunTool(
            "gio", {"info", "-a", "standard::content-type", dir.filePath(name)}, dir.path());
        EXPECT_TRUE(info.out.contains("standard::content-type: application/x-kandrel-drawing"))
            << name << "\n"
            << info.out.toStdString() << info.err.toStdString();
    }
}

}  // namespace
}  // namespace kandrel
