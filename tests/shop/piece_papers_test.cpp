// 打印标签 and 锯切单 as the program runs them: the file asked through the file dialog port,
// written by the same code as kandrel-shop's, the label stock remembered, and what stops them
// said in a message; and kandrel-shop's own options for them.
#include "shop/piece_papers.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include "batch/shop_command.h"
#include "document/kdb_file.h"
#include "shop/sample_job.h"
#include "shop/saw_list.h"
#include "support/fake_workbench_ports.h"

namespace kandrel {
namespace {

struct Papers : test::WiredBench {
    QTemporaryDir dir;
    ShopPlan plan;
    Papers() {
        table = test::SampleJob();
        WriteOrderData(table, {"华南门窗", "2026-018", "", "", ""});
        plan = PlanPieces(table, ComputeTakeoff(table, {}, test::Examples()), test::Examples(),
                          BarSettings{3, 0});
    }
    std::string Path(const char* name) { return dir.filePath(QString::fromUtf8(name)).toStdString(); }
    QByteArray Read(const char* name) {
        QFile f(QString::fromStdString(Path(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST(PiecePapers, LabelsAndSawListGoWhereTheFileDialogSays) {
    Papers f;
    f.fileDialog.answers = {f.Path("标签.pdf"), f.Path("锯切单.pdf"), f.Path("锯切单.csv"),
                            std::nullopt};
    ASSERT_TRUE(SavePieceLabels(f.bench, f.plan, *FindLabelStock("a4-2x7")));
    EXPECT_TRUE(f.Read("标签.pdf").startsWith("%PDF"));
    EXPECT_EQ(f.fileDialog.requests[0].defaultExtension, "pdf");
    EXPECT_EQ(f.fileDialog.requests[0].fileName, "标签 2026-018");
    EXPECT_NE(f.commandLog.text.find("A4 2×7"), std::string::npos) << f.commandLog.text;

    // The saw list's format follows the name the user gives.
    ASSERT_TRUE(SaveSawList(f.bench, f.plan));
    ASSERT_TRUE(SaveSawList(f.bench, f.plan));
    EXPECT_TRUE(f.Read("锯切单.pdf").startsWith("%PDF"));
    EXPECT_EQ(f.Read("锯切单.csv").toStdString(), SawListCsv(f.plan));
    EXPECT_NE(f.fileDialog.requests[1].filter.find("*.pdf"), std::string::npos);
    // Cancelled: nothing written, nothing said.
    EXPECT_FALSE(SaveSawList(f.bench, f.plan));
    EXPECT_TRUE(f.messages.shown.empty());
}

TEST(PiecePapers, WhatStopsThemIsSaid) {
    Papers f;
    // No pieces: said, and no file asked for.
    EXPECT_FALSE(SavePieceLabels(f.bench, ShopPlan{}, LabelStocks().front()));
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_NE(f.messages.shown[0].text.find("门窗特性"), std::string::npos);
    EXPECT_TRUE(f.fileDialog.requests.empty());

    // A profile left out asks first; 否 writes nothing.
    ShopPlan partial = f.plan;
    partial.problems = {"示例60平开窗 / K60：料长不足"};
    f.messages.answers = {MessageAnswer::No};
    EXPECT_FALSE(SaveSawList(f.bench, partial));
    EXPECT_NE(f.messages.shown.back().text.find("K60"), std::string::npos);
    EXPECT_TRUE(f.fileDialog.requests.empty());

    // A file that cannot be written is named.
    f.fileDialog.answers = {f.Path("no/such/标签.pdf")};
    EXPECT_FALSE(SavePieceLabels(f.bench, f.plan, LabelStocks().front()));
    EXPECT_EQ(f.messages.shown.back().title, "打印标签");
    EXPECT_NE(f.messages.shown.back().text.find("no/such"), std::string::npos);
}

TEST(PiecePapers, TheLabelStockIsRemembered) {
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    EXPECT_EQ(RememberedLabelStock(settings).key, "a4-3x8");
    RememberLabelStock(settings, *FindLabelStock("roll-100x50"));
    EXPECT_EQ(RememberedLabelStock(settings).key, "roll-100x50");
    LabelStockDialog dialog(30, RememberedLabelStock(settings));
    EXPECT_EQ(dialog.Chosen().key, "roll-100x50");
    auto* stocks = dialog.findChild<QComboBox*>(QStringLiteral("标签纸"));
    ASSERT_TRUE(stocks);
    EXPECT_EQ(stocks->count(), 3);
    EXPECT_TRUE(stocks->itemText(0).contains(QStringLiteral("2 页")));  // 30 labels of 24
    stocks->setCurrentIndex(1);
    EXPECT_EQ(dialog.Chosen().key, "a4-2x7");
    settings.setValue(QStringLiteral("labels/stock"), QStringLiteral("a5-1x1"));
    EXPECT_EQ(RememberedLabelStock(settings).key, "a4-3x8");
}

TEST(ShopCommand, WritesLabelsAndSawListFromOnePlan) {
    Papers f;
    ASSERT_EQ(SaveTable(f.table.table(), f.Path("job.kdb")), 1);
    int n = 0;
    std::vector<std::string> libraries;
    for (const ProfileSeries& s : ExampleSeries()) {
        const std::string path = f.Path(("s" + std::to_string(n++) + ".json").c_str());
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(SeriesToJson(s)));
        libraries.insert(libraries.end(), {"--library", path});
    }
    std::vector<std::string> arguments = {f.Path("job.kdb"), "--labels", f.Path("l.pdf"),
                                          "--sawlist", f.Path("s.csv"), "--label-layout",
                                          "roll-100x50", "--kerf", "3"};
    arguments.insert(arguments.end(), libraries.begin(), libraries.end());
    ShopRequest request;
    std::string error;
    ASSERT_TRUE(ParseShopArguments(arguments, &request, &error)) << error;
    EXPECT_EQ(request.labelLayout, "roll-100x50");
    EXPECT_EQ(request.kerf, 3);
    std::string log;
    ASSERT_EQ(RunShop(request, &log), kShopOk) << log;
    EXPECT_NE(log.find("根料"), std::string::npos) << log;
    // The saw list is the plan the window makes of the same drawing with the same kerf.
    EXPECT_EQ(f.Read("s.csv").toStdString(), SawListCsv(f.plan));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QString::fromStdString(f.Path("l.pdf"))});
    ASSERT_TRUE(info.waitForFinished(60000));
    EXPECT_TRUE(info.readAllStandardOutput().contains(
        QStringLiteral("Pages:           %1").arg(f.plan.pieces.size()).toUtf8()));

    // The program itself, which has no window: the label sheet and a printed saw list.
    QProcess program;
    QStringList programArguments = {QString::fromStdString(f.Path("job.kdb")), "--labels",
                                    QString::fromStdString(f.Path("p.pdf")), "--sawlist",
                                    QString::fromStdString(f.Path("s.pdf"))};
    for (const std::string& a : libraries) programArguments << QString::fromStdString(a);
    program.start(QCoreApplication::applicationDirPath() + "/../kandrel-shop", programArguments);
    ASSERT_TRUE(program.waitForFinished(120000));
    EXPECT_EQ(program.exitCode(), kShopOk) << program.readAllStandardError().toStdString();
    EXPECT_TRUE(f.Read("p.pdf").startsWith("%PDF"));
    EXPECT_TRUE(f.Read("s.pdf").startsWith("%PDF"));

    // Wrong options are usage errors; a drawing without series has nothing to label; an
    // unwritable file is its own exit code.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{f.Path("job.kdb"), "--labels", f.Path("l.pdf"), "--label-layout", "a5"},
          std::vector<std::string>{f.Path("job.kdb"), "--sawlist", f.Path("s.csv"), "--kerf", "-1"},
          std::vector<std::string>{f.Path("job.kdb"), "--labels"}}) {
        ShopRequest r;
        EXPECT_FALSE(ParseShopArguments(bad, &r, &error)) << bad.back();
        EXPECT_NE(error.find("--label-layout"), std::string::npos);  // the usage line
    }
    EntityTable plain;
    plain.AppendEntity(EntityType::Frame, 0, 0, 1000, 1000, 1);
    ASSERT_EQ(SaveTable(plain.table(), f.Path("plain.kdb")), 1);
    request.drawing = f.Path("plain.kdb");
    EXPECT_EQ(RunShop(request, &log), kShopBadInput);
    EXPECT_NE(log.find("门窗特性"), std::string::npos) << log;
    request.drawing = f.Path("job.kdb");
    request.sawList = f.Path("no/such/s.csv");
    EXPECT_EQ(RunShop(request, &log), kShopCannotWrite);
}

}  // namespace
}  // namespace kandrel
