// Cut list files, stock sizes and kandrel-cut from arguments to its outputs, the .docx read back
// by python-docx.
#include "batch/cut_command.h"

#include <gtest/gtest.h>

#include <tuple>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>

#include "cutting/cut_list_file.h"
#include "cutting/cutting_window.h"
#include "cutting/deep_report.h"
#include "support/fake_ports.h"
#include "cutting/plan_output.h"
#include "document/text_codec.h"

namespace kandrel {
namespace {

constexpr long long mm = kTenthsPerMillimetre;

// Rows come back in file order. The header line and the blank line are dropped, yet each row keeps
// its line number in the file. The quotes, the tab, the full-width comma and the padding are
// stripped from the text before the fields are compared.
TEST(CutListFile, ReadsWhatSpreadsheetsExport) {
    // A header, blank lines, comma, tab, full-width comma, quotes and CR LF.
    const std::string text =
        "尺寸,数量\r\n1500,4\r\n\r\n\"1200.5\"\t2\r\n  900，3  \r\n700\r\n";
    CutListRows rows = ParseCutListText(text);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].line, 2);
    EXPECT_EQ(rows[1].length, "1200.5");
    EXPECT_EQ(rows[2].quantity, "3");
    std::string error;
    // Lengths become whole tenths of a millimetre, so "1200.5" is 12005. A row that only breaks no
    // rule leaves the error empty.
    std::vector<PieceDemand> pieces = PiecesOfRows(rows, &error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[1].length, 12005);
    EXPECT_EQ(pieces[1].quantity, 2);
    EXPECT_EQ(pieces[3].quantity, 1);  // no quantity: one piece

    struct Bad {
        const char* text;
        const char* message;
    };
    const Bad bad[] = {
        {"1500,4\nabc,2\n", "第2行的下料尺寸“abc”不是大于0的数。"},
        {"1500,4\n-5,2\n", "第2行的下料尺寸“-5”不是大于0的数。"},
        {"1500,4\n\n1e999,1\n", "第3行的下料尺寸“1e999”超过上限：最长100000毫米。"},
        {"1500,2.5\n", "第1行的数量“2.5”不是0或正整数。"},
        {"1500,-1\n", "第1行的数量“-1”不是0或正整数。"},
    };
    for (const Bad& b : bad) {
        // The same error string is passed to every call and only read after it, so each case
        // checks the message that this call leaves behind.
        PiecesOfRows(ParseCutListText(b.text), &error);
        EXPECT_EQ(error, b.message) << b.text;
    }
}

// A first line is a header only when it holds no number; a lone CR ends a line as LF and CR LF
// do; a refused line names its real fault.
TEST(CutListFile, FirstLinesLineEndsAndLimits) {
    using Pieces = std::vector<std::pair<long long, int>>;
    // Every case compares the pieces as (tenths, quantity) pairs. A refused list is expected to
    // yield no pieces at all, even where its first rows are good.
    const struct {
        std::string text;
        Pieces pieces;
        std::string error;
    } cases[] = {
        {"长度,根数\r1200,4\r850,6\r", {{12000, 4}, {8500, 6}}, ""},
        {"1200,4\r850,6", {{12000, 4}, {8500, 6}}, ""},
        {"长度,根数\r\n1200,4\r\r\n850,6\n", {{12000, 4}, {8500, 6}}, ""},
        {"1200,4\r850,x\r", {}, "第2行的数量“x”不是0或正整数。"},
        {"nan,4\n1200,2\n", {}, "第1行的下料尺寸“nan”不是大于0的数。"},
        {"inf,4\n", {}, "第1行的下料尺寸“inf”不是大于0的数。"},
        {"1e308,4\n", {}, "第1行的下料尺寸“1e308”超过上限：最长100000毫米。"},
        {std::string("1200\0,4\n", 8), {}, "第1行的下料尺寸“1200\\x00”不是大于0的数。"},
        {"1200,1000000000\n", {}, "第1行的数量“1000000000”超过了一次最多能计算的200000根，请分批计算！"},
        {"尺寸,数量\n1200,99999999999999999999\n", {},
         "第2行的数量“99999999999999999999”超过了一次最多能计算的200000根，请分批计算！"},
        {"1200,200000\n", {{12000, 200000}}, ""},
    };
    for (const auto& c : cases) {
        std::string error;
        const std::vector<PieceDemand> pieces = PiecesOfRows(ParseCutListText(c.text), &error);
        EXPECT_EQ(error, c.error) << c.text;
        Pieces got;
        for (const PieceDemand& piece : pieces) got.emplace_back(piece.length, piece.quantity);
        EXPECT_EQ(got, c.pieces) << c.text;
    }
    // Lines are counted as the user sees them, whatever ends them.
    const CutListRows rows = ParseCutListText("长度,根数\r\n1200,4\r\r\n850,6\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].line, 2);
    EXPECT_EQ(rows[1].line, 4);
}

// kandrel-shop's list is read by its headings: one profile chosen by code or series/code,
// quoted places with commas kept whole, the angles and places as the mark.
TEST(CutListFile, ReadsOneProfileOfTheShopsCutList) {
    // A shop export: series, profile code, name, length, angle, count and place. The first place
    // is quoted because it contains a comma.
    const std::string shop =
        "系列,型材,名称,长度(mm，斜角为长尖),角度,支数,位置\r\n"
        "甲,K60,框,1500,45°/45°,4,\"C1 上下框, 左右框\"\r\n"
        "甲,T60,梃,1380,90°/90°,1,C1 竖梃\r\n"
        "乙,K60,框,900.5,90°/90°,2,C2 上下框\r\n";
    // A plain list whose third column already holds angle and place is not taken for the shop
    // format.
    EXPECT_TRUE(IsShopCutList(shop));
    EXPECT_FALSE(IsShopCutList("尺寸,数量,角度及位置\r\n1500,4,45°/45° C1\r\n"));
    struct Case {
        std::string profile, error;
        std::vector<std::tuple<int, std::string, std::string, std::string>> rows;
    };
    // Each tuple is (line, length, quantity, mark), and the mark is the angle, a space, then the
    // place. "K60" alone is refused because two series have it, while "T60" is unique and needs no
    // series.
    const std::vector<Case> cases = {
        {"T60", "", {{3, "1380", "1", "90°/90° C1 竖梃"}}},
        {"甲/K60", "", {{2, "1500", "4", "45°/45° C1 上下框, 左右框"}}},
        {"乙/K60", "", {{4, "900.5", "2", "90°/90° C2 上下框"}}},
        {"K60", "型材代号“K60”在几个系列中都有，请写成 系列/代号：甲/K60、甲/T60、乙/K60。", {}},
        {"", "下料单中有多种型材（甲/K60、甲/T60、乙/K60），请用 --profile 选一种（型材代号，或 系列/代号）。", {}},
        {"Z1", "下料单中没有型材“Z1”；有：甲/K60、甲/T60、乙/K60。", {}},
    };
    EXPECT_EQ(ShopCutListProfiles(shop), (std::vector<std::string>{"甲/K60", "甲/T60", "乙/K60"}));
    std::string none;
    // A shop list with headings but no rows gives no rows and no error, even with no profile
    // chosen.
    EXPECT_TRUE(ShopCutListRows("系列,型材,名称,长度(mm),角度,支数,位置\r\n", "", &none).empty());
    EXPECT_EQ(none, "");
    for (const Case& c : cases) {
        std::string error;
        const CutListRows rows = ShopCutListRows(shop, c.profile, &error);
        EXPECT_EQ(error, c.error) << c.profile;
        std::vector<std::tuple<int, std::string, std::string, std::string>> got;
        for (const CutListFileRow& r : rows) got.emplace_back(r.line, r.length, r.quantity, r.mark);
        EXPECT_EQ(got, c.rows) << c.profile;
    }
}

TEST(CutListFile, WritesWithAByteOrderMarkAndReadsUtf8OrGbk) {
    CutList list;
    // The third argument is given as "6000", and the expected CSV below shows that it does not
    // reach the file.
    AddCutListRow(list, "1500", "4", "6000");
    AddCutListRow(list, "800", "2", "6000");
    const std::string csv = CutListCsv(list);
    // The expected text starts with the UTF-8 byte order mark, and every line, the header
    // included, ends with CR LF.
    EXPECT_EQ(csv, "\xEF\xBB\xBF尺寸,数量\r\n1500,4\r\n800,2\r\n");

    std::string error;
    EXPECT_EQ(DecodeTextFile(csv, &error), "尺寸,数量\r\n1500,4\r\n800,2\r\n");
    EXPECT_EQ(error, "");
    // Encoding to GBK must change the bytes, or the decode below would prove nothing about GBK.
    const std::string gbk = EncodeGbk("长度,根数\r\n1500,4\r\n");
    ASSERT_NE(gbk, "长度,根数\r\n1500,4\r\n");
    EXPECT_EQ(DecodeTextFile(gbk, &error), "长度,根数\r\n1500,4\r\n");
    EXPECT_EQ(error, "");
    // These bytes are expected to be refused, so decoding reports an error rather than returning
    // guessed text.
    DecodeTextFile("\x81\x20\xff\xfe", &error);
    EXPECT_NE(error, "");
}

TEST(CutListFile, ReadsStockSizes) {
    std::string error;
    // One string mixes every accepted form: a bare length, the counts after x, × and *, a
    // full-width comma with spaces, and a price after @.
    std::vector<StockSize> sizes = ParseStockSizes("6000, 6500x20，2200×3 ,5800*1@88.5", &error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(sizes.size(), 4u);
    EXPECT_EQ(sizes[0].length, 6000 * mm);
    // A size given without a count carries -1 in available, the same value the optimiser tests
    // pass for their unlimited 6000 bars.
    EXPECT_EQ(sizes[0].available, -1);
    EXPECT_EQ(sizes[1].available, 20);
    EXPECT_EQ(sizes[2].length, 2200 * mm);
    EXPECT_EQ(sizes[2].available, 3);
    EXPECT_EQ(sizes[3].available, 1);
    EXPECT_DOUBLE_EQ(sizes[3].price, 88.5);
    // Each bad form is refused as a whole: an empty list, text, a missing or negative count, a
    // negative length, a missing or zero price, or an unknown separator.
    for (const char* bad : {"", "abc", "6000x", "6000x-2", "-6000", "6000@", "6000@0", "6000y2"}) {
        EXPECT_TRUE(ParseStockSizes(bad, &error).empty()) << bad;
        EXPECT_NE(error, "") << bad;
    }
}

TEST(CutCommand, RefusesWrongArguments) {
    // The faults in order: no -o, no input, an output type that is not accepted, an unknown
    // option, an option with no value, a negative kerf, a zero time limit, a bad stock list, and
    // two inputs.
    const std::vector<std::vector<std::string>> bad = {
        {"list.csv"},
        {"-o", "plan.json"},
        {"list.csv", "-o", "plan.txt"},
        {"list.csv", "-o", "plan.json", "--colour", "red"},
        {"list.csv", "-o", "plan.json", "--kerf"},
        {"list.csv", "-o", "plan.json", "--kerf", "-3"},
        {"list.csv", "-o", "plan.json", "--time", "0"},
        {"list.csv", "-o", "plan.json", "--stock", "6000x"},
        {"a.csv", "b.csv", "-o", "plan.json"},
    };
    for (const auto& arguments : bad) {
        CutCommand command;
        std::string error;
        // The first argument only labels the failing case. Every refusal must also carry the usage
        // text.
        EXPECT_FALSE(ParseCutArguments(arguments, &command, &error)) << arguments[0];
        EXPECT_NE(error.find("用法：kandrel-cut"), std::string::npos);
    }
}

// The fixture gives each test its own temporary folder. Write puts raw bytes in it, so GBK or odd
// line ends reach the reader unchanged.
class CutCommandRun : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    std::string Path(const char* name) const { return folder.filePath(name).toStdString(); }
    void Write(const char* name, const std::string& bytes) const {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    // Run fails the test if the arguments do not parse, then returns the command's exit code and
    // leaves its messages in log.
    int Run(std::vector<std::string> arguments, std::string* log) {
        CutCommand command;
        std::string error;
        EXPECT_TRUE(ParseCutArguments(arguments, &command, &error)) << error;
        return RunCutCommand(command, log);
    }
    // The lines python-docx's `script` prints about plan.docx (given as sys.argv[1]).
    QStringList ReadPlanDocx(const char* script) const {
        // This needs python3 with the python-docx package at the fixed path. The script's printed
        // lines are returned one per element after the final newline is trimmed.
        QProcess reader;
        reader.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"), QString::fromUtf8(script), folder.filePath("plan.docx")});
        EXPECT_TRUE(reader.waitForFinished(60000));
        EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
        return QString::fromUtf8(reader.readAllStandardOutput()).trimmed().split('\n');
    }
    QTemporaryDir folder;
};

TEST_F(CutCommandRun, WritesAProvenPlanAsJson) {
    // GBK with a header, as a spreadsheet on a Chinese desktop exports it.
    Write("list.csv", EncodeGbk("长度,数量\r\n2000,3\r\n1500,2\r\n\r\n"));
    std::string log;
    // Two bars suffice, and with a minimum return of 500 every offcut must be a remnant, so scrap
    // is 0 on every pattern.
    ASSERT_EQ(Run({Path("list.csv"), "--stock", "6000", "--kerf", "10", "--min-return", "500",
                   "-o", Path("plan.json")},
                  &log),
              0)
        << log;
    QFile file(folder.filePath("plan.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject plan = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(plan["bars"].toInt(), 2);
    EXPECT_EQ(plan["lower_bound"].toDouble(), 2);
    EXPECT_TRUE(plan["proven_optimal"].toBool());
    int pieces = 0;
    double remnants = 0;
    for (const QJsonValue& pattern : plan["patterns"].toArray()) {
        EXPECT_EQ(pattern["stock"].toDouble(), 6000);
        for (const QJsonValue& piece : pattern["pieces"].toArray()) {
            EXPECT_TRUE(piece.toDouble() == 2000 || piece.toDouble() == 1500);
            // This runs once per piece in a pattern and adds that pattern's count each time. The
            // total therefore counts pieces cut, not distinct lengths: 3 + 2 = 5.
            pieces += pattern["count"].toInt();
        }
        remnants += pattern["remnant"].toDouble() * pattern["count"].toInt();
        EXPECT_EQ(pattern["scrap"].toDouble(), 0);
    }
    EXPECT_EQ(pieces, 5);
    // 12000 of stock, 9000 of pieces, three kerfs between pieces and two that free the offcuts.
    EXPECT_EQ(remnants, 12000 - 9000 - 5 * 10);
}

TEST_F(CutCommandRun, FailsWithoutAPlan) {
    // With only 6000 stock a 7000 piece cannot be cut, so the run must fail, name the piece, and
    // write no output file.
    Write("list.csv", "7000,1\n");
    std::string log;
    EXPECT_NE(Run({Path("list.csv"), "--stock", "6000", "-o", Path("plan.json")}, &log), 0);
    EXPECT_NE(log.find("7000"), std::string::npos);
    EXPECT_FALSE(QFile::exists(folder.filePath("plan.json")));
    EXPECT_NE(Run({Path("missing.csv"), "-o", Path("plan.json")}, &log), 0);
    Write("bad.csv", "1500,4\nxyz,1\n");
    EXPECT_NE(Run({Path("bad.csv"), "-o", Path("plan.json")}, &log), 0);
    EXPECT_NE(log.find("第2行的下料尺寸“xyz”"), std::string::npos);
}

TEST_F(CutCommandRun, WritesADocxWithTheTableAndThePicture) {
    Write("list.csv", "1200,7\n800,5\n2500,3\n");
    std::string log;
    // The stock list mixes an open size with two 2600 bars, and the job name is expected to appear
    // in the document's paragraphs.
    ASSERT_EQ(Run({Path("list.csv"), "--stock", "6000,2600x2", "--kerf", "5", "--trim", "10",
                   "--job", "阳光小区", "-o", Path("plan.docx")},
                  &log),
              0)
        << log;
    // The script prints three lines: the table, row and picture counts; the third header cell; and
    // whether the job name is found.
    const QStringList lines = ReadPlanDocx(
        "import docx,sys\n"
        "d=docx.Document(sys.argv[1])\n"
        "print(len(d.tables), len(d.tables[0].rows), len(d.inline_shapes))\n"
        "print(d.tables[0].rows[0].cells[2].text)\n"
        "print('阳光小区' in '\\n'.join(p.text for p in d.paragraphs))\n");
    ASSERT_GE(lines.size(), 3);
    const QStringList counts = lines[0].split(' ');
    EXPECT_EQ(counts[0], "1");
    EXPECT_GE(counts[1].toInt(), 2);  // header and at least one pattern
    EXPECT_EQ(counts[2], "1");
    EXPECT_EQ(lines[1], QStringLiteral("下料尺寸"));
    EXPECT_EQ(lines[2], QStringLiteral("True"));

    // The output type follows the file extension: with no other change the same list gives a PDF,
    // checked by its first five bytes.
    ASSERT_EQ(Run({Path("list.csv"), "--kerf", "5", "-o", Path("plan.pdf")}, &log), 0) << log;
    QFile pdf(folder.filePath("plan.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

TEST_F(CutCommandRun, ShortColumnsOfTheDocxTableNeverBreakANumber) {
    // Many lengths: a dozen patterns and long piece texts beside short columns.
    std::string list;
    // The lengths run from 611 to 4394 in steps of 97, one piece each, so many patterns with long
    // piece texts appear.
    for (int i = 0; i < 40; ++i) list += std::to_string(611 + 97 * i) + ",1\n";
    Write("list.csv", list);
    std::string log;
    ASSERT_EQ(Run({Path("list.csv"), "--kerf", "5", "-o", Path("plan.docx")}, &log), 0) << log;
    const QStringList lines = ReadPlanDocx(
        "import docx,sys\n"
        "t=docx.Document(sys.argv[1]).tables[0]\n"
        "for i,c in enumerate(t.columns):\n"
        " print(round(c.width.pt*20), max(len(r.cells[i].text) for r in t.rows))\n");
    ASSERT_EQ(lines.size(), 6);
    // At 10 pt a digit is about 111 twips and the cell margins 216; the pieces column (third)
    // takes what is left of the 8306-twip text width and wraps.
    int total = 0;
    for (int column = 0; column < 6; ++column) {
        const QStringList width = lines[column].split(' ');
        total += width[0].toInt();
        // Every column except the pieces column must hold its longest text on one line, which
        // means margins plus one digit width per character.
        if (column != 2) EXPECT_GE(width[0].toInt(), 216 + 111 * width[1].toInt()) << column;
    }
    // The six rounded widths may sum to about one twip per column over the text width, which
    // allows for rounding.
    EXPECT_LE(total, 8306 + 6);
}

TEST_F(CutCommandRun, EveryTwelvePatternsOfTheDocxHaveAPicture) {
    // Pictures are drawn side by side and packed with a colour table: every one is there, at
    // the width it was drawn, with the diagram's piece fill exact.
    std::string list;
    for (int i = 0; i < 40; ++i) list += std::to_string(1511 + 97 * i) + ",1\n";
    Write("list.csv", list);
    std::string log;
    ASSERT_EQ(Run({Path("list.csv"), "--kerf", "5", "-o", Path("plan.docx")}, &log), 0) << log;
    // The pictures are sorted by the number after "picture" in their name, so picture10 follows
    // picture9. The PNG header is read for width and colour type, and the palette chunk is
    // searched for the piece fill.
    const QStringList lines = ReadPlanDocx(
        "import docx,sys,zipfile,struct,zlib\n"
        "d=docx.Document(sys.argv[1])\n"
        "print(len(d.tables[0].rows)-1, len(d.inline_shapes))\n"
        "z=zipfile.ZipFile(sys.argv[1])\n"
        "for n in sorted((n for n in z.namelist() if n.endswith('.png')),"
        "key=lambda n:int(n[18:-4])):\n"
        " b=z.read(n); w,h,depth,kind=struct.unpack('>IIBB',b[16:26])\n"
        " i=b.find(b'PLTE'); size=struct.unpack('>I',b[i-4:i])[0]; t=b[i+4:i+4+size]\n"
        " print(n[11:], w, kind, (0xCF,0xE2,0xF3) in [tuple(t[k:k+3]) for k in range(0,size,3)])\n");
    ASSERT_GE(lines.size(), 2);
    const QStringList counts = lines[0].split(' ');
    const int patterns = counts[0].toInt(), pictures = counts[1].toInt();
    EXPECT_GT(patterns, 12);
    // This is one picture for each started group of twelve patterns: 13 to 24 patterns give 2 and
    // 25 give 3.
    EXPECT_EQ(pictures, (patterns + 11) / 12);
    ASSERT_EQ(lines.size(), pictures + 1);
    for (int k = 1; k <= pictures; ++k)
        EXPECT_EQ(lines[k], QStringLiteral("picture%1.png 1200 3 True").arg(k));
}

// -o goes through the program's one safe writer: a pipe stays a pipe (its reader gets the
// plan), a hard link stays a link, another user's file keeps its owner.
TEST_F(CutCommandRun, WritesPipesLinksAndOtherUsersFilesAsConvertDoes) {
    Write("list.csv", "1500,4\n900,3\n");
    std::string log;
    const std::string plan = Path("plan.csv"), link = Path("link.csv");
    Write("plan.csv", "old");
    // link.csv and plan.csv share one file, and the output goes to the link name.
    ASSERT_EQ(::link(plan.c_str(), link.c_str()), 0);
    const bool asRoot = ::geteuid() == 0;
    // A file can only be given another owner as root, so the ownership check runs only then.
    if (asRoot) {
        ASSERT_EQ(::chown(plan.c_str(), 4242, 4242), 0);
    }
    ASSERT_EQ(Run({Path("list.csv"), "-o", link}, &log), 0) << log;
    QFile written(folder.filePath("plan.csv"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray csv = written.readAll();
    EXPECT_TRUE(csv.contains("1500"));
    struct stat a {}, b {};
    ASSERT_EQ(::stat(plan.c_str(), &a), 0);
    ASSERT_EQ(::stat(link.c_str(), &b), 0);
    // The same inode for both names shows that the file was written in place. Replacing link.csv
    // would have split the pair, and plan.csv would still read "old".
    EXPECT_EQ(a.st_ino, b.st_ino);
    if (asRoot) {
        EXPECT_EQ(a.st_uid, 4242u);
    }

    const std::string fifo = Path("pipe.csv");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    QByteArray received;
    // A FIFO needs a reader before writing can finish, so the reader thread opens it first and
    // reads until the writer closes it.
    std::thread reader([&] {
        QFile pipe(QString::fromStdString(fifo));
        if (pipe.open(QIODevice::ReadOnly)) received = pipe.readAll();
    });
    int code = 5;
    // This retries for up to 500 × 10 ms while the run keeps failing, then joins the reader before
    // looking at what it got.
    for (int i = 0; i < 500 && code != 0; ++i) {
        code = Run({Path("list.csv"), "-o", fifo}, &log);
        if (code != 0) QThread::msleep(10);  // the reader may not be there yet
    }
    reader.join();
    EXPECT_EQ(code, 0) << log;
    // The bytes through the pipe must match the plan.csv written above from the same list, which
    // also shows that the output repeats from run to run.
    EXPECT_EQ(received, csv);
    ASSERT_EQ(::lstat(fifo.c_str(), &a), 0);
    EXPECT_TRUE(S_ISFIFO(a.st_mode));
}

// The program itself prints only its own lines, also where the desktop's runtime folder is
// not set (a cron job, a build server).
TEST_F(CutCommandRun, TheProgramPrintsOnlyItsOwnLines) {
    // This is the built program one folder above the test binary, so it is run as a separate
    // process with its own environment.
    const QString program = QCoreApplication::applicationDirPath() + "/../kandrel-cut";
    ASSERT_TRUE(QFile::exists(program));
    Write("list.csv", "1500,4\n");
    // Without a runtime folder, platform or display, any warning from Qt would show on stderr, and
    // the check below would catch it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("XDG_RUNTIME_DIR");
    env.remove("QT_QPA_PLATFORM");
    env.remove("DISPLAY");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, {folder.filePath("list.csv"), "--time", "1", "-o", folder.filePath("p.json")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardError(), "");
    // Success gives exactly one line on stdout and nothing on stderr. A missing list gives exit
    // code 2 and a single stderr line.
    EXPECT_EQ(p.readAllStandardOutput().count('\n'), 1);
    p.start(program, {folder.filePath("missing.csv"), "-o", folder.filePath("p.json")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 2);
    const QByteArray error = p.readAllStandardError();
    EXPECT_EQ(error.count('\n'), 1) << error.toStdString();
    EXPECT_TRUE(error.startsWith("无法打开下料单")) << error.toStdString();
}

}  // namespace
}  // namespace kandrel

namespace kandrel {
namespace {

// A list that says what each length is for keeps saying it: the third column of the list
// reaches the JSON, the CSV and the report's header; the window saves it back.
TEST_F(CutCommandRun, PieceMarksReachEveryOutput) {
    Write("list.csv", "尺寸,数量,角度及位置\r\n1500,4,45°/45° C1 上下框\r\n800,2,90°/90° C1 竖梃\r\n");
    std::string log;
    // The same list is written twice, as JSON and as CSV, so both outputs can be checked for the
    // marks.
    ASSERT_EQ(Run({Path("list.csv"), "--stock", "6000", "--kerf", "0", "-o", Path("plan.json")}, &log), 0) << log;
    ASSERT_EQ(Run({Path("list.csv"), "--stock", "6000", "--kerf", "0", "-o", Path("plan.csv")}, &log), 0) << log;
    auto read = [this](const char* name) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll().toStdString();
    };
    const QJsonArray marks = QJsonDocument::fromJson(QByteArray::fromStdString(read("plan.json")))
                                 .object()["piece_marks"].toArray();
    ASSERT_EQ(marks.size(), 2);
    // The marks come out sorted by length, 800 before 1500, although the list gives 1500 first.
    // The CSV mark table uses the same order.
    EXPECT_EQ(marks[0].toObject()["length"].toDouble(), 800);
    EXPECT_EQ(marks[1].toObject()["mark"].toString().toStdString(), "45°/45° C1 上下框");
    EXPECT_NE(read("plan.csv").find("下料尺寸,角度及位置\r\n800,90°/90° C1 竖梃\r\n1500,45°/45° C1 上下框\r\n"),
              std::string::npos);
    // The report header is built directly here, with no plan and no extras, to check only how a
    // row and its mark are printed.
    DeepReportHeader header;
    header.rows = {{"1500", "4"}};
    header.marks = {{"1500", "45°/45° C1 上下框"}};
    DocxReport document(Path("plan.docx"), nullptr);
    WriteDeepReport(document, header, {}, {});
    ASSERT_TRUE(document.Save(Path("plan.docx")));
    const QStringList lines = ReadPlanDocx(
        "import sys, docx\nfor p in docx.Document(sys.argv[1]).paragraphs: print(p.text)");
    EXPECT_TRUE(lines.contains(QStringLiteral("下料尺寸：1500*4（45°/45° C1 上下框），"))) << lines.join('|').toStdString();

    // The window keeps the marks of imported pieces and writes them into a saved list.
    test::FakeMessages messages;
    test::FakeFileDialog files;
    files.answers = {Path("saved.csv")};
    // The fake file dialog answers the save prompt with saved.csv, and the fake messages receive
    // anything the window would show.
    CuttingWindow window(nullptr, &messages, nullptr, &files);
    window.ImportPieces({"6000", {{"1500", "4"}, {"800", "2"}}, {{"1500", "45°/45° C1 上下框"}}});
    // The save button is found by its label and clicked, as a user would.
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("保存下料单")) button->click();
    // The saved list keeps the import order and the mark column. The 800 row, which had no mark,
    // ends with an empty third field.
    EXPECT_EQ(read("saved.csv"),
              "\xEF\xBB\xBF尺寸,数量,角度及位置\r\n1500,4,45°/45° C1 上下框\r\n800,2,\r\n");
}

}  // namespace
}  // namespace kandrel
