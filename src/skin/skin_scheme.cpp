// The scheme table: one row per slot, one column per skin number 1 to 6, values R,G,B.
#include "skin/skin_scheme.h"

#include <cmath>

namespace kandrel {
namespace {

using Four = std::array<Rgb, 4>;  // states normal / pointer over / pressed with focus / disabled
// Column count of every table below; SkinSchemeFor reads column skinNumber - 1, so skin 1 is
// column 0 and skin 6 is column 5.
constexpr int kSchemes = 6;

// clang-format off
//                                  1               2               3               4               5               6
constexpr Rgb kBackground[kSchemes] = {{202,225,243}, {200,210,240}, {200,210,240}, {250,230,230}, {252,253,254}, {232,232,232}};
constexpr Rgb kText[kSchemes]       = {{2,2,2},       {1,1,1},       {1,1,1},       {150,50,250},  {2,2,2},       {10,0,0}};
constexpr Rgb kAccent[kSchemes]     = {{7,169,19},    {68,109,176},  {68,109,176},  {7,169,19},    {67,162,15},   {63,117,230}};
constexpr Rgb kFrame[kSchemes]      = {{0,81,150},    {38,49,129},   {38,49,129},   {250,100,100}, {112,112,112}, {35,37,45}};
constexpr Rgb kCaptionText[kSchemes] = {{255,255,255}, {255,255,255}, {255,255,255}, {255,255,255}, {255,255,255}, {255,255,255}};

// Each row holds four colours indexed by FaceState: kFaceNormal, kFaceHover, kFacePressedFocus,
// kFaceDisabled. DrawFace pairs kFaceTop[k] with kFaceBottom[k] of the same state as the two ends
// of a push-button face.
constexpr Four kFaceTop[kSchemes] = {
    /* 1 */ {{{255,255,255}, {250,240,150}, {177,208,234}, {245,245,245}}},
    /* 2 */ {{{252,252,252}, {234,246,253}, {167,217,245}, {245,245,245}}},
    /* 3 */ {{{252,252,252}, {234,246,253}, {167,217,245}, {245,245,245}}},
    /* 4 */ {{{250,250,250}, {250,250,100}, {250,220,220}, {245,245,245}}},
    /* 5 */ {{{165,205,220}, {26,148,193},  {115,155,130}, {245,245,245}}},
    /* 6 */ {{{250,250,250}, {250,250,150}, {205,205,205}, {245,245,245}}},
};
// The disabled column is the same grey in every scheme; SkinScheme::DisabledText returns it, so
// disabled text and disabled borders share that colour.
constexpr Four kFaceBottom[kSchemes] = {
    /* 1 */ {{{177,208,234}, {160,237,246}, {255,255,255}, {128,128,128}}},
    /* 2 */ {{{207,207,207}, {167,217,245}, {234,246,253}, {128,128,128}}},
    /* 3 */ {{{207,207,207}, {167,217,245}, {234,246,253}, {128,128,128}}},
    /* 4 */ {{{250,220,220}, {250,220,220}, {250,250,250}, {128,128,128}}},
    /* 5 */ {{{26,148,193},  {165,205,220}, {26,108,153},  {128,128,128}}},
    /* 6 */ {{{235,235,235}, {235,235,215}, {250,250,250}, {128,128,128}}},
};
constexpr Four kCaptionTop[kSchemes] = {
    /* 1 */ {{{71,208,243},  {84,255,255},  {84,255,255},  {245,245,245}}},
    /* 2 */ {{{152,183,234}, {185,226,253}, {82,103,184},  {245,245,245}}},
    /* 3 */ {{{152,183,234}, {185,226,253}, {82,103,184},  {245,245,245}}},
    /* 4 */ {{{250,200,200}, {250,250,100}, {250,220,220}, {245,245,245}}},
    /* 5 */ {{{121,191,219}, {26,148,193},  {115,155,130}, {245,245,245}}},
    /* 6 */ {{{102,104,112}, {2,182,252},   {76,78,86},    {245,245,245}}},
};
constexpr Four kCaptionBottom[kSchemes] = {
    /* 1 */ {{{57,189,235},  {46,229,235},  {46,229,235},  {128,128,128}}},
    /* 2 */ {{{37,50,129},   {67,97,165},   {7,10,69},     {128,128,128}}},
    /* 3 */ {{{37,50,129},   {67,97,165},   {7,10,69},     {128,128,128}}},
    /* 4 */ {{{250,180,180}, {250,220,220}, {250,250,250}, {128,128,128}}},
    /* 5 */ {{{85,157,187},  {165,205,220}, {26,108,153},  {128,128,128}}},
    /* 6 */ {{{76,78,86},    {76,78,86},    {2,182,252},   {128,128,128}}},
};

// Menu colours, entries 0 to 12 (entry 13, the highlight mode, is 1 in every scheme).
constexpr Rgb kMenu[13][kSchemes] = {
    /*  0 */ {{25,85,95},    {38,49,129},   {38,49,129},   {250,100,100}, {112,112,112}, {35,37,45}},
    /*  1 */ {{0,180,250},   {138,149,129}, {138,149,129}, {250,200,200}, {148,255,255}, {135,137,145}},
    /*  2 */ {{204,233,253}, {152,183,234}, {152,183,234}, {250,150,150}, {204,233,253}, {185,185,185}},
    /*  3 */ {{182,222,249}, {182,182,209}, {182,182,209}, {250,120,120}, {182,222,249}, {215,215,185}},
    /*  4 */ {{202,225,243}, {200,210,240}, {200,210,240}, {250,230,230}, {252,253,254}, {232,232,232}},
    /*  5 */ {{248,248,255}, {248,248,255}, {248,248,255}, {248,248,255}, {245,248,249}, {228,248,255}},
    /*  6 */ {{0,21,36},     {0,0,0},       {0,0,0},       {150,50,250},  {0,21,36},     {10,0,0}},
    /*  7 */ {{128,128,128}, {128,128,128}, {128,128,128}, {128,128,128}, {128,128,128}, {128,128,128}},
    /*  8 */ {{255,255,255}, {255,255,255}, {255,255,255}, {255,255,255}, {255,55,255},  {10,0,180}},
    /*  9 */ {{187,225,247}, {187,225,247}, {187,225,247}, {250,100,100}, {187,225,247}, {35,37,45}},
    /* 10 */ {{255,255,255}, {255,255,255}, {255,255,255}, {255,255,255}, {255,255,255}, {255,255,255}},
    /* 11 */ {{0,185,237},   {130,210,240}, {130,210,240}, {250,150,80},  {175,235,252}, {185,185,215}},
    /* 12 */ {{0,177,216},   {100,200,200}, {100,200,200}, {250,180,80},  {225,255,252}, {235,235,235}},
};
// Every column is 1, so DrawMenuHighlight always takes the top-to-middle-to-bottom gradient; the
// flat mixed fill is reached only if a value here changes.
constexpr int kMenuHighlightMode[kSchemes] = {1, 1, 1, 1, 1, 1};

// Factors 14/15 (blend) and 16/17 (push-button gradient, upper and lower half).
constexpr float kBlend[kSchemes][2]        = {{0.97f,0.95f}, {0.88f,0.68f}, {0.88f,0.68f}, {0.97f,0.95f}, {0.97f,0.95f}, {0.88f,0.68f}};
// DrawFace uses these factors for the colour at the face's middle. With factor 0.88 on scheme 2's
// normal face, (0.88*207 + 0.88*252) / 2 = 201.96 truncates to 201, darker than both ends (252 and
// 207), so a factor below 1 darkens the seam.
constexpr float kButtonFactor[kSchemes][2] = {{0.97f,0.97f}, {0.88f,0.78f}, {0.88f,0.78f}, {0.97f,0.97f}, {0.88f,0.68f}, {0.88f,0.78f}};
// Entry 18, the highlight colour; {} where the scheme has 0.
constexpr std::optional<Rgb> kHighlight[kSchemes] = {Rgb{158,249,255}, {}, {}, Rgb{250,220,220}, Rgb{181,254,254}, {}};
// Entry 19: the push-button border is the mixed Frame, except where it is the unmixed one.
constexpr bool kBorderIsPureFrame[kSchemes] = {false, false, false, false, true, false};
// clang-format on

}  // namespace

// Averages the two colours channel by channel and scales the average by factor. With the default
// factor 1, {0,81,150} and white give {127,168,202}: 127.5, 168 and 202.5 truncated.
Rgb MixColours(Rgb a, Rgb b, float factor) {
    const double f = factor;
    auto channel = [f](std::uint8_t x, std::uint8_t y) {
        // The sum is formed in double before the cast, so 255 + 255 cannot wrap the 8-bit channel;
        // with the factors in the tables, all at most 1, the result stays within 0 to 255.
        return static_cast<std::uint8_t>(std::trunc((f * x + f * y) / 2.0));
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

std::optional<SkinScheme> SkinSchemeFor(int skinNumber) {
    // Zero, negative numbers such as -1, and 7 upward get no scheme, which StartSkinEngine treats
    // as a refused start.
    if (skinNumber < 1 || skinNumber > kSchemes) return std::nullopt;
    const int i = skinNumber - 1;
    SkinScheme s;
    s.number = skinNumber;
    s.background = kBackground[i];
    s.text = kText[i];
    s.accent = kAccent[i];
    s.framePure = kFrame[i];
    // The frame is lightened halfway towards white once here, so skin 1's {0,81,150} becomes
    // {127,168,202}. framePure keeps the table value for the places that need the strong colour.
    s.frame = MixColours(kFrame[i], Rgb{255, 255, 255});
    s.captionText = kCaptionText[i];
    s.faceTop = kFaceTop[i];
    s.faceBottom = kFaceBottom[i];
    s.captionTop = kCaptionTop[i];
    s.captionBottom = kCaptionBottom[i];
    // Copies entries 0 to 12 only; entry 13, the highlight mode, is kept in menuHighlightMode
    // instead.
    for (int e = 0; e < 13; ++e) s.menu[e] = kMenu[e][i];
    s.menuHighlightMode = kMenuHighlightMode[i];
    s.blend[0] = kBlend[i][0];
    s.blend[1] = kBlend[i][1];
    s.buttonUpperFactor = kButtonFactor[i][0];
    s.buttonLowerFactor = kButtonFactor[i][1];
    s.highlight = kHighlight[i];
    // Only skin 5 borders push buttons with the unmixed frame; the other skins use the lightened
    // one.
    s.buttonBorder = kBorderIsPureFrame[i] ? s.framePure : s.frame;
    return s;
}

}  // namespace kandrel
