// The six colour schemes of the skin: the colours and factors each scheme paints with, and the
// colour mixing rule they are derived by.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace kandrel {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Per channel trunc((f * a + f * b) / 2); f = 1 is the plain average.
Rgb MixColours(Rgb a, Rgb b, float factor = 1.0f);

// Push-button face states, the index of FaceTop/FaceBottom.
enum FaceState { kFaceNormal = 0, kFaceHover = 1, kFacePressedFocus = 2, kFaceDisabled = 3 };

// Menu colour entries the painting reads (the others are kept as the scheme gives them).
enum MenuColour {
    kMenuFrame = 0,
    kMenuBarBackground = 4,
    kMenuPopupBackground = 5,
    kMenuText = 6,
    kMenuGreyText = 7,
    kMenuHighlightText = 8,
    kMenuSeparator = 9,
    kMenuHighlightFrom = 11,
    kMenuHighlightTo = 12,
};

struct SkinScheme {
    int number = 0;
    Rgb background;
    Rgb text;
    Rgb accent;
    Rgb frame;      // mixed half with white, as the scheme is loaded
    Rgb framePure;  // the scheme's own value
    Rgb captionText;
    std::array<Rgb, 4> faceTop, faceBottom;
    std::array<Rgb, 4> captionTop, captionBottom;
    std::array<Rgb, 13> menu;
    // 1: the menu highlight is a gradient from entry 11 to 12 and back; 0: their mix, framed.
    int menuHighlightMode = 1;
    float blend[2] = {0, 0};
    float buttonUpperFactor = 0, buttonLowerFactor = 0;
    std::optional<Rgb> highlight;  // absent where the scheme gives 0
    Rgb buttonBorder;

    Rgb LightBackground() const { return MixColours(background, Rgb{255, 255, 255}); }
    Rgb DisabledText() const { return faceBottom[kFaceDisabled]; }
};

// The scheme of a skin number 1 to 6; nothing for any other number.
std::optional<SkinScheme> SkinSchemeFor(int skinNumber);

}  // namespace kandrel
