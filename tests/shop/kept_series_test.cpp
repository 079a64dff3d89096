// The series kept with the order: an old order's lists stay as they were after the library
// changes, survive a save and a reopen, and 从型材库更新 takes the library's on request; a
// drawing that keeps none saves as before. kandrel-shop writes the three lists from a file.
#include "shop/kept_series.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "batch/shop_command.h"
#include "commands/workbench.h"
#include "document/kdb_file.h"
#include "document/unit_properties.h"
#include "shop/data_centre_window.h"
#include "shop/sample_job.h"
#include "shop/unit_properties_window.h"
#include "support/fake_ports.h"
#include "support/fake_workbench_ports.h"

namespace kandrel {
namespace {

// Lists the (length, quantity) pairs of one profile of 示例60平开窗 in the order the take-off gives
// them.
std::vector<std::pair<double, int>> Lengths(const Takeoff& t, const char* profile) {
    std::vector<std::pair<double, int>> out;
    for (const CutPiece& p : PiecesOfProfile(t, "示例60平开窗", profile))
        out.emplace_back(p.length, p.quantity);
    return out;
}

TEST(KeptSeries, AnOldOrderKeepsItsListsWhenTheLibraryChanges) {
    QTemporaryDir dir;
    ProfileSeries library = ExampleSeries()[0];
    // The lookup captures library by reference. Every later edit to library, including the rename,
    // is what the take-off and the properties window see from then on.
    const SeriesLookup lookup = [&library](const std::string& name) {
        return name == library.name ? std::optional<ProfileSeries>(library) : std::nullopt;
    };
    test::WiredBench f;
    f.table = test::SampleJob();
    // 确定 in 门窗特性 keeps the series with the unit.
    UnitPropertiesWindow window(f.bench, 1, {library.name}, nullptr, lookup);
    ASSERT_TRUE(window.Apply());
    ASSERT_TRUE(KeptSeries(f.table, 1));
    EXPECT_EQ(*KeptSeries(f.table, 1), library);
    EXPECT_FALSE(KeptSeries(f.table, 2));
    // The take-off before the library changes is the reference that the reopened order must still
    // match.
    const Takeoff before = ComputeTakeoff(f.table, {}, lookup);

    const std::string path = dir.filePath("order.kdb").toStdString();
    ASSERT_EQ(SaveTable(f.table.table(), path), 1);
    // The library's frame grows and the series is renamed: the order does not notice.
    library.profiles[0].faceWidth = 70;
    library.rules[0].formula = "W+5";
    library.name = "改名后";
    EntityTable reopened;
    ASSERT_EQ(LoadTable(reopened.table(), path), 1);
    // The lookup no longer knows the old name. So these lists can only come from the copy kept in
    // the saved drawing.
    const Takeoff after = ComputeTakeoff(reopened, {}, lookup);
    EXPECT_EQ(after.pieces, before.pieces);
    EXPECT_EQ(after.glass, before.glass);
    EXPECT_EQ(after.skipped, before.skipped);  // the door has no copy and no library series

    // 从型材库更新 lists the differences and takes the library's copy when asked.
    library.name = "示例60平开窗";
    f.table = reopened;
    UnitPropertiesWindow again(f.bench, 1, {library.name}, nullptr, lookup);
    // Answering No shows one message listing every changed row and leaves the kept copy alone. The
    // take-off therefore stays as before.
    f.messages.answers = {MessageAnswer::No};
    again.UpdateFromLibrary();
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_NE(f.messages.shown[0].text.find("型材第1行：已修改"), std::string::npos);
    EXPECT_NE(f.messages.shown[0].text.find("下料规则第1行：已修改"), std::string::npos);
    EXPECT_EQ(ComputeTakeoff(f.table, {}, lookup).pieces, before.pieces);
    f.messages.answers = {MessageAnswer::Yes};
    again.UpdateFromLibrary();
    // After Yes the kept copy equals the library. The edited first rule, W+5, now makes the first
    // K60 length 1505, four of them.
    EXPECT_EQ(*KeptSeries(f.table, 1), library);
    EXPECT_EQ(Lengths(ComputeTakeoff(f.table, {1}, lookup), "K60").front(),
              (std::pair<double, int>{1505, 4}));
}

TEST(KeptSeries, ADrawingWithoutItSavesAsBeforeAndTheColumnGoesWithTheLastCopy) {
    EntityTable t = test::SampleJob();
    // These bytes are the drawing with no kept copy. The table must come back to exactly these
    // bytes once the last copy is removed.
    const std::string plain = TableToBytes(t.table());
    const ProfileSeries s = ExampleSeries()[0];
    ASSERT_TRUE(KeepSeries(t, 1, &s));
    // Keeping a copy adds the kept-series column. Clearing the only copy with nullptr drops that
    // column again, which is why the bytes match.
    EXPECT_EQ(t.ColumnCount(), kUnitKeptSeries + 1);
    EXPECT_NE(TableToBytes(t.table()), plain);
    ASSERT_TRUE(KeepSeries(t, 1, nullptr));
    EXPECT_EQ(TableToBytes(t.table()), plain);
    EXPECT_FALSE(KeepSeries(t, 9, &s));  // no such unit
    // A damaged cell reads as no copy, so the library is asked instead.
    ASSERT_TRUE(KeepSeries(t, 1, &s));
    t.Write(FrameRowOfUnit(t, 1), kUnitKeptSeries, "{broken");
    EXPECT_FALSE(KeptSeries(t, 1));
}

// The data centre is given two callbacks into the drawing. One names the units that use a series.
// The other moves those units to a new name. Rename and delete use them to warn and to follow.
TEST(KeptSeries, RenamingASeriesInUseAsksAndTheUnitsMayFollow) {
    QTemporaryDir dir;
    ProfileLibrary library(dir.filePath("lib.sqlite").toStdString());
    EntityTable t = test::SampleJob();
    const ProfileSeries s = ExampleSeries()[0];
    ASSERT_TRUE(KeepSeries(t, 1, &s));
    test::FakeMessages messages;
    test::FakeFileDialog files;
    DataCentreWindow window(library, messages, files);
    window.SetSeriesUsers({[&t](const std::string& n) { return UnitsUsingSeries(t, n); },
                           [&t](const std::string& from, const std::string& to) {
                               FollowSeriesRename(t, from, to);
                           }});
    window.SelectSeries(s.name);
    // Cancel leaves the series under its old name. The one warning shown names the unit C1 that
    // uses it.
    messages.answers = {MessageAnswer::Cancel};
    window.RenameSeries("甲");
    EXPECT_EQ(window.Current().name, s.name);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find("C1"), std::string::npos);
    // Yes renames the series in the library. It also updates both the unit's series property and
    // the name inside its kept copy.
    messages.answers = {MessageAnswer::Yes};
    window.RenameSeries("甲");
    EXPECT_TRUE(library.Load("甲"));
    EXPECT_EQ(ReadUnitProperties(t, 1).series, "甲");
    EXPECT_EQ(KeptSeries(t, 1)->name, "甲");
    // Deleting it warns that the drawing uses it.
    messages.answers = {MessageAnswer::No};
    window.DeleteSeries();
    EXPECT_NE(messages.shown.back().text.find("正被图中的 C1 使用"), std::string::npos);
    EXPECT_TRUE(library.Load("甲"));
}

TEST(ShopCommand, WritesTheThreeListsFromASeriesFile) {
    QTemporaryDir dir;
    auto path = [&dir](const char* name) { return dir.filePath(QString::fromUtf8(name)).toStdString(); };
    ASSERT_EQ(SaveTable(test::SampleJob().table(), path("job.kdb")), 1);
    // The casement series goes to a.json. The slider series is skipped, and every other series is
    // written to b.json.
    for (const ProfileSeries& s : ExampleSeries()) {
        QFile file(QString::fromStdString(path(s.name == "示例60平开窗" ? "a.json" : "b.json")));
        if (s.name == "示例80推拉窗") continue;
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(SeriesToJson(s)));
    }
    ShopRequest request;
    std::string error;
    ASSERT_TRUE(ParseShopArguments({path("job.kdb"), "--cutlist", path("cut.csv"), "--glass",
                                    path("glass.csv"), "--hardware", path("hw.csv"), "--library",
                                    path("a.json"), "--library", path("b.json")},
                                   &request, &error))
        << error;
    std::string log;
    ASSERT_EQ(RunShop(request, &log), kShopOk) << log;
    auto read = [&path](const char* name) {
        QFile file(QString::fromStdString(path(name)));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll().toStdString();
    };
    const std::string glass = read("glass.csv");
    // The glass list must begin with its header row.
    EXPECT_EQ(glass.rfind("\xEF\xBB\xBF编号,位置,玻璃,宽(mm),高(mm),数量(块),面积(m²)\r\n", 0), 0u) << glass;
    // Area is width × height in square metres, rounded: 0.56 × 1.825 = 1.022 is written as 1.02.
    EXPECT_NE(glass.find("M1,,5+9A+5,560,1825,1,1.02"), std::string::npos) << glass;
    const std::string cut = read("cut.csv");
    EXPECT_NE(cut.find("角度"), std::string::npos);
    EXPECT_NE(cut.find("示例60平开窗,K60,示例外框,1500,45°/45°,8,C1 上下框、C1 左右框"),
              std::string::npos)
        << cut;
    EXPECT_NE(read("hw.csv").find("合页"), std::string::npos);

    // The cut list goes to kandrel-cut as it is, one profile at a time.
    auto runCut = [&](QStringList arguments, QByteArray* output) {
        QProcess p;
        p.start(QCoreApplication::applicationDirPath() + "/../kandrel-cut",
                QStringList{QString::fromStdString(path("cut.csv"))} + arguments);
        EXPECT_TRUE(p.waitForFinished(60000));
        *output = p.readAllStandardError() + p.readAllStandardOutput();
        return p.exitCode();
    };
    QByteArray output;
    const QString plan = QString::fromStdString(path("plan.json"));
    // Without --profile the tool exits with 2 and names the profiles it could cut as
    // series/profile. An unknown profile exits with 2 as well.
    EXPECT_EQ(runCut({"--stock", "6000", "-o", plan}, &output), 2);
    EXPECT_TRUE(output.contains("--profile")) << output.toStdString();
    EXPECT_TRUE(output.contains("示例60平开窗/K60")) << output.toStdString();
    EXPECT_EQ(runCut({"--profile", "Z99", "-o", plan}, &output), 2);
    ASSERT_EQ(runCut({"--profile", "示例60平开窗/K60", "--stock", "6000", "--kerf", "3", "-o", plan},
                  &output),
              0)
        << output.toStdString();
    // Every K60 piece of the list is on a bar, and each length keeps its angles and places.
    std::map<double, int> listed;
    // Column 3 of each K60 line is the length and column 5 the quantity. These are summed per
    // length to compare with the plan.
    for (const QString& line : QString::fromStdString(cut).split("\r\n"))
        if (line.startsWith("示例60平开窗,K60,"))
            listed[line.section(',', 3, 3).toDouble()] += line.section(',', 5, 5).toInt();
    ASSERT_FALSE(listed.empty());
    const QJsonObject json = QJsonDocument::fromJson(read("plan.json").c_str()).object();
    std::map<double, int> planned;
    // Each pattern is cut count times, so each of its pieces counts that many times.
    for (const QJsonValue pattern : json["patterns"].toArray())
        for (const QJsonValue piece : pattern["pieces"].toArray())
            planned[piece.toDouble()] += pattern["count"].toInt();
    EXPECT_EQ(planned, listed);
    bool marked = false;
    for (const QJsonValue mark : json["piece_marks"].toArray())
        marked = marked || (mark["length"].toDouble() == 1500 &&
                            mark["mark"].toString() == "45°/45° C1 上下框、C1 左右框");
    EXPECT_TRUE(marked) << read("plan.json");

    // Wrong arguments and unreadable inputs have their own exit codes.
    ShopRequest bad;
    // A drawing alone names no list to write, and --glass without a path is incomplete. Both are
    // refused at parsing.
    EXPECT_FALSE(ParseShopArguments({path("job.kdb")}, &bad, &error));
    EXPECT_FALSE(ParseShopArguments({path("job.kdb"), "--glass"}, &bad, &error));
    // The request is reused, and each field is set back before the next one is spoiled, so each
    // case has exactly one bad input.
    request.libraries = {path("missing.json")};
    EXPECT_EQ(RunShop(request, &log), kShopBadInput);
    request.libraries = {path("a.json")};
    request.drawing = path("missing.kdb");
    EXPECT_EQ(RunShop(request, &log), kShopBadInput);
    request.drawing = path("job.kdb");
    request.glassList = path("no/such/dir/glass.csv");
    EXPECT_EQ(RunShop(request, &log), kShopCannotWrite);
}

}  // namespace
}  // namespace kandrel
