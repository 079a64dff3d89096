// Cell text rules: number forms, the full-width fold, locale independence.
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <random>
#include <vector>

#include "document/number_text.h"
#include "document/text_codec.h"

namespace kandrel {
namespace {

TEST(NumberText, ReadsLeadingNumbers) {
    struct Case {
        const char* text;
        int asInt;
        double asReal;
    };
    const Case cases[] = {
        {"12.9", 12, 12.9},     {"-2.7", -2, -2.7},      {"  +35x", 35, 35.0},
        {"", 0, 0.0},           {"abc", 0, 0.0},         {"３５０", 350, 350.0},
        {"－１２．５", -12, -12.5}, {"1e3", 1, 1000.0},   {"1e", 1, 1.0},
        {".5", 0, 0.5},         {"\xe3\x80\x80" "7", 7, 7.0},  // ideographic blank
        {"99999999999", 2147483647, 99999999999.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadInt(c.text), c.asInt) << c.text;
        EXPECT_DOUBLE_EQ(ReadReal(c.text), c.asReal) << c.text;
    }
}

TEST(NumberText, WritesShortestForms) {
    EXPECT_EQ(FormatReal(12.5), "12.5");
    EXPECT_EQ(FormatReal(340.0), "340");
    EXPECT_EQ(FormatReal(1.0 / 3.0), "0.3333333333333");
    EXPECT_EQ(FormatReal(1e20), "1e+20");
    EXPECT_EQ(FormatSingle(10.5f), "10.5");
    EXPECT_EQ(FormatSingle(1.0f / 3.0f), "0.333333");
    EXPECT_EQ(FormatInt(-12), "-12");
    EXPECT_EQ(FormatFixed(2.5, 2), "2.50");
}

// FormatReal takes a short road for the magnitudes of a drawing; every text must still be what
// "%.13g" writes, ties, decade edges, tiny and huge values included.
TEST(NumberText, RealsAreWrittenAsPercentThirteenGWhateverTheRoad) {
    auto reference = [](double v) {
        char buffer[64];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 13);
        return std::string(buffer, r.ptr);
    };
    std::vector<double> values = {0.0,  -0.0,   1e-4,   9.99999999999949e-5, 0.1,  0.5,    2.5,
                                  10,   99.99999999999951, 100, 472.97, 1e11, 999999999999.95,
                                  1e12, 1234.56785, 0.00012345678901234, -8.3333333333333339};
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> spread(-1, 1);
    std::uniform_int_distribution<int> decade(-6, 14);
    for (int i = 0; i < 200000; ++i) {
        const double v = spread(random) * std::pow(10.0, decade(random));
        values.insert(values.end(), {v, std::round(v * 1e6) / 1e6, std::round(v * 100) / 100 / 7.5});
    }
    for (double v : values) ASSERT_EQ(FormatReal(v), reference(v)) << std::hexfloat << v;
}

// Opening a drawing saved through a zoomed view writes its millimetres from whole micrometres;
// the text must be the one the rounded real gives.
TEST(NumberText, MicrometresAreWrittenAsTheirMillimetresAre) {
    std::vector<long long> values = {0, 1, -1, 99, 100, -100, 101, 999999, 1000000, -1000000,
                                     472970000, 1234567890, 9999999999999, 10000000000000,
                                     -12345678901234567};
    std::mt19937_64 random(11);
    for (int digits = 1; digits <= 17; ++digits) {
        std::uniform_int_distribution<long long> spread(-static_cast<long long>(std::pow(10.0, digits)),
                                                        static_cast<long long>(std::pow(10.0, digits)));
        for (int i = 0; i < 20000; ++i) values.push_back(spread(random));
    }
    for (long long v : values) {
        char ours[32], real[32];
        const std::string_view text(ours, FormatMicrometresTo(v, ours));
        ASSERT_EQ(text, std::string_view(real, FormatRealTo(static_cast<double>(v) / 1e6, real))) << v;
    }
}

TEST(NumberText, TruncatesTowardZeroAndRoundsHalfAway) {
    EXPECT_EQ(TruncToInt(-2.7), -2);
    EXPECT_EQ(TruncToInt(2.7), 2);
    EXPECT_EQ(TruncToInt(1e300), 2147483647);
    EXPECT_DOUBLE_EQ(RoundHalfAway(2.5, 0), 3.0);
    EXPECT_DOUBLE_EQ(RoundHalfAway(-2.5, 0), -3.0);
    EXPECT_DOUBLE_EQ(RoundHalfAway(1.25, 1), 1.3);
    EXPECT_TRUE(RealEqual(1.0, 1.0 + 5e-8));
    EXPECT_FALSE(RealGreater(1.0 + 5e-8, 1.0));
    EXPECT_TRUE(RealGreater(1.0 + 2e-7, 1.0));
}

// The fold is defined on GBK byte pairs; the table here comes from the codec, pair by pair, so
// it cannot share a typing mistake with the code.
TEST(NumberText, FullWidthFoldFollowsTheGbkPairs) {
    int folded = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            std::optional<std::string> decoded = DecodeGbk(std::string_view(pair, 2));
            if (!decoded) continue;
            std::string expected = *decoded;
            if (lead == 0xA3 && trail >= 0xA1) expected = std::string(1, static_cast<char>(trail - 0x80));
            if (lead == 0xA1 && trail == 0xA1) expected = " ";
            if (lead == 0xA1 && trail == 0xAB) expected = "~";
            if (lead == 0xA1 && (trail == 0xEE || trail == 0xEF)) expected = "*";
            if (expected != *decoded) ++folded;
            ASSERT_EQ(FoldFullWidth(*decoded), expected) << std::hex << lead << " " << trail;
        }
    }
    EXPECT_EQ(folded, 94 + 4);  // the whole A3 block decodes, and the four single pairs
    EXPECT_EQ(ReadInt("\xef\xbc\x8d\xef\xbc\x93\xef\xbc\x95"), -35);  // －３５
}

TEST(NumberText, IgnoresACommaDecimalLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    std::string saved = previous ? previous : "C";
    // scripts/setup generates this locale.
    ASSERT_TRUE(std::setlocale(LC_ALL, "de_DE.UTF-8")) << "run scripts/setup";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(FormatReal(12.5), "12.5");
    EXPECT_DOUBLE_EQ(ReadReal("12.5"), 12.5);
    EXPECT_EQ(FormatFixed(0.25, 2), "0.25");
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace kandrel
