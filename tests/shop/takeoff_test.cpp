// Drawing to pieces, glass and hardware, checked against lengths worked out by hand from the
// example series' rules; each element kind against its rules; bad rules reported, never cut.
#include "shop/takeoff.h"

#include "document/drawing_file.h"

#include <gtest/gtest.h>

#include <map>

#include "document/unit_properties.h"
#include "shop/length_formula.h"
#include "shop/sample_job.h"

namespace kandrel {
namespace {

using test::Examples;
using test::SampleJob;

std::vector<std::pair<double, int>> Lengths(const Takeoff& t, const char* series,
                                            const char* profile) {
    std::vector<std::pair<double, int>> out;
    for (const CutPiece& p : PiecesOfProfile(t, series, profile))
        out.emplace_back(p.length, p.quantity);
    return out;
}

TEST(Takeoff, SampleJobMatchesTheHandCalculation) {
    const Takeoff t = ComputeTakeoff(SampleJob(), {}, Examples());
    EXPECT_TRUE(t.problems.empty()) << t.problems.front();
    EXPECT_TRUE(t.skipped.empty());
    using L = std::vector<std::pair<double, int>>;
    // Frame: 2 × W and 2 × H per window, two windows.
    EXPECT_EQ(Lengths(t, "示例60平开窗", "K60"), (L{{1500, 8}}));
    // The transom between the frame sides 1500 − 2 × 60; the mullion from the transom (half of
    // its 80) down to the frame (60): 1000 − 40 − 60.
    EXPECT_EQ(Lengths(t, "示例60平开窗", "T60"), (L{{1380, 2}, {900, 2}}));
    // Each sash pane 750 × 1000 meets the frame on two sides and a bar on two: 100 off each
    // way, and the sash laps 16 over it.
    EXPECT_EQ(Lengths(t, "示例60平开窗", "S60"), (L{{916, 8}, {666, 8}}));
    // Beads: the glass plus 10, around the top light (1370 × 390) and each sash glass (556 ×
    // 806).
    EXPECT_EQ(Lengths(t, "示例60平开窗", "Y60"), (L{{1380, 4}, {816, 8}, {566, 8}, {400, 4}}));
    // Door: one head of W, two jambs of H; the leaf 900 − 140 + 10 and 2100 − 70 + 5.
    EXPECT_EQ(Lengths(t, "示例70平开门", "M70"), (L{{2100, 2}, {900, 1}}));
    EXPECT_EQ(Lengths(t, "示例70平开门", "MS70"), (L{{2035, 2}, {770, 2}}));

    // Glass: the top light 1500 − 120 − 10 by 500 − 60 − 40 − 10; a sash pane's leaf less
    // 2 × 50 + 10; the door leaf 770 − 210 by 2035 − 210.
    const std::vector<GlassPane> glass = {
        {"C1", "5+12A+5", 1370, 390, 2, "格1"},
        {"C1", "5+12A+5", 556, 806, 2, "格2"},
        {"C1", "5+12A+5", 556, 806, 2, "格3"},
        {"M1", "5+9A+5", 560, 1825, 1, ""},
    };
    EXPECT_EQ(t.glass, glass);
    std::map<std::string, double> hardware;
    for (const HardwareItem& h : t.hardware) hardware[h.item + h.hand] += h.quantity;
    EXPECT_EQ(hardware["执手左"], 2 + 1);
    EXPECT_EQ(hardware["执手右"], 2);
    EXPECT_EQ(hardware["合页左"], 4 + 3);  // a 900 high leaf has two hinges, the door three
    EXPECT_EQ(hardware["合页右"], 4);
    EXPECT_EQ(hardware["门锁左"], 1);
    // Each piece knows where it goes.
    EXPECT_EQ(t.pieces.front().Mark(), "C1 上下框");
    EXPECT_EQ(PiecesOfProfile(t, "示例60平开窗", "S60").front().unit, "C1 格2 扇左右、C1 格3 扇左右");
}

// One series with one rule per element kind, so each row shows which size feeds which kind.
ProfileSeries EveryKind() {
    ProfileSeries s{"全", "", false, {{"P", "", "外框料", 40}, {"Q", "", "扇料", 30}}, {}, {}, {}};
    s.rules = {
        {kElementFrame, "", "P", 1, "W+H", 90},
        {kElementMullion, "", "P", 1, "L+1", 90},
        {kElementTransom, "", "P", 1, "L+2", 90},
        {kElementSeam, "", "P", 1, "L+3", 90},
        {kElementSash, "推拉", "Q", 1, "W/N-框宽+扇宽", 90},
        {kElementSash, "上悬", "Q", 1, "H*10+面宽", 90},
    };
    return s;
}

TEST(Takeoff, EachElementKindFeedsItsRule) {
    struct Case {
        EntityType type;
        double x1, y1, x2, y2;
        std::string element;
        double length;
        int quantity;
    } cases[] = {
        {EntityType::Frame, 0, 0, 300, 200, kElementFrame, 500, 1},
        {EntityType::Mullion, 100, 0, 100, 200, kElementMullion, 201, 1},
        {EntityType::Transom, 0, 50, 300, 50, kElementTransom, 302, 1},
        {EntityType::VerticalSeam, 150, 0, 150, 200, kElementSeam, 203, 1},
        {EntityType::HorizontalSeam, 0, 80, 300, 80, kElementSeam, 303, 1},
        // Two leaves: W / 2 − 40 + 30, and one piece per leaf.
        {EntityType::SlidingPair, 0, 0, 300, 200, kElementSash, 140, 2},
        {EntityType::SlidingQuad, 0, 0, 400, 200, kElementSash, 90, 4},
        {EntityType::ApexTop, 0, 0, 300, 200, kElementSash, 2030, 1},
        // No rule for 平开 or a fixed pane's mark.
        {EntityType::ApexLeft, 0, 0, 300, 200, "", 0, 0},
        {EntityType::DiagonalMark, 0, 0, 300, 200, "", 0, 0},
    };
    SeriesLookup lookup = [](const std::string&) { return EveryKind(); };
    for (const Case& c : cases) {
        EntityTable t;
        t.AppendEntity(EntityType::Frame, -1000, -1000, -900, -900, 1);  // the unit's own frame
        t.AppendEntity(c.type, c.x1, c.y1, c.x2, c.y2, 1);
        WriteUnitProperties(t, 1, {"X", "", "全", 1, "", "", ""});
        const Takeoff out = ComputeTakeoff(t, {}, lookup);
        std::vector<CutPiece> got;
        for (const CutPiece& p : out.pieces)
            if (!(p.element == kElementFrame && p.length == 200)) got.push_back(p);
        if (c.element.empty()) {
            EXPECT_TRUE(got.empty()) << static_cast<int>(c.type);
            continue;
        }
        ASSERT_EQ(got.size(), 1u) << static_cast<int>(c.type);
        EXPECT_EQ(got[0].element, c.element);
        EXPECT_DOUBLE_EQ(got[0].length, c.length) << static_cast<int>(c.type);
        EXPECT_EQ(got[0].quantity, c.quantity) << static_cast<int>(c.type);
    }
}

TEST(Takeoff, AMarkOverAnOpeningPaneLeavesItOpening) {
    EntityTable t;
    t.AppendEntity(EntityType::Frame, 0, 0, 1000, 1200, 1);
    t.AppendEntity(EntityType::ApexLeft, 0, 0, 1000, 1200, 1);
    t.AppendEntity(EntityType::DiagonalMark, 0, 0, 1000, 1200, 1);
    WriteUnitProperties(t, 1, {"C1", "", "示例60平开窗", 1, "", "", ""});
    const Takeoff out = ComputeTakeoff(t, {}, Examples());
    EXPECT_EQ(Lengths(out, "示例60平开窗", "S60").size(), 2u);
    ASSERT_FALSE(out.hardware.empty());
    EXPECT_EQ(out.hardware.front().item, "执手");
}

// A pane marked as an opaque panel is listed as the panel, at the size its glass would have.
TEST(Takeoff, APanelPaneIsListedAsThePanelNotAsGlass) {
    EntityTable t = SampleJob();
    UnitProperties c1 = ReadUnitProperties(t, 1);
    ASSERT_EQ(c1.code, "C1");
    c1.panels = "1";
    c1.panelU = "0.8";
    WriteUnitProperties(t, 1, c1);
    const Takeoff out = ComputeTakeoff(t, {}, Examples());
    ASSERT_GE(out.glass.size(), 2u);
    EXPECT_EQ(out.glass[0], (GlassPane{"C1", "不透明板", 1370, 390, 2, "格1"}));
    EXPECT_EQ(out.glass[1].spec, "5+12A+5");
}

TEST(Takeoff, SizesDoNotDependOnTheViewTheFileWasSavedIn) {
    // Saved zoomed in twice and panned, then opened: the same millimetres, the same cuts.
    EntityTable drawn;
    drawn.AppendEntity(EntityType::Frame, 1000, 500, 2500, 2000, 1);
    WriteUnitProperties(drawn, 1, {"C1", "", "示例60平开窗", 1, "", "", ""});
    drawn.FillReferenceRowIfEmpty(1000, 2500);
    EntityTable reopened;
    ViewTransform view;
    ASSERT_EQ(LoadDrawingFromBytes(reopened, view, DrawingToBytes(drawn, {2.5, -317, 44})), 1);
    EXPECT_DOUBLE_EQ(view.mmPerPixel, 2.5);
    const Takeoff out = ComputeTakeoff(reopened, {}, Examples());
    EXPECT_EQ(Lengths(out, "示例60平开窗", "K60"),
              (std::vector<std::pair<double, int>>{{1500, 4}}));
}

TEST(Takeoff, BadRulesAreReportedAndLeftOutNeverCutAtZero) {
    ProfileSeries s{"坏", "", false, {{"P", "", "外框料", 60}}, {}, {}, {}};
    s.rules = {
        {kElementFrame, "", "P", 1, "W-", 90},          // does not evaluate
        {kElementFrame, "", "P", 1, "W*门高", 90},      // unknown name
        {kElementFrame, "", "P", 1, "W/(H-H)", 90},     // division by zero
        {kElementFrame, "", "NOPE", 1, "W", 90},        // no such profile
        {kElementFrame, "", "P", 1, "W-5000", 90},      // negative
        {kElementFrame, "", "P", 1, "W", 90},           // the one good rule
    };
    EntityTable t;
    t.AppendEntity(EntityType::Frame, 0, 0, 1000, 1000, 1);
    t.AppendEntity(EntityType::Frame, 2000, 0, 3000, 1000, 2);
    t.AppendEntity(EntityType::Frame, 4000, 0, 5000, 1000, 3);
    WriteUnitProperties(t, 1, {"C1", "", "坏", 1, "", "", ""});
    WriteUnitProperties(t, 2, {"C2", "", "", 1, "", "", ""});
    WriteUnitProperties(t, 3, {"C3", "", "不存在", 1, "", "", ""});
    const Takeoff out =
        ComputeTakeoff(t, {}, [&s](const std::string& n) -> std::optional<ProfileSeries> {
            if (n == s.name) return s;
            return std::nullopt;
        });
    ASSERT_EQ(out.pieces.size(), 1u);
    EXPECT_EQ(out.pieces[0].length, 1000);
    // Five bad rules (the one naming no profile found when the series is read) and no glass
    // rule for the pane.
    ASSERT_EQ(out.problems.size(), 6u);
    EXPECT_NE(out.problems[0].find("下料规则第4行：没有型材 NOPE"), std::string::npos);
    EXPECT_NE(out.problems[2].find("门高"), std::string::npos);
    EXPECT_NE(out.problems[3].find("除数为零"), std::string::npos);
    EXPECT_NE(out.problems[4].find("-4000"), std::string::npos);
    EXPECT_EQ(out.skipped, (std::vector<std::string>{"C2 没有指定系列，未计入",
                                                     "C3 的系列“不存在”不在型材库中，未计入"}));
    // A count no window allows (a damaged file) leaves the unit out instead of overflowing.
    t.Write(FrameRowOfUnit(t, 1), kUnitCount, "2000000000");
    const Takeoff huge = ComputeTakeoff(t, {1}, [&s](const std::string&) {
        return std::optional<ProfileSeries>(s);
    });
    EXPECT_TRUE(huge.pieces.empty());
    ASSERT_EQ(huge.skipped.size(), 1u);
    EXPECT_NE(huge.skipped[0].find("樘数"), std::string::npos);
}

TEST(LengthFormula, NamedValuesAndRefusals) {
    const FormulaValues v{{"W", 1500}, {"框宽", 60}, {"N", 2}};
    struct Case {
        const char* formula;
        bool ok;
        double value;
    } cases[] = {
        {"W-2*框宽", true, 1380}, {"w/n", true, 750},    {"(W+50)/N", true, 775},
        {"0.5*W", true, 750},     {"", false, 0},        {"W*", false, 0},
        {"X+1", false, 0},        {"W/(N-2)", false, 0}, {"\"a\"", false, 0},
        {"100-W", true, -1400},
    };
    for (const Case& c : cases) {
        const FormulaResult r = EvaluateLengthFormula(c.formula, v);
        EXPECT_EQ(r.ok, c.ok) << c.formula << " " << r.error;
        if (c.ok) EXPECT_DOUBLE_EQ(r.value, c.value) << c.formula;
        if (!c.ok) EXPECT_FALSE(r.error.empty()) << c.formula;
    }
}

}  // namespace
}  // namespace kandrel
