// The .docx report, read back by python-docx, and what the user hears when it cannot be shown.
#include "cutting/docx_report.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "cutting/cutting_report.h"
#include "cutting_fakes.h"

namespace kandrel {
namespace {

using testing::FakeMessages;

// The python that has python-docx: the system one first, as the setup script installs it there.
QString PythonWithDocx() {
    // Tries each interpreter in turn and returns the first whose "import docx" finishes normally
    // with exit code 0. One that cannot start, fails or takes longer than 30 seconds is skipped
    // for the next.
    for (const QString& python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess probe;
        probe.start(python, {QStringLiteral("-c"), QStringLiteral("import docx")});
        if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit &&
            probe.exitCode() == 0)
            return python;
    }
    // An empty name tells ReadBack that no interpreter with python-docx was found.
    return {};
}

// "alignment|sizes|text" per paragraph, as python-docx reads the file.
std::vector<std::string> ReadBack(const std::string& path) {
    const QString python = PythonWithDocx();
    // ADD_FAILURE marks the test failed but does not stop it, so the caller then compares an empty
    // vector and reports the difference as well.
    if (python.isEmpty()) {
        ADD_FAILURE() << "python3 with python-docx is missing (scripts/setup installs it)";
        return {};
    }
    // ctest names the source folder; run by hand, the script lies beside this file, whose
    // name the compiler was given relative to the build folder (or whole).
    const QByteArray source = qgetenv("KANDREL_SOURCE_DIR");
    // With KANDREL_SOURCE_DIR set, the script is taken from tests/cutting under it. Otherwise a
    // relative __FILE__ is resolved against the folder above the executable's, while an absolute
    // __FILE__ is kept as it is; the script is looked for in that file's folder.
    const QString script =
        source.isEmpty()
            ? QFileInfo(QDir(QCoreApplication::applicationDirPath() + "/..")
                            .filePath(QString::fromUtf8(__FILE__)))
                      .absolutePath() +
                  "/read_docx.py"
            : QString::fromUtf8(source) + QStringLiteral("/tests/cutting/read_docx.py");
    QProcess reader;
    reader.start(python, {script, QString::fromStdString(path)});
    // The reader gets 60 seconds, and its stderr is attached to a non-zero exit so the Python
    // error shows in the test log.
    EXPECT_TRUE(reader.waitForFinished(60000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    std::vector<std::string> lines;
    // Empty lines are skipped, so the final newline adds no entry.
    for (const QByteArray& line : reader.readAllStandardOutput().split('\n'))
        if (!line.isEmpty()) lines.push_back(line.toStdString());
    return lines;
}

// Rows of length 2000 wanted 3 times and 1500 wanted twice, the same input the quick optimisation
// test traces call by call.
CutList WorkedExample() { return testing::ListOf({{"2000", "3"}, {"1500", "2"}}); }

class DocxReportTest : public ::testing::Test {
  protected:
    // Stops the test before it runs if the temporary folder could not be made.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        // Hidden files are counted too, so a leftover temporary file from saving would break the
        // one-file checks.
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files | QDir::Hidden))
            names.push_back(name.toStdString());
        return names;
    }

    QTemporaryDir folder;
    std::vector<std::string> opened;
    // The lambda reads openerWorks when it is called, not when it is made, so a test can set it to
    // false after construction and before running.
    ReportOpener opener = [this](const std::string& path) {
        opened.push_back(path);
        return openerWorks;
    };
    bool openerWorks = true;
    FakeMessages messages;
};

TEST_F(DocxReportTest, WritesTheWorkedExampleAWordReaderCanRead) {
    DocxReportBackend backend(folder.path().toStdString(), opener);
    RunQuickCalculation(WorkedExample(), CuttingFields{}, backend, messages);
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(Files().size(), 1u);
    // The saved name must start with the six-character report prefix.
    EXPECT_EQ(QFileInfo(QString::fromStdString(opened[0])).fileName().left(6), "切割下料表-");
    // Each entry reads as alignment|sizes|text for one paragraph. Only the title reads 1 and the
    // rest 0. The three runs typed at size 14 for the piece list come back as one paragraph.
    const std::vector<std::string> expected = {
        "1|25|型材优化切割下料表",
        "0|14|原材料长度：6000  锯口长度：10  最小交库长：0",
        "0|14|下料尺寸：2000*3，1500*2，",
        "0|10|" + std::string(71, '-'),
        "0|14|切割方式如下：",
        "0|10|1#方式:2000×2,1500×1,    余：470    需：1根",
        "0|10|2#方式:2000×1,1500×1,    余：2480    需：1根",
        "0|11|" + std::string(62, '-'),
        "0|11|用2根 ",
    };
    EXPECT_EQ(ReadBack(opened[0]), expected);
}

// Three runs in the first paragraph read back as "12,20", so the two size-20 runs show the size
// once. The second paragraph keeps size 20 across NewParagraph, and only it is centred. "<" and
// "&" survive, while \x01 and \x1f are dropped.
TEST_F(DocxReportTest, KeepsRunsOfDifferentSizesInOneParagraph) {
    const std::string path = folder.filePath("runs.docx").toStdString();
    DocxReport report(path, opener);
    report.SetFontSize(12);
    report.TypeText("甲 ");
    report.SetFontSize(20);
    report.TypeText("<乙&>");
    report.TypeText(std::string("\x01\x1f") + "丙");  // control characters cannot go into XML
    report.NewParagraph();
    report.SetAlignment(ParagraphAlignment::Centre);
    report.TypeText("丁");
    // An empty string from Finish means success.
    EXPECT_EQ(report.Finish(), "");
    EXPECT_EQ(ReadBack(path), (std::vector<std::string>{"0|12,20|甲 <乙&>丙", "1|20|丁"}));
}

// When the opener fails, the file stays saved and the message gives its path, with lines joined by
// \r\n.
TEST_F(DocxReportTest, NamesTheSavedFileWhenNothingOpensIt) {
    openerWorks = false;
    DocxReportBackend backend(folder.path().toStdString(), opener);
    RunQuickCalculation(WorkedExample(), CuttingFields{}, backend, messages);
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, "错误");
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Critical);
    EXPECT_EQ(messages.shown[0].text,
              "系统没有检测到安装Microsoft Office Word。请正确安装后再使用！\r\n"
              "切割下料表已保存为：" +
                  opened[0] + "\r\n可以用 LibreOffice Writer 或其他能读 .docx 的程序打开它。");
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(opened[0])));
}

// The target folder does not exist, so the opener is never called. No file is left in the
// temporary folder, and the missing path is not created.
TEST_F(DocxReportTest, LeavesNoFileWhenItCannotSave) {
    const std::string missing = folder.filePath("gone").toStdString();
    DocxReportBackend backend(missing, opener);
    RunQuickCalculation(WorkedExample(), CuttingFields{}, backend, messages);
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find("切割下料表无法保存到“" + missing), std::string::npos);
    EXPECT_TRUE(Files().empty());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(missing)));
}

TEST_F(DocxReportTest, NeverReusesAReportName) {
    const std::string first = NewReportPath(folder.path().toStdString());
    DocxReport(first, opener).Save(first);
    const std::string second = NewReportPath(folder.path().toStdString());
    EXPECT_NE(first, second);
    EXPECT_EQ(QFileInfo(QString::fromStdString(second)).suffix(), "docx");
    // NewReportPath itself writes nothing: only the file saved from the first path exists.
    EXPECT_EQ(Files().size(), 1u);
}

}  // namespace
}  // namespace kandrel
