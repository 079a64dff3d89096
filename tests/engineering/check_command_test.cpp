// kandrel-check run as a program on a saved drawing: the report read back by python-docx and
// pdftotext, exit codes for pass, fail, bad input and unwritable output, and the arguments.
#include "batch/check_command.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "document/kdb_file.h"
#include "document/order_data.h"
#include "drawn_unit.h"

namespace kandrel {
namespace {

// Each test gets a fresh temporary folder holding a saved drawing and a profile library. The paths
// are built from dir in member initialisers, so dir must stay declared before them. The process p
// lives here, not in Run, so a test can still read the last run's standard output and error after
// Run returns.
struct CheckRun : ::testing::Test {
    QTemporaryDir dir;
    QString kdb = dir.filePath(QStringLiteral("样窗.kdb"));
    QString library = dir.filePath(QStringLiteral("profiles.sqlite"));
    QProcess p;

    // The drawing is a 1500 × 1800 frame split by a mullion, with unit 1 given code C1, a series
    // and a glass, plus order data. SaveTable returning 1 means the file was written. Opening a
    // ProfileLibrary on a new path creates the library with its example values; the program later
    // reads that file through --library.
    void SetUp() override {
        test::DrawnUnit d;
        d.Frame(1500, 1800);
        d.Mullion(750, 900);
        d.Properties("示例60平开窗", "5+12A+5 Low-E");
        WriteOrderData(d.table, {"华南门窗", "2026-018", "", "", ""});
        ASSERT_EQ(SaveTable(d.table.table(), kdb.toStdString()), 1);
        ProfileLibrary lib(library.toStdString());  // a new one, with the example values
        ASSERT_TRUE(lib.Ok());
    }
    // Starts kandrel-check from one folder above the test binary's folder and waits up to 120 s.
    // The display variables are removed from the copied environment, so the program runs without
    // the ones the test process has. The returned exit code is what the tests compare with the
    // kCheck constants.
    int Run(QStringList args) {
        const QString program = QCoreApplication::applicationDirPath() + "/../kandrel-check";
        EXPECT_TRUE(QFile::exists(program));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("QT_QPA_PLATFORM");
        env.remove("DISPLAY");
        p.setProcessEnvironment(env);
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(120000));
        return p.exitCode();
    }
    // Runs a helper tool and returns its standard output as UTF-8. A non-zero exit fails the test
    // and prints the tool's standard error.
    QString Read(const QString& program, const QStringList& args) {
        QProcess reader;
        reader.start(program, args);
        EXPECT_TRUE(reader.waitForFinished(60000));
        EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
        return QString::fromUtf8(reader.readAllStandardOutput());
    }
};

TEST_F(CheckRun, BothChecksAsPdfAndDocxReadBack) {
    const QString pdf = dir.filePath(QStringLiteral("计算书.pdf"));
    const QStringList args = {kdb, "--wind", "w0=0.45,terrain=C,height=30", "--thermal",
                              "target=2.4", "--library", library, "-o", pdf};
    // On failure the program's standard error is printed, so the cause shows in the test log.
    ASSERT_EQ(Run(args), kCheckPassed) << p.readAllStandardError().toStdString();
    const QString log = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(log.contains("C1 风压：wk = 0.9065 kN/m²，1 根杆件，满足")) << log.toStdString();
    // Two fields of 650 × 1680 behind the example faces (frame 60, mullion 80):
    // (2.184 × 1.8 + 0.516 × 3.0 + 9.32 × 0.08) / 2.7.
    EXPECT_TRUE(log.contains("C1 热工：Uw = 2.305 W/(m²·K)，满足")) << log.toStdString();

    // pdftotext keeps the table cells in reading order with -layout.
    const QString text = Read("pdftotext", {"-layout", pdf, "-"});
    // Each string must appear somewhere in the extracted text, in any order. This covers the
    // formulas, the member row's numbers and the Uw terms 2.1840, 0.5160 and 9.320.
    for (const char* expected :
         {"门窗风压及热工计算书", "wk = βgz · μsl · μz · w0", "0.882", "1.903", "0.9065", "竖梃1",
          "T60", "259425", "4.123", "45.40", "85.5", "满足", "全部杆件的挠度和强度满足要求",
          "Uw = (Σ Ag·Ug + Σ Af·Uf + Σ lg·Ψg) / (Σ Ag + Σ Af)", "2.1840", "0.5160", "9.320",
          "2.305", "不大于目标值 2.40，满足要求"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // The elevation is a picture in the PDF.
    EXPECT_GE(Read("pdfimages", {"-list", pdf}).split('\n').size(), 4);

    const QString docx = dir.filePath(QStringLiteral("计算书.docx"));
    ASSERT_EQ(Run({kdb, "--wind", "w0=0.45,terrain=C,height=30", "--thermal", "target=2.4",
                   "--library", library, "-o", docx}),
              kCheckPassed);
    // The script comes from the source tree named by KANDREL_SOURCE_DIR. Judging by the patterns
    // below, it prints one line per item: P| for a paragraph, T<n>| for a table row with cells
    // split by |, and PICTURES| for a picture count.
    const QString script = QDir(qEnvironmentVariable("KANDREL_SOURCE_DIR"))
                               .filePath("tests/engineering/read_check_docx.py");
    const QStringList lines = Read("/usr/bin/python3", {script, docx}).split('\n');
    auto has = [&lines](const QString& line) { return lines.contains(line); };
    EXPECT_TRUE(has("P|门窗风压及热工计算书"));
    EXPECT_TRUE(has("P|订单号：2026-018  客户：华南门窗"));
    EXPECT_TRUE(has("P|四、结论"));
    EXPECT_TRUE(has("PICTURES|1"));
    // The conclusion paragraph rounds Uw to two places (2.31), while the table row below keeps
    // 2.305.
    EXPECT_TRUE(has("P|整窗传热系数 Uw = 2.31 W/(m²·K)，不大于目标值 2.40，满足要求。"));
    EXPECT_TRUE(lines.filter(QRegularExpression("^T\\d+\\|风荷载标准值 wk\\|0\\.9065\\|kN/m²$"))
                    .size() == 1)
        << lines.join('\n').toStdString();
    // The mullion's row must appear exactly once and end with an empty last cell.
    EXPECT_EQ(lines.filter(QRegularExpression(
                               "^T\\d+\\|竖梃1\\|T60\\|1800\\|259425\\|300000\\|4\\.123\\|12\\.00\\|"
                               "8000\\|45\\.40\\|85\\.5\\|满足\\|$"))
                  .size(),
              1)
        << lines.join('\n').toStdString();
    EXPECT_EQ(lines.filter(QRegularExpression("^T\\d+\\|Uw\\|2\\.305\\|W/\\(m²·K\\)$")).size(), 1)
        << lines.join('\n').toStdString();
}

TEST_F(CheckRun, ExitCodesForFailingChecksBadInputAndUnwritableOutput) {
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    // A pressure the mullion cannot carry: written, but exit 1, and the stronger profile named.
    EXPECT_EQ(Run({kdb, "--wind", "wk=2", "--library", library, "-o", pdf}), kCheckFailed);
    // A failing check still writes the report; only the exit code reports the failure.
    EXPECT_TRUE(QFile::exists(pdf));
    // The narrow last column wraps the profile's name.
    EXPECT_TRUE(Read("pdftotext", {"-layout", pdf, "-"}).contains("T60B"));
    // Uw is 2.305 for this unit, above the 2.0 target, so the thermal check fails.
    EXPECT_EQ(Run({kdb, "--thermal", "target=2.0", "--library", library, "-o", pdf}),
              kCheckFailed);

    // The file holds a few bytes of text, which the program must reject as bad input.
    QFile damaged(dir.filePath("坏.kdb"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("EGRD broken");
    damaged.close();
    EXPECT_EQ(Run({damaged.fileName(), "--thermal", "-o", pdf}), kCheckBadInput);
    // C9 is a code no unit has; the drawing's only unit is C1.
    EXPECT_EQ(Run({kdb, "--thermal", "--unit", "C9", "--library", library, "-o", pdf}),
              kCheckBadInput);
    // The folder does not exist, so the report cannot be written and no file may be left behind.
    EXPECT_EQ(Run({kdb, "--thermal", "--library", library, "-o", dir.filePath("no/such/a.pdf")}),
              kCheckCannotWrite);
    EXPECT_FALSE(QFile::exists(dir.filePath("no/such/a.pdf")));
    // Without --wind or --thermal the run is a usage error, and standard error ends with the hint
    // naming both options.
    EXPECT_EQ(Run({kdb, "-o", pdf}), kCheckUsageError);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).trimmed().endsWith("--wind 或 --thermal"));
}

// ParseCheckArguments returns either a CheckRequest or a text giving the reason for refusal.
TEST(CheckArguments, ParsedOrRefusedWithAReason) {
    using Args = std::vector<std::string>;
    // Lower-case terrain b comes back as 'B', z sets height, mu sets muSl and f sets strength.
    // --thermal with no target= leaves targetU empty.
    const auto ok = ParseCheckArguments(
        {"a.kdb", "--wind", "w0=0.5,terrain=b,z=45,mu=1.4,gamma=1.5,single=120,abs=15,f=90",
         "--thermal", "-o", "r.docx", "--unit", "C1"});
    ASSERT_TRUE(std::holds_alternative<CheckRequest>(ok));
    const CheckRequest& r = std::get<CheckRequest>(ok);
    EXPECT_EQ(r.input, "a.kdb");
    EXPECT_EQ(r.output, "r.docx");
    ASSERT_TRUE(r.wind && r.thermal);
    EXPECT_EQ(r.wind->terrain, 'B');
    EXPECT_DOUBLE_EQ(r.wind->height, 45);
    EXPECT_DOUBLE_EQ(r.wind->muSl, 1.4);
    EXPECT_DOUBLE_EQ(*r.wind->strength, 90);
    EXPECT_FALSE(r.thermal->targetU);
    EXPECT_EQ(r.units, (Args{"C1"}));

    // Each refused argument list is paired with a fragment of the expected reason. A missing -o,
    // or a second input file, is refused with the usage text.
    const std::pair<Args, const char*> bad[] = {
        {{"a.kdb", "-o", "r.pdf"}, "--wind 或 --thermal"},
        {{"a.kdb", "--thermal"}, "用法"},
        {{"a.kdb", "--thermal", "-o", "r.txt"}, ".pdf 或 .docx"},
        {{"a.kdb", "--wind", "w0=abc", "-o", "r.pdf"}, "不是数"},
        {{"a.kdb", "--wind", "terrain=E", "-o", "r.pdf"}, "A、B、C、D"},
        {{"a.kdb", "--wind", "height=-3", "-o", "r.pdf"}, "大于零"},
        {{"a.kdb", "--wind", "speed=3", "-o", "r.pdf"}, "不认识"},
        {{"a.kdb", "--thermal", "target=x", "-o", "r.pdf"}, "target"},
        {{"a.kdb", "b.kdb", "--thermal", "-o", "r.pdf"}, "用法"},
    };
    // The reason only has to contain the fragment; on a mismatch the whole message is printed.
    for (const auto& [args, reason] : bad) {
        const auto parsed = ParseCheckArguments(args);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << reason;
        EXPECT_NE(std::get<std::string>(parsed).find(reason), std::string::npos)
            << std::get<std::string>(parsed);
    }
}

}  // namespace
}  // namespace kandrel
