// A cell's text: short texts inside the cell, long ones on the heap, and every way of setting,
// copying and moving one between the two.
#include <gtest/gtest.h>

#include <string>

#include "document/cell_text.h"

namespace kandrel {
namespace {

// Around the inline limit, and well past it.
const std::string kTexts[] = {"", "7", "推拉窗", std::string(15, 'a'), std::string(16, 'b'),
                              "推拉窗 加长的中文说明文字" + std::string(40, 'c')};

TEST(CellText, KeepsEveryTextThroughCopiesMovesAndReassignment) {
    for (const std::string& first : kTexts) {
        for (const std::string& second : kTexts) {
            SCOPED_TRACE(first + " / " + second);
            CellText a;
            a = first;
            EXPECT_EQ(a.View(), first);
            EXPECT_EQ(a.empty(), first.empty());
            CellText copy(a);
            CellText moved(std::move(a));
            EXPECT_EQ(copy.View(), first);
            EXPECT_EQ(moved.View(), first);
            EXPECT_TRUE(a.empty());  // a moved-from text is empty, not shared
            a = second;
            EXPECT_EQ(a.View(), second);
            copy = a;
            EXPECT_EQ(copy.View(), second);
            moved = std::move(copy);
            EXPECT_EQ(moved.View(), second);
            EXPECT_EQ(moved, a);
            EXPECT_EQ(a == CellText(), second.empty());
            moved.clear();
            EXPECT_TRUE(moved.empty());
        }
    }
}

TEST(CellText, TakesAPartOfItself) {
    for (const std::string& text : kTexts) {
        if (text.empty()) continue;
        SCOPED_TRACE(text);
        CellText t;
        t = text;
        t = t.View().substr(1);
        EXPECT_EQ(t.View(), text.substr(1));
        t = t;
        EXPECT_EQ(t.View(), text.substr(1));
    }
}

TEST(CellText, SetShortKeepsOnlyTheGivenLength) {
    const std::string padded = "12345678901234567890";
    for (size_t n = 0; n <= CellText::kInline; ++n) {
        CellText t;
        t = std::string(40, 'x');  // a heap text before is freed, not kept
        t.SetShort(padded.data(), n);
        EXPECT_EQ(t.View(), padded.substr(0, n));
    }
}

}  // namespace
}  // namespace kandrel
