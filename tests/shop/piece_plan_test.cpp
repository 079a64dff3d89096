// The job's plan piece by piece, checked against the take-off and the optimiser's own patterns:
// every piece exactly once with its unit, place and angles, in cutting order, at the place on
// its bar the kerf and trim give; the saw list is that plan row by row.
#include "shop/piece_plan.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "document/unit_properties.h"
#include "shop/sample_job.h"
#include "shop/saw_list.h"

namespace kandrel {
namespace {

struct Job {
    EntityTable table = test::SampleJob();
    Takeoff takeoff = ComputeTakeoff(table, {}, test::Examples());
    BarSettings bars{3, 5};
    Job() { WriteOrderData(table, {"华南门窗", "2026-018", "", "", ""}); }
    ShopPlan Plan() const { return PlanPieces(table, takeoff, test::Examples(), bars); }
};

// A piece as the take-off names it, with the side of a pair folded back ("上框" → "上下框").
using Key = std::tuple<std::string, std::string, double, int, int, std::string>;

TEST(PiecePlan, HoldsEveryPieceOfTheTakeoffOnceInCuttingOrder) {
    const Job job;
    const ShopPlan plan = job.Plan();
    ASSERT_TRUE(plan.problems.empty()) << plan.problems.front();

    std::map<Key, int> wanted, planned;
    std::vector<std::string> profileOrder;
    for (const CutPiece& p : job.takeoff.pieces) {
        wanted[{p.profile, p.unit, p.length, p.angle, p.angle2, p.position}] += p.quantity;
        if (std::find(profileOrder.begin(), profileOrder.end(), p.profile) == profileOrder.end())
            profileOrder.push_back(p.profile);
    }
    const std::pair<std::string, std::string> sides[] = {
        {"上", "上下"}, {"下", "上下"}, {"左", "左右"}, {"右", "左右"}};
    int total = 0;
    for (const auto& [key, n] : wanted) total += n;
    ASSERT_EQ(static_cast<int>(plan.pieces.size()), total);

    std::set<std::string> ids;
    std::vector<std::string> seenProfiles;
    for (std::size_t i = 0; i < plan.pieces.size(); ++i) {
        const PlannedPiece& p = plan.pieces[i];
        EXPECT_EQ(p.number, static_cast<int>(i) + 1);
        EXPECT_TRUE(ids.insert(p.id).second) << p.id;
        EXPECT_EQ(p.id.rfind("2026-018-", 0), 0u) << p.id;
        // A side of a pair ("上框", "格2 压线左") counts as the pair the take-off lists.
        Key key{p.profile, p.unit, p.length, p.angle, p.angle2, p.position};
        for (const auto& [side, pair] : sides) {
            const std::size_t at = p.position.find(side);
            if (wanted.count(key) || at == std::string::npos) continue;
            std::get<5>(key) = p.position.substr(0, at) + pair + p.position.substr(at + side.size());
        }
        ++planned[key];
        if (seenProfiles.empty() || seenProfiles.back() != p.profile) seenProfiles.push_back(p.profile);
        EXPECT_EQ(p.color, p.unit == "C1" ? "白" : "") << p.unit;
        EXPECT_EQ(p.stockLength, 6000);
    }
    EXPECT_EQ(planned, wanted);
    // The two windows' frames: each side twice.
    std::map<std::string, int> frameSides;
    for (const PlannedPiece& p : plan.pieces)
        if (p.profile == "K60") ++frameSides[p.position];
    EXPECT_EQ(frameSides, (std::map<std::string, int>{{"上框", 2}, {"下框", 2}, {"左框", 2}, {"右框", 2}}));
    // One profile after another, in the take-off's order.
    EXPECT_EQ(seenProfiles, profileOrder);

    // Each bar: longest piece first, the first cut after the trim, one kerf between cuts, and
    // everything within the stock; bars counted from 1 per profile, as many as the sheet buys.
    const MaterialSheet sheet = BuildMaterialSheet(job.takeoff, test::Examples(), job.bars);
    std::map<std::string, int> barsOfProfile;
    for (const PlannedBar& bar : plan.barList) {
        EXPECT_EQ(bar.bar, ++barsOfProfile[bar.profile]);
        double at = job.bars.trim;
        for (int k = 0; k < bar.pieceCount; ++k) {
            const PlannedPiece& p = plan.pieces[static_cast<std::size_t>(bar.firstPiece + k)];
            EXPECT_EQ(p.bar, bar.bar);
            EXPECT_EQ(p.pattern, bar.pattern);
            EXPECT_DOUBLE_EQ(p.offset, at) << p.id;
            if (k > 0)
                EXPECT_LE(p.length, plan.pieces[static_cast<std::size_t>(bar.firstPiece + k - 1)].length);
            at += p.length + job.bars.kerf;
        }
        EXPECT_LE(at - job.bars.kerf, bar.stockLength);
    }
    for (const ProfileLine& line : sheet.profiles)
        EXPECT_EQ(barsOfProfile[line.code], line.bars) << line.code;
    int inBars = 0;
    for (const PlannedBar& bar : plan.barList) inBars += bar.pieceCount;
    EXPECT_EQ(inBars, total);

    // The saw list is the plan, row by row.
    const std::vector<std::vector<std::string>> rows = SawListRows(plan);
    ASSERT_EQ(rows.size(), plan.pieces.size() + 1);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"序号", "件号", "系列", "型材", "颜色", "根号", "方案",
                                                 "料长(mm)", "起点(mm)", "长度(mm)", "角度1",
                                                 "角度2", "门窗", "部位"}));
    for (std::size_t i = 0; i < plan.pieces.size(); ++i) {
        const PlannedPiece& p = plan.pieces[i];
        EXPECT_EQ(rows[i + 1][1], p.id);
        EXPECT_EQ(rows[i + 1][3], p.profile);
        EXPECT_EQ(std::stod(rows[i + 1][5]), p.bar);
        EXPECT_EQ(std::stod(rows[i + 1][8]), p.offset);
        EXPECT_EQ(std::stod(rows[i + 1][9]), p.length);
        EXPECT_EQ(std::stoi(rows[i + 1][10]), p.angle);
        EXPECT_EQ(rows[i + 1][12], p.unit);
        EXPECT_EQ(rows[i + 1][13], p.position);
    }
    const std::string csv = SawListCsv(plan);
    EXPECT_EQ(csv.rfind("\xEF\xBB\xBF序号,件号,系列,型材", 0), 0u);
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), static_cast<long>(rows.size()));
}

TEST(PiecePlan, TellsThePairsSidesApartAndNumbersPieces) {
    const std::tuple<const char*, int, int, const char*> sides[] = {
        {"上下框", 0, 4, "上框"},     {"上下框", 3, 4, "下框"},
        {"左右框", 1, 2, "右框"},     {"格2 扇左右", 0, 8, "格2 扇左"},
        {"格2 扇上下", 5, 8, "格2 扇下"}, {"上下框", 0, 3, "上下框"},  // odd: not a pair
        {"竖梃", 0, 2, "竖梃"},       {"", 1, 2, ""},
    };
    for (const auto& [position, k, quantity, expected] : sides)
        EXPECT_EQ(SideOfPosition(position, k, quantity), expected) << position << k;

    const std::tuple<const char*, int, int, const char*> ids[] = {
        {"2026-018", 7, 96, "2026-018-0007"},
        {"", 12, 12, "P0012"},
        {"华南/A 7", 3, 10, "A7-0003"},
        {"订单", 3, 10, "P0003"},
        {"X", 123, 12345, "X-00123"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1, 1, "ABCDEFGHIJKLMNOP-0001"},
    };
    for (const auto& [order, n, total, expected] : ids) EXPECT_EQ(PieceId(order, n, total), expected) << order;
}

// A profile whose stock is shorter than a piece is named and left out; the others are planned.
TEST(PiecePlan, AProfileThatCannotBeCutIsNamedAndTheRestPlanned) {
    const Job job;
    const SeriesLookup shortK60 = [](const std::string& name) {
        std::optional<ProfileSeries> s = test::Examples()(name);
        if (s)
            for (Profile& p : s->profiles)
                if (p.code == "K60") p.stockLength = 1000;
        return s;
    };
    const ShopPlan plan = PlanPieces(job.table, job.takeoff, shortK60, job.bars);
    ASSERT_EQ(plan.problems.size(), 1u);
    EXPECT_NE(plan.problems[0].find("示例60平开窗 / K60"), std::string::npos) << plan.problems[0];
    EXPECT_FALSE(plan.pieces.empty());
    for (const PlannedPiece& p : plan.pieces) EXPECT_NE(p.profile, "K60");
    EXPECT_EQ(plan.pieces.front().number, 1);
    // Nothing to plan at all: no pieces, no bars.
    const ShopPlan none = PlanPieces(job.table, Takeoff{}, test::Examples(), job.bars);
    EXPECT_TRUE(none.pieces.empty());
    EXPECT_TRUE(none.barList.empty());
}

}  // namespace
}  // namespace kandrel
