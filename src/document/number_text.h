// The cell text rules: how numbers become cell texts and are read back, locale-independent.
// Every conversion between numbers and texts in the program goes through this header.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kandrel {

// "%d"
std::string FormatInt(long long value);
// "%.13g": shortest form with up to 13 significant digits.
std::string FormatReal(double value);
// The same text written into `out`; returns its length.
std::size_t FormatRealTo(double value, char (&out)[32]);
// FormatRealTo of `micrometres` / 1e6, the millimetres a drawing keeps, from the whole number:
// the same text without the search for the decimal exponent.
std::size_t FormatMicrometresTo(long long micrometres, char (&out)[32]);
// "%.6g" of a single-precision value.
std::string FormatSingle(float value);
// printf-style "%.<digits>f" without the process locale.
std::string FormatFixed(double value, int digits);

// Turns full-width characters into their half-width forms (the GBK full-width block, the
// ideographic blank, the full-width tilde and the two stars); everything else stays.
std::string FoldFullWidth(std::string_view text);

// Leading decimal integer after the full-width fold: blanks, sign, digits; 0 when none.
// Saturates at the 32-bit range as the cells hold ints.
int ReadInt(std::string_view text);
// Leading decimal number after the full-width fold: blanks, sign, digits, point, fraction,
// exponent; 0 when none.
double ReadReal(std::string_view text);

// A real assigned to an integer is truncated toward zero; out-of-range values saturate.
int TruncToInt(double value);

// Reals are compared with a tolerance of 1e-7.
constexpr double kRealTolerance = 1e-7;
inline bool RealGreater(double a, double b) { return a - b > kRealTolerance; }
// A view coordinate as a pixel: truncated toward zero, where a value within the tolerance
// short of a whole pixel (the last bit of a division) counts as that pixel.
inline int PixelOf(double v) { return TruncToInt(v + (v < 0 ? -kRealTolerance : kRealTolerance)); }
inline bool RealLess(double a, double b) { return b - a > kRealTolerance; }
inline bool RealEqual(double a, double b) {
    return a - b <= kRealTolerance && b - a <= kRealTolerance;
}

// Rounds half away from zero to the given number of decimal places.
double RoundHalfAway(double value, int places);

// A drawing coordinate (millimetres) as every label measures it: rounded to a hundredth of a
// millimetre (three places of the 10 mm drawing unit), whatever the view.
double MeasuredMillimetres(double mm);
// The length between two drawing coordinates as labels, the panel and the lists give it.
double MeasuredLength(double from, double to);
std::string LengthText(double from, double to);

}  // namespace kandrel
