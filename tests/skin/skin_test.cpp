// The colour schemes, their palette, the painting of buttons, check marks and menus, and the
// one start of the skin per run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <memory>

#include "skin/skin_engine.h"
#include "skin/skin_scheme.h"
#include "skin/skin_style.h"

namespace kandrel {
namespace {

::testing::AssertionResult Near(QColor actual, Rgb expected, int tolerance = 3) {
    // Near passes only when red, green and blue are each within the tolerance of the expected
    // value, inclusive; alpha is not looked at, and a tolerance of 0 asks for an exact match.
    if (std::abs(actual.red() - expected.r) <= tolerance &&
        std::abs(actual.green() - expected.g) <= tolerance &&
        std::abs(actual.blue() - expected.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    // The message prints both colours channel by channel; the int() casts make the expected
    // channels print as numbers whatever type Rgb stores them in.
    return ::testing::AssertionFailure()
           << "got " << actual.red() << "," << actual.green() << "," << actual.blue()
           << " expected " << int(expected.r) << "," << int(expected.g) << "," << int(expected.b);
}

// When n has no scheme the failure is recorded but a default SkinScheme is still returned, so the
// calling test keeps running instead of reading an empty optional.
SkinScheme Scheme(int n) {
    auto s = SkinSchemeFor(n);
    EXPECT_TRUE(s.has_value()) << n;
    return s.value_or(SkinScheme{});
}

// Each channel is (a + b) / 2 times the factor, truncated: 0 with 255 gives 127.5, kept as 127,
// and 150 with 255 gives 202.5, kept as 202.
TEST(SkinScheme, MixTruncatesTheScaledAverage) {
    EXPECT_EQ(MixColours({0, 81, 150}, {255, 255, 255}), (Rgb{127, 168, 202}));
    // 0.97f * (177 + 255) / 2 = 209.52 -> 209; 0.97f * (208 + 255) / 2 = 224.55 -> 224
    EXPECT_EQ(MixColours({177, 208, 234}, {255, 255, 255}, 0.97f), (Rgb{209, 224, 237}));
    // 1 and 0 average to 0.5, which truncates to 0 rather than rounding up.
    EXPECT_EQ(MixColours({1, 1, 1}, {0, 0, 0}), (Rgb{0, 0, 0}));
}

// Negative numbers, zero and anything past six all yield no scheme.
TEST(SkinScheme, OnlyNumbersOneToSixHaveASchemeAndThreeRepeatsTwo) {
    for (int n : {-1, 0, 7, 100}) EXPECT_FALSE(SkinSchemeFor(n).has_value()) << n;
    const SkinScheme two = Scheme(2), three = Scheme(3);
    // Schemes 2 and 3 are compared on four slots here; the palette table below checks that they
    // also map to the same colours.
    EXPECT_EQ(two.background, three.background);
    EXPECT_EQ(two.faceTop, three.faceTop);
    EXPECT_EQ(two.captionBottom, three.captionBottom);
    EXPECT_EQ(two.menu, three.menu);
}

// Each row's mixed frame is the pure one mixed with white, e.g. scheme 4: 250 with 255 gives 252
// and 100 with 255 gives 177; for scheme 5 the border keeps the pure colour instead.
TEST(SkinScheme, FrameIsMixedWithWhiteAndButtonBorderFollowsEntry19) {
    struct Case {
        int n;
        Rgb pure, mixed, border;
    };
    const Case cases[] = {
        {1, {0, 81, 150}, {127, 168, 202}, {127, 168, 202}},
        {4, {250, 100, 100}, {252, 177, 177}, {252, 177, 177}},
        {5, {112, 112, 112}, {183, 183, 183}, {112, 112, 112}},
        {6, {35, 37, 45}, {145, 146, 150}, {145, 146, 150}},
    };
    for (const auto& c : cases) {
        const SkinScheme s = Scheme(c.n);
        EXPECT_EQ(s.framePure, c.pure) << c.n;
        EXPECT_EQ(s.frame, c.mixed) << c.n;
        EXPECT_EQ(s.buttonBorder, c.border) << c.n;
    }
    // highlight is optional: scheme 2 has none, scheme 5 has one.
    EXPECT_FALSE(Scheme(2).highlight.has_value());
    EXPECT_EQ(Scheme(5).highlight, (Rgb{181, 254, 254}));
}

TEST(SkinPalette, MapsTheSchemeSlots) {
    struct Case {
        int n;
        Rgb window, base, text;
    };
    const Case cases[] = {
        {1, {202, 225, 243}, {228, 240, 249}, {2, 2, 2}},
        {2, {200, 210, 240}, {227, 232, 247}, {1, 1, 1}},
        {3, {200, 210, 240}, {227, 232, 247}, {1, 1, 1}},
        {4, {250, 230, 230}, {252, 242, 242}, {150, 50, 250}},
        {5, {252, 253, 254}, {253, 254, 254}, {2, 2, 2}},
        {6, {232, 232, 232}, {243, 243, 243}, {10, 0, 0}},
    };
    for (const auto& c : cases) {
        const QPalette p = SkinPalette(Scheme(c.n));
        SCOPED_TRACE(c.n);
        // Window and Button share one colour, Base is the same in the Active and Inactive groups,
        // and WindowText and ButtonText share the text colour, all compared exactly.
        EXPECT_TRUE(Near(p.color(QPalette::Active, QPalette::Window), c.window, 0));
        EXPECT_TRUE(Near(p.color(QPalette::Active, QPalette::Button), c.window, 0));
        EXPECT_TRUE(Near(p.color(QPalette::Active, QPalette::Base), c.base, 0));
        EXPECT_TRUE(Near(p.color(QPalette::Inactive, QPalette::Base), c.base, 0));
        EXPECT_TRUE(Near(p.color(QPalette::Active, QPalette::WindowText), c.text, 0));
        EXPECT_TRUE(Near(p.color(QPalette::Active, QPalette::ButtonText), c.text, 0));
        // Disabled text in each of the three roles is the same grey in every scheme.
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            EXPECT_TRUE(Near(p.color(QPalette::Disabled, role), {128, 128, 128}, 0));
        }
    }
}

// Each painting test runs once per scheme; the fixture builds the scheme, a SkinStyle over it and
// a 60 × 24 image filled black. scheme_ is declared before style_, so it is initialised first and
// style_ can be built from it.
class SkinPainting : public ::testing::TestWithParam<int> {
  protected:
    SkinPainting()
        : scheme_(Scheme(GetParam())), style_(scheme_), image_(60, 24, QImage::Format_RGB32) {
        image_.fill(Qt::black);
    }
    // Prepare gives any style option the whole image as its rect, the requested state and the
    // scheme's palette; callers may narrow the rect afterwards.
    template <typename Option>
    Option Prepare(QStyle::State state) {
        Option option;
        option.rect = image_.rect();
        option.state = state;
        option.palette = SkinPalette(scheme_);
        return option;
    }
    QColor At(int x, int y) const { return image_.pixelColor(x, y); }

    SkinScheme scheme_;
    SkinStyle style_;
    QImage image_;
};

TEST_P(SkinPainting, PushButtonFaceFollowsTheState) {
    struct Case {
        QStyle::State state;
        int face;
    };
    const QStyle::State on = QStyle::State_Enabled;
    // Sunken without focus uses the hover face, sunken with focus its own face, and a state
    // without State_Enabled the disabled face.
    const Case cases[] = {
        {on, kFaceNormal},
        {on | QStyle::State_MouseOver, kFaceHover},
        {on | QStyle::State_Sunken, kFaceHover},
        {on | QStyle::State_Sunken | QStyle::State_HasFocus, kFacePressedFocus},
        {QStyle::State_None, kFaceDisabled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        auto option = Prepare<QStyleOptionButton>(c.state);
        // Each case paints with a fresh painter and ends it before pixels are read; the image is
        // not refilled between cases, so every case overpaints the sampled pixels.
        QPainter painter(&image_);
        style_.drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter);
        painter.end();
        // Away from the focus outline: the first face row and the last one.
        EXPECT_TRUE(Near(At(30, 1), scheme_.faceTop[c.face], 6));
        EXPECT_TRUE(Near(At(30, 22), scheme_.faceBottom[c.face], 6));
        // The upper half ends at its factor's mix, the lower half starts at its own.
        const Rgb top = scheme_.faceTop[c.face], bottom = scheme_.faceBottom[c.face];
        // Rows 11 and 12 are the two middle rows of the 24-pixel height, the end of the upper
        // half's gradient and the start of the lower half's.
        EXPECT_TRUE(Near(At(30, 11), MixColours(bottom, top, scheme_.buttonUpperFactor), 12));
        EXPECT_TRUE(Near(At(30, 12), MixColours(bottom, top, scheme_.buttonLowerFactor), 12));
        // The pixel at x 0 is on the border, which for a disabled button takes the scheme's
        // disabled text colour.
        const Rgb border = c.face == kFaceDisabled ? scheme_.DisabledText() : scheme_.buttonBorder;
        EXPECT_TRUE(Near(At(0, 12), border, 2));
    }
}

TEST_P(SkinPainting, CheckMarkInAccentAndGreyWhenDisabled) {
    // count scans the 14 × 14 indicator area for pixels exactly equal to the colour.
    auto count = [this](Rgb colour) {
        int n = 0;
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 14; ++x) n += Near(At(x, y), colour, 0) ? 1 : 0;
        return n;
    };
    struct Case {
        QStyle::State state;
        bool accent, grey;
    };
    const Case cases[] = {
        {QStyle::State_Enabled | QStyle::State_On, true, false},
        {QStyle::State_Enabled | QStyle::State_Off, false, false},
        {QStyle::State_On, false, true},
    };
    for (auto element : {QStyle::PE_IndicatorCheckBox, QStyle::PE_IndicatorRadioButton}) {
        for (const auto& c : cases) {
            // Refilled for each case so no marks from the previous case are counted.
            image_.fill(Qt::black);
            auto option = Prepare<QStyleOptionButton>(c.state);
            option.rect = QRect(0, 0, 14, 14);
            QPainter painter(&image_);
            style_.drawPrimitive(element, &option, &painter);
            painter.end();
            // More than three exact accent pixels count as a visible mark: unchecked shows none,
            // and a checked indicator without State_Enabled must not use the accent but show grey.
            EXPECT_EQ(count(scheme_.accent) > 3, c.accent) << element << " " << int(c.state);
            if (c.grey) EXPECT_GT(count(scheme_.DisabledText()), 3) << element;
        }
    }
}

TEST_P(SkinPainting, MenuHighlightIsTheTwoPartGradient) {
    QMenuBar bar;  // a widget for the mnemonic hint
    auto item = Prepare<QStyleOptionMenuItem>(QStyle::State_Enabled | QStyle::State_Selected);
    item.menuItemType = QStyleOptionMenuItem::Normal;
    item.text = QStringLiteral("文件(&F)");
    QPainter painter(&image_);
    style_.drawControl(QStyle::CE_MenuBarItem, &item, &painter, &bar);
    painter.end();
    // Rows 0 and 23 give the From colour and row 12 the To colour, so the gradient runs From to To
    // and back over the item's height.
    EXPECT_TRUE(Near(At(1, 0), scheme_.menu[kMenuHighlightFrom], 8));
    EXPECT_TRUE(Near(At(1, 12), scheme_.menu[kMenuHighlightTo], 8));
    EXPECT_TRUE(Near(At(1, 23), scheme_.menu[kMenuHighlightFrom], 8));

    image_.fill(Qt::black);
    item.state = QStyle::State_Enabled;
    painter.begin(&image_);
    style_.drawControl(QStyle::CE_MenuBarItem, &item, &painter, &bar);
    painter.end();
    // An item that is not selected shows exactly the bar background at its middle.
    EXPECT_TRUE(Near(At(1, 12), scheme_.menu[kMenuBarBackground], 0));
    bool text = false;  // the label is painted in the normal item text colour
    // The scan stops at the first pixel near the text colour; the tolerance of 20 allows for
    // smoothed glyph edges.
    for (int x = 0; x < 60 && !text; ++x)
        for (int y = 0; y < 24 && !text; ++y) text = Near(At(x, y), scheme_.menu[kMenuText], 20);
    EXPECT_TRUE(text);
}

// Range is half-open, so the schemes run from 1 to 6.
INSTANTIATE_TEST_SUITE_P(EverySkin, SkinPainting, ::testing::Range(1, 7));

// The only test that touches the application: the skin is started once per run.
TEST(SkinEngine, MinusOneKeepsThePlatformLookAndOnlyTheFirstStartCounts) {
    // The cast is null unless the test binary created a QApplication, and the test then stops.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    const QString platformStyle = QApplication::style()->name();
    const QColor platformWindow = QApplication::palette().color(QPalette::Window);

    // Both refused starts return false and leave the platform style and palette as they were.
    EXPECT_FALSE(StartSkinEngine(*app, -1));
    EXPECT_FALSE(StartSkinEngine(*app, 0));
    EXPECT_EQ(QApplication::style()->name(), platformStyle);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), platformWindow);
    EXPECT_EQ(qobject_cast<SkinStyle*>(QApplication::style()), nullptr);

    // The first start that succeeds sets scheme 4; the later start with 5 returns false and the
    // scheme stays 4.
    EXPECT_TRUE(StartSkinEngine(*app, 4));
    EXPECT_FALSE(StartSkinEngine(*app, 5));
    auto* style = qobject_cast<SkinStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->Scheme().number, 4);
    // A window made after the start is painted with the skin too.
    auto later = std::make_unique<QPushButton>(QStringLiteral("确定"));
    EXPECT_EQ(later->style(), style);
    EXPECT_TRUE(Near(later->palette().color(QPalette::Button), {250, 230, 230}, 0));
    EXPECT_TRUE(
        Near(later->palette().color(QPalette::Disabled, QPalette::ButtonText), {128, 128, 128}, 0));
}

}  // namespace
}  // namespace kandrel
