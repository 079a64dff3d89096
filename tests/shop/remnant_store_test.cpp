// The remnant store: what one accepted plan leaves is cut first by the next plan of that profile
// and colour and leaves the store when that plan is accepted; two plans taking at once never get
// the same remnant, on SQLite and on a PostgreSQL server.
#include "shop/remnant_store.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTemporaryDir>
#include <atomic>
#include <latch>
#include <thread>

#include "cutting/cutting_window.h"
#include "shop/data_centre_window.h"
#include "shop/price_list.h"
#include "shop/profile_library.h"
#include "shop/takeoff_window.h"
#include "support/fake_ports.h"
#include "support/throwaway_postgres.h"

namespace kandrel {
namespace {

struct Cutting {
    test::FakeMessages messages;
    CuttingWindow window{nullptr, &messages};
    explicit Cutting(ProfileLibrary& library) {
        window.SetRemnantLink(LibraryRemnantLink([&library] { return &library; }));
    }
    void Set(const char* box, const char* text) {
        window.findChild<QLineEdit*>(QString::fromUtf8(box))->setText(QString::fromUtf8(text));
    }
    void Click(const char* button) { window.findChild<QPushButton*>(QString::fromUtf8(button))->click(); }
};

CutImport K60(const std::string& length, const std::string& count, const std::string& order) {
    return {"6000", {{length, count}}, {}, {}, "示例60平开窗", "K60", "白色", order};
}

TEST(RemnantStore, ARemnantKeptByOnePlanIsCutByTheNextAndLeavesTheStore) {
    QTemporaryDir dir;
    ProfileLibrary library(dir.filePath(QStringLiteral("p.sqlite")).toStdString());
    ASSERT_TRUE(library.Ok()) << library.LastError();
    std::string error;
    // Of another colour, and shorter than the piece: neither may be cut.
    ASSERT_TRUE(AddRemnants(library,
                            {{0, "示例60平开窗", "K60", "黑色", 2000, 1, "旧单", "2026-01-05", 0},
                             {0, "示例60平开窗", "K60", "白色", 800, 1, "旧单", "2026-01-05", 0}},
                            error))
        << error;
    {
        // 2 × 2500 on a 6000 bar with a 10 kerf: 6000 − 2500 − 10 − 2500 − 10 = 980 is kept.
        Cutting first(library);
        first.window.ImportPieces(K60("2500", "2", "订单A"));
        first.Set("编辑框5", "500");
        first.Click("按钮6");
        ASSERT_EQ(first.window.DeepPlan().bars, 1);
        EXPECT_EQ(first.window.RemnantsUsedNote(), "");
        first.messages.answers.push_back(MessageAnswer::Yes);  // keep the remnant
        first.Click("采用方案");
        ASSERT_EQ(first.messages.shown.size(), 2u);
        EXPECT_NE(first.messages.shown[0].text.find("980mm×1"), std::string::npos)
            << first.messages.shown[0].text;
    }
    std::vector<Remnant> white = RemnantsOf(library, "示例60平开窗", "K60", "白色");
    ASSERT_EQ(white.size(), 2u);
    EXPECT_EQ(white[0].length, 980);
    EXPECT_EQ(white[0].count, 1);
    EXPECT_EQ(white[0].source, "订单A");

    {
        // 900 fits the 980 remnant (70 left, under the 500 kept) instead of a new bar.
        Cutting next(library);
        next.window.ImportPieces(K60("900", "1", "订单B"));
        next.Set("编辑框5", "500");
        next.Click("按钮6");
        ASSERT_EQ(next.window.DeepPlan().patterns.size(), 1u);
        EXPECT_EQ(next.window.DeepPlan().patterns[0].stockLength, 9800);
        EXPECT_NE(next.window.RemnantsUsedNote().find("980mm×1（来自 订单A"), std::string::npos)
            << next.window.RemnantsUsedNote();
        // Until the plan is accepted the remnant stays in the store.
        EXPECT_EQ(RemnantsOf(library, "示例60平开窗", "K60", "白色").size(), 2u);
        next.Click("采用方案");
        ASSERT_EQ(next.messages.shown.size(), 1u);
        EXPECT_NE(next.messages.shown[0].text.find("已从余料库取出"), std::string::npos);
        next.Click("采用方案");  // twice is once
        EXPECT_NE(next.messages.shown.back().text.find("已经采用"), std::string::npos);
    }
    const std::vector<Remnant> left = ListRemnants(library);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].colour, "白色");
    EXPECT_EQ(left[0].length, 800);
    EXPECT_EQ(left[1].colour, "黑色");

    // Switched off, the plan takes a new bar although a remnant would do.
    Cutting off(library);
    off.window.ImportPieces(K60("700", "1", "订单C"));
    off.window.findChild<QWidget*>(QStringLiteral("用库存余料"))->setProperty("checked", false);
    off.Click("按钮6");
    EXPECT_EQ(off.window.DeepPlan().patterns.at(0).stockLength, 60000);
}

TEST(RemnantStore, DataCentreEditsTheStoreAndThePricesWithoutOverwritingAnother) {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("p.sqlite")).toStdString();
    ProfileLibrary mine(path), other(path);
    std::string error;
    ASSERT_TRUE(AddRemnants(mine,
                            {{0, "示例60平开窗", "K60", "白", 1450, 2, "2026-017", "2026-12-10", 0},
                             {0, "示例60平开窗", "K60", "白", 980, 1, "2026-018", "2026-12-14", 0}},
                            error))
        << error;
    test::FakeMessages messages;
    test::FakeFileDialog files;
    DataCentreWindow window(mine, messages, files);
    QTableWidget* table = window.RemnantTable();
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 3)->text(), QStringLiteral("1450"));
    EXPECT_EQ(table->item(1, 5)->text(), QStringLiteral("2026-018"));

    // An edit is written at once; a wrong one is refused and the row shows what is stored.
    table->item(0, 4)->setText(QStringLiteral("5"));
    EXPECT_EQ(ListRemnants(other).at(0).count, 5);
    table->item(0, 3)->setText(QStringLiteral("长"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find("长度"), std::string::npos);
    EXPECT_EQ(table->item(0, 3)->text(), QStringLiteral("1450"));
    EXPECT_EQ(ListRemnants(other).at(0).length, 1450);

    // Another program changes the 980 row after this window read it: this edit is refused.
    Remnant theirs = ListRemnants(other).at(1);
    theirs.count = 4;
    ASSERT_TRUE(UpdateRemnant(other, theirs, error)) << error;
    table->item(1, 2)->setText(QStringLiteral("黑"));
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_NE(messages.shown[1].text.find("其他用户"), std::string::npos);
    EXPECT_EQ(ListRemnants(other).at(1).colour, "白");
    EXPECT_EQ(table->item(1, 4)->text(), QStringLiteral("4"));
    window.DeleteRemnantRow(0);
    EXPECT_EQ(ListRemnants(other).size(), 1u);

    // Prices: the margin and a row, saved by the button; then the other program saves first.
    QLineEdit* margin = window.findChild<QLineEdit*>(QStringLiteral("利润率(%)"));
    margin->selectAll();
    QTest::keyClicks(margin, "12");
    QTableWidget* prices = window.PriceTable();
    ASSERT_EQ(prices->item(0, 0)->text(), QStringLiteral("玻璃"));
    prices->item(0, 3)->setText(QStringLiteral("125"));
    ASSERT_TRUE(window.SavePrices());
    PriceList stored = LoadPriceList(other);
    EXPECT_EQ(stored.margin, 12);
    EXPECT_EQ(stored.items.at(0).price, 125);
    stored.tax = 9;
    ASSERT_TRUE(SavePriceList(other, stored, error)) << error;
    prices->item(0, 3)->setText(QStringLiteral("130"));
    EXPECT_FALSE(window.SavePrices());
    EXPECT_NE(messages.shown.back().text.find("其他用户"), std::string::npos);
    EXPECT_EQ(LoadPriceList(other).items.at(0).price, 125);
    EXPECT_EQ(window.Prices().tax, 9);
    EXPECT_EQ(prices->item(0, 3)->text(), QStringLiteral("125"));
}

class RemnantTaking : public ::testing::TestWithParam<bool> {};

TEST_P(RemnantTaking, TwoPlansAtOnceNeverGetTheSameRemnant) {
    QTemporaryDir dir;
    LibraryLocation where;
    std::unique_ptr<test::ThrowawayPostgres> server;
    if (GetParam()) {
        server = std::make_unique<test::ThrowawayPostgres>();
        if (!server->Ok()) GTEST_SKIP() << "no PostgreSQL server for this test: " << server->Why();
        ASSERT_TRUE(server->CreateDatabase("shop")) << server->Why();
        where = server->Location("shop");
    } else {
        where.path = dir.filePath(QStringLiteral("p.sqlite")).toStdString();
    }
    ProfileLibrary library(where);
    ASSERT_TRUE(library.Ok()) << library.LastError();
    std::string error;
    // Each round two programs try to take 2 of the 3 bars of a row at the same moment.
    for (int round = 0; round < 5; ++round) {
        ASSERT_TRUE(AddRemnants(library, {{0, "S", "K60", "", 1500, 3, "", "", 0}}, error))
            << error;
        const long long id = ListRemnants(library).at(0).id;
        std::atomic<int> taken{0}, refused{0};
        std::latch start(2);
        auto program = [&] {
            ProfileLibrary own(where);
            std::string why;
            start.arrive_and_wait();
            if (TakeRemnants(own, {{id, 2}}, {}, why)) {
                ++taken;
            } else {
                ++refused;
                EXPECT_NE(why.find("已被其他方案取用"), std::string::npos) << why;
            }
        };
        std::thread a(program), b(program);
        a.join();
        b.join();
        EXPECT_EQ(taken, 1) << round;
        EXPECT_EQ(refused, 1) << round;
        const std::vector<Remnant> left = ListRemnants(library);
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left[0].count, 1);
        // The last bar goes whole: the row leaves the store.
        ASSERT_TRUE(TakeRemnants(library, {{id, 1}}, {}, error)) << error;
        EXPECT_TRUE(ListRemnants(library).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, RemnantTaking, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "PostgreSQL" : "SQLite";
                         });

}  // namespace
}  // namespace kandrel
