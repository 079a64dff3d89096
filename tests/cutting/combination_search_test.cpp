// The combination search: candidates, the packing rule with its kerf term, the first best.
#include "cutting/combination_search.h"

#include <gtest/gtest.h>

#include "cutting_fakes.h"

namespace kandrel {
namespace {

using testing::FakeMessages;
using testing::ListOf;

TEST(CombinationSearch, PrintsTheWorkedExample) {
    CutList list = ListOf({{"2000", "3"}, {"1500", "2"}});
    EXPECT_EQ(CombinationSearch(list, "6000", "10"),
              "2000*3\r\n1500*2\r\n"
              "\r\n第1根: 1500 1500 2000 "
              "\r\n第2根: 2000 2000 ");
}

TEST(CombinationSearch, PacksWithTheKerfOfEveryPositionBefore) {
    // Reversed: 5000, 3000, 990. The 990 is third in the list, so two kerfs count against it
    // although only the 5000 is on the bar: 20 + 5000 + 990 > 6000.
    CutList list = ListOf({{"990", "1"}, {"3000", "1"}, {"5000", "1"}});
    EXPECT_EQ(CombinationSearch(list, "6000", "10"),
              "990*1\r\n3000*1\r\n5000*1\r\n"
              "\r\n第1根: 5000 "
              "\r\n第2根: 3000 990 ");
}

TEST(CombinationSearch, ChoosesTheFirstBestCandidate) {
    // Candidates 500 2000 500 / 2000 500 500 / 500 500 2000 each make one bar; they score
    // 2, 1 and 2, so the second is chosen.
    EXPECT_EQ(CombinationSearch(ListOf({{"500", "1"}, {"2000", "1"}, {"500", "1"}}), "6000", "10"),
              "500*1\r\n2000*1\r\n500*1\r\n"
              "\r\n第1根: 2000 500 500 ");
}

TEST(CombinationSearch, ShowsTheQuickPlanWhenNoCandidateMeetsTheRule) {
    // Every order scores 2 (0.917 + 0.833 + 0.75 on one bar): none is chosen, so the box says
    // so and shows the quick plan instead.
    EXPECT_EQ(CombinationSearch(ListOf({{"500", "3"}}), "6000", "10"),
              "500*3\r\n\r\n没有符合条件的组合方案，以下是快速计算[1]的方案："
              "\r\n第1根: 500 500 500 ");
    EXPECT_EQ(CombinationSearch(ListOf({{"1000", "10"}}), "6000", "10"),
              "1000*10\r\n\r\n没有符合条件的组合方案，以下是快速计算[1]的方案："
              "\r\n第1根: 1000 1000 1000 1000 1000 \r\n第2根: 1000 1000 1000 1000 1000 ");
}

TEST(CombinationSearch, HandlesSingleAndOddPieces) {
    // One piece: one candidate, score 0, one bar.
    EXPECT_EQ(CombinationSearch(ListOf({{"2500", "1"}}), "6000", "10"),
              "2500*1\r\n\r\n第1根: 2500 ");
    // A piece as long as the stock makes a bar of its own.
    EXPECT_EQ(CombinationSearch(ListOf({{"6000", "1"}, {"1000", "1"}}), "6000", "10"),
              "6000*1\r\n1000*1\r\n\r\n第1根: 1000 \r\n第2根: 6000 ");
    // Non-numeric lengths are zero-length pieces, non-numeric quantities none, empty
    // lengths no pieces; every row is listed as typed.
    EXPECT_EQ(CombinationSearch(ListOf({{"abc", "1"}, {"700", "x"}, {" ", "3"}, {"900", "1"}}),
                                "6000", "10"),
              "abc*1\r\n700*x\r\n *3\r\n900*1\r\n\r\n第1根: 900 0 ");
    // Nothing to plan: only the list lines.
    EXPECT_EQ(CombinationSearch(ListOf({{"700", "0"}}), "6000", "10"), "700*0\r\n");
    EXPECT_EQ(CombinationSearch(CutList(), "6000", "10"), "");
}

TEST(CombinationSearch, RefusesInputThatCannotBePlanned) {
    struct Case {
        CutList list;
        std::string stock;
        std::string message;
    };
    const Case cases[] = {
        {ListOf({{"1500", "2"}, {"6001", "1"}}), "6000",
         "第2行的下料尺寸6001大于原材料长度6000，请修改后再计算！"},
        {ListOf({{"0", "1"}}), "0", "原材料长度必须大于0，请修改后再计算！"},
        {ListOf({{"100", "1001"}}), "6000",
         "下料总根数1001超过了一次最多能计算的1000根，请分批计算！"},
        {ListOf({{"100", "1"}, {"-100", "1"}}), "6000",
         "第2行的下料尺寸-100必须大于0，请修改后再计算！"},
    };
    for (const Case& c : cases) {
        FakeMessages messages;
        CuttingFields fields;
        fields.stockLength = c.stock;
        EXPECT_EQ(RunCombinationSearch(c.list, fields, messages), "") << c.message;
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, c.message);
        EXPECT_EQ(messages.shown[0].title, "错误");
    }
    // Unchecked, a piece longer than the stock ends the search without a plan.
    EXPECT_EQ(CombinationSearch(ListOf({{"7000", "1"}}), "6000", "10"), "7000*1\r\n");
}

}  // namespace
}  // namespace kandrel
