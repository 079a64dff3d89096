// The quick optimisation, its report and the checks that keep a plan finite.
#include <gtest/gtest.h>

#include "cutting/cutting_report.h"
#include "cutting/plan_input.h"
#include "cutting_fakes.h"

namespace kandrel {
namespace {

using testing::FakeMessages;
using testing::ListOf;
using testing::RecordingBackend;

// An input the optimiser refuses fails the expectation, and an empty QuickPlan is returned so the
// calling test can still run.
QuickPlan Plan(const CutList& list, const std::string& stock = "6000",
               const std::string& kerf = "10") {
    std::optional<QuickPlan> plan = QuickOptimisation(BuildPieceList(list), stock, kerf);
    EXPECT_TRUE(plan.has_value());
    return plan.value_or(QuickPlan{});
}

// "pattern | description | remainder | need" per pattern, for compact expectations.
std::vector<std::string> Summary(const QuickPlan& plan) {
    // std::to_string prints a double with six decimals, which gives remainders such as
    // "-10.000000".
    std::vector<std::string> lines;
    for (const CuttingPattern& p : plan.patterns)
        lines.push_back(p.barPattern + "|" + p.description + "|" + std::to_string(p.remainder) +
                        "|" + std::to_string(p.needCount));
    return lines;
}

TEST(QuickOptimisation, WritesTheWorkedExampleLineForLine) {
    CutList list = ListOf({{"2000", "3"}, {"1500", "2"}});
    RecordingBackend backend;
    FakeMessages messages;
    RunQuickCalculation(list, CuttingFields{}, backend, messages);
    EXPECT_TRUE(messages.shown.empty());
    // Bar 1 holds 2000×2 and 1500×1, so 5500 plus a kerf of 10 for each of the 3 pieces is 5530,
    // leaving 470. Bar 2 holds 3500 plus 20 of kerf, which is 3520 and leaves 2480.
    const std::vector<std::string> expected = {"centre",
                                               "size 25",
                                               "type 型材优化切割下料表",
                                               "paragraph",
                                               "left",
                                               "size 14",
                                               "type 原材料长度：6000  锯口长度：10  最小交库长：0",
                                               "paragraph",
                                               "type 下料尺寸：",
                                               "type 2000*3，",
                                               "type 1500*2，",
                                               "paragraph",
                                               "size 10",
                                               "type " + std::string(71, '-'),
                                               "paragraph",
                                               "size 14",
                                               "type 切割方式如下：",
                                               "paragraph",
                                               "size 10",
                                               "type 1#方式:2000×2,1500×1,    余：470    需：1根",
                                               "paragraph",
                                               "size 10",
                                               "type 2#方式:2000×1,1500×1,    余：2480    需：1根",
                                               "paragraph",
                                               "size 11",
                                               "type " + std::string(62, '-'),
                                               "paragraph",
                                               "type 用2根 ",
                                               "finish"};
    EXPECT_EQ(backend.calls, expected);
}

TEST(QuickOptimisation, PlansTheEdgeCases) {
    // 3010 + 2990 = 6000 fits; the kerf after the last piece need not.
    QuickPlan plan = Plan(ListOf({{"3000", "1"}, {"2990", "1"}}));
    EXPECT_EQ(plan.barCount, 1);
    // The remainder still charges both kerfs: 6000 − (5990 + 20) = −10.
    EXPECT_EQ(Summary(plan), (std::vector<std::string>{"3000 2990 |3000×1,2990×1,|-10.000000|1"}));

    // Equal lengths in two rows count together; a quantity of 2.5 is 2, a negative one none.
    plan = Plan(ListOf({{"2000", "1"}, {"2000", "2.5"}, {"1000", "-3"}}));
    // The three 2000s fill bar 1 with two pieces, 6000 − 4020 = 1980, and bar 2 with one, 6000 −
    // 2010 = 3990.
    EXPECT_EQ(Summary(plan), (std::vector<std::string>{"2000 2000 |2000×2,|1980.000000|1",
                                                       "2000 |2000×1,|3990.000000|1"}));

    // An empty length gives no piece; "abc" gives zero-length pieces that go with the first
    // bar (each charged a kerf) and are dropped after it.
    plan = Plan(ListOf({{"", "5"}, {"abc", "2"}, {"3000", "3"}}));
    // Bar 1 holds 3000 with two zero-length pieces and three kerfs, 6000 − 3030 = 2970. The other
    // two 3000s each leave 2990 and share one pattern needed twice, for 3 bars in all.
    EXPECT_EQ(Summary(plan), (std::vector<std::string>{"3000 0 0 |3000×1,0×2,|2970.000000|1",
                                                       "3000 |3000×1,|2990.000000|2"}));
    EXPECT_EQ(plan.barCount, 3);

    // Zero-length pieces that no longer fit are dropped all the same.
    plan = Plan(ListOf({{"abc", "1"}, {"5995", "1"}}));
    // 5995 plus one kerf of 10 leaves −5. The zero-length piece does not appear.
    EXPECT_EQ(Summary(plan), (std::vector<std::string>{"5995 |5995×1,|-5.000000|1"}));

    // A kerf of 2.5 plans with 2 (3002 + 2998 fits) but charges 2.5 per piece.
    plan = Plan(ListOf({{"3000", "1"}, {"2998", "1"}}), "6000", "2.5");
    // The remainder is 6000 − (5998 + 2 × 2.5) = −3.
    EXPECT_EQ(Summary(plan), (std::vector<std::string>{"3000 2998 |3000×1,2998×1,|-3.000000|1"}));

    // Patterns are numbered by their first bar, not by how many bars need them.
    plan = Plan(ListOf({{"3000", "6"}, {"5000", "1"}}), "6000", "0");
    // The 5000 pattern is listed first even though it is needed once and the 3000 pattern three
    // times.
    EXPECT_EQ(Summary(plan), (std::vector<std::string>{"5000 |5000×1,|1000.000000|1",
                                                       "3000 3000 |3000×2,|0.000000|3"}));
}

TEST(QuickOptimisation, UsesSinglePrecisionForTheUsedLength) {
    // 0.1 has no exact single-precision value: 3 × 0.1f summed in float, then widened.
    QuickPlan plan = Plan(ListOf({{"100", "3"}}), "6000", "0.1");
    ASSERT_EQ(plan.patterns.size(), 1u);
    float used = 0;
    // Mirrors the float arithmetic: the 0.3f of kerf is rounded before the sum is widened to
    // double.
    used = used + 100.0f * 3.0f + 3.0f * 0.1f;
    EXPECT_EQ(plan.patterns[0].usedLength, used);
    EXPECT_EQ(plan.patterns[0].remainder, 6000.0 - static_cast<double>(used));
    EXPECT_NE(plan.patterns[0].remainder, 5699.7);
}

// An empty list still produces a whole report, ending with a count of 0 bars.
TEST(QuickOptimisation, ReportsAnEmptyListWithNoPatterns) {
    RecordingBackend backend;
    FakeMessages messages;
    RunQuickCalculation(CutList(), CuttingFields{}, backend, messages);
    EXPECT_TRUE(messages.shown.empty());
    const std::vector<std::string> tail = {
        "paragraph", "size 11",     "type " + std::string(62, '-'),
        "paragraph", "type 用0根 ", "finish"};
    ASSERT_GE(backend.calls.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(backend.calls.end() - tail.size(), backend.calls.end()),
              tail);
    // The only "size 10" left is the one for the 71-dash separator, because each pattern line
    // would add another.
    EXPECT_EQ(std::count(backend.calls.begin(), backend.calls.end(), "size 10"), 1);
}

TEST(QuickOptimisation, NeverStartsAPlanThatCannotEnd) {
    // Without the check a bar would never take the long piece.
    EXPECT_FALSE(QuickOptimisation({"7000", "100"}, "6000", "10").has_value());
    EXPECT_FALSE(QuickOptimisation({"100"}, "0", "10").has_value());

    struct Case {
        CutList list;
        std::string stock;
        std::string message;
    };
    // Rows are numbered from 1. The quantity 99999999999 is reported as 2147483647, the largest
    // int. 30000 + 30000 = 60000 goes over the limit of 50000.
    const Case cases[] = {
        {ListOf({{"1500", "2"}, {"7000", "1"}}), "6000",
         "第2行的下料尺寸7000大于原材料长度6000，请修改后再计算！"},
        // Typed within the stock, then the stock was made shorter.
        {ListOf({{"5000", "1"}}), "4000",
         "第1行的下料尺寸5000大于原材料长度4000，请修改后再计算！"},
        {ListOf({{"100", "1"}}), "0", "原材料长度必须大于0，请修改后再计算！"},
        {ListOf({}), "-5", "原材料长度必须大于0，请修改后再计算！"},
        {ListOf({{"100", "99999999999"}}), "6000",
         "下料总根数2147483647超过了一次最多能计算的50000根，请分批计算！"},
        {ListOf({{"100", "30000"}, {"200", "30000"}}), "6000",
         "下料总根数60000超过了一次最多能计算的50000根，请分批计算！"},
    };
    for (const Case& c : cases) {
        RecordingBackend backend;
        FakeMessages messages;
        CuttingFields fields;
        fields.stockLength = c.stock;
        RunQuickCalculation(c.list, fields, backend, messages);
        // The check runs before any document is started, so the backend never sees one.
        EXPECT_EQ(backend.documents, 0) << c.message;
        ASSERT_EQ(messages.shown.size(), 1u) << c.message;
        EXPECT_EQ(messages.shown[0].title, "错误");
        EXPECT_EQ(messages.shown[0].text, c.message);
        EXPECT_EQ(messages.shown[0].icon, MessageIcon::Critical);
    }
}

// The kerf is echoed as it was typed. Here "abc" is refused with its row number, while
// PlansTheEdgeCases shows that BuildPieceList with QuickOptimisation accept it as length 0.
TEST(QuickOptimisation, RefusesNegativeKerfAndPiecesThatAreNoLength) {
    struct Case {
        CutList list;
        std::string kerf;
        std::string message;
    };
    const Case cases[] = {
        {ListOf({{"3000", "2"}}), "-50", "锯口长度-50不能小于0，请修改后再计算！"},
        {ListOf({{"3000", "2"}}), "-0.5", "锯口长度-0.5不能小于0，请修改后再计算！"},
        {ListOf({{"2000", "1"}, {"-100", "2"}}), "10",
         "第2行的下料尺寸-100必须大于0，请修改后再计算！"},
        {ListOf({{"0", "1"}}), "10", "第1行的下料尺寸0必须大于0，请修改后再计算！"},
        {ListOf({{"1500", "1"}, {"abc", "1"}}), "10",
         "第2行的下料尺寸abc必须大于0，请修改后再计算！"},
    };
    for (const Case& c : cases) {
        RecordingBackend backend;
        FakeMessages messages;
        CuttingFields fields;
        fields.kerfWidth = c.kerf;
        RunQuickCalculation(c.list, fields, backend, messages);
        EXPECT_EQ(backend.documents, 0) << c.message;
        ASSERT_EQ(messages.shown.size(), 1u) << c.message;
        EXPECT_EQ(messages.shown[0].text, c.message);
        EXPECT_EQ(messages.shown[0].title, "错误");
    }
}

// Quantities "0", "x", "-2" and "" add no pieces. The 9000 row, longer than the stock, and the −5
// row raise no error, and the two 1500s take one bar.
TEST(QuickOptimisation, ChecksOnlyRowsThatAddPieces) {
    // A row that asks for no piece cannot make a plan impossible, whatever its length.
    for (const char* quantity : {"0", "x", "-2", ""}) {
        RecordingBackend backend;
        FakeMessages messages;
        RunQuickCalculation(ListOf({{"1500", "2"}, {"9000", quantity}, {"-5", quantity}}),
                            CuttingFields{}, backend, messages);
        EXPECT_TRUE(messages.shown.empty()) << quantity;
        ASSERT_FALSE(backend.calls.empty()) << quantity;
        EXPECT_EQ(backend.calls.back(), "finish");
        EXPECT_NE(std::find(backend.calls.begin(), backend.calls.end(), "type 用1根 "),
                  backend.calls.end());
    }
}

TEST(QuickOptimisation, ReportsABackendThatFails) {
    CutList list = ListOf({{"1000", "1"}});
    FakeMessages messages;
    RecordingBackend missing;
    missing.available = false;
    // A backend reported as unavailable gives the Word-missing message.
    RunQuickCalculation(list, CuttingFields{}, missing, messages);
    RecordingBackend unopened;
    unopened.finishFailure = "打不开";
    // The failure text from Finish is shown exactly as given.
    RunQuickCalculation(list, CuttingFields{}, unopened, messages);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text,
              "系统没有检测到安装Microsoft Office Word。请正确安装后再使用！");
    EXPECT_EQ(messages.shown[0].title, "错误");
    EXPECT_EQ(messages.shown[1].text, "打不开");
}

}  // namespace
}  // namespace kandrel
