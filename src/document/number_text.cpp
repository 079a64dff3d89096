/*
 * Converts numbers to cell texts and back without the process locale, built on std::to_chars and
 * std::from_chars. FormatRealTo writes reals in the usual drawing range from one scaled 13-digit
 * integer and hands everything else to ToCharsGeneral. FormatMicrometresTo writes whole
 * micrometres directly and falls back to FormatRealTo. ReadInt and ReadReal first pass the text
 * through Folded, which calls FoldFullWidth only for text with non-ASCII bytes, then parse a
 * leading number and clamp results that are out of range. The measuring helpers round each
 * coordinate with RoundHalfAway before any length is formed.
 */
#include "document/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace kandrel {

namespace {

// NaN and the infinities are spelled here, so their text does not depend on to_chars. The
// precision counts significant digits as "%.*g" does. The callers pass 6 or 13, which fit well
// within the 64 bytes.
std::string ToCharsGeneral(double value, int precision) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buffer[64];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    return std::string(buffer, result.ptr);
}

// Texts with no byte above 0x7F (nearly every cell) hold nothing to fold: they are read where
// they are.
std::string_view Folded(std::string_view text, std::string& storage) {
    // The returned view points either into `text` or into `storage`, so the caller's storage must
    // outlive every use of it.
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return storage = FoldFullWidth(text);
    return text;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string FormatInt(long long value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Larger than any 13 digits: marks a product too near a tie to round here.
constexpr std::uint64_t kNoDigits = 20000000000000ULL;

std::size_t FormatRealTo(double value, char (&out)[32]) {
    // Every coordinate a drawing reads or writes passes here: for the magnitudes drawings hold
    // the 13 digits come from one multiplication, exact unless the product lies within a hair
    // of a rounding tie; those and all other values take the general routine.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
                                         1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};
    const double a = std::fabs(value);
    // Only magnitudes from 1e-4 up to just below 1e12 take the fast path. The guessed e then stays
    // within -4..11, so 12 - e indexes kPowers within 1..16.
    if (a >= 1e-4 && a < 1e12) {
        int e = 0;  // 10^e <= a < 10^(e+1), as far as the table tells; a wrong guess falls back
        if (a >= 1) {
            while (e < 11 && a >= kPowers[e + 1]) ++e;
        } else {
            e = -1;
            while (e > -4 && a * kPowers[-e] < 1) --e;
        }
        // scaled carries 13 significant digits before the point: for 123.456, e = 2 and scaled =
        // 123.456 × 1e10 ≈ 1234560000000.
        const double scaled = a * kPowers[12 - e];
        // A misjudged e leaves scaled outside [1e12, 1e13), and the value goes to the general
        // routine.
        if (scaled >= 1e12 && scaled < 1e13) {
            std::uint64_t n = static_cast<std::uint64_t>(scaled);
            const double fraction = scaled - static_cast<double>(n);
            // Within 0.01 of .5 the product may lie on either side of the true tie. n is then
            // pushed past 13 digits so that the check below rejects it; otherwise the fraction
            // rounds n to nearest.
            if (std::fabs(fraction - 0.5) < 0.01) n = kNoDigits;
            n += fraction > 0.5 ? 1 : 0;
            // This check also fails when rounding up carries 9999999999999 to 10^13, which needs
            // one more digit than the fixed layout holds.
            if (n < 10000000000000ULL) {
                // Two digits a step from a table of the hundred pairs.
                static constexpr char kPairs[] =
                    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                    "8081828384858687888990919293949596979899";
                // The low eight digits and the high five in 32-bit arithmetic, which is cheaper.
                char digits[14];
                std::uint32_t low = static_cast<std::uint32_t>(n % 100000000);
                std::uint32_t high = static_cast<std::uint32_t>(n / 100000000);
                // Fills digits[12] down to digits[5], two at a time in four pairs.
                for (int i = 12; i > 5; i -= 2, low /= 100) {
                    const std::uint32_t pair = low % 100;
                    digits[i] = kPairs[2 * pair + 1];
                    digits[i - 1] = kPairs[2 * pair];
                }
                // Fills digits[4] down to digits[1]. The single digit left in high is the leading
                // one, nonzero because n is at least 10^12.
                for (int i = 4; i > 0; i -= 2, high /= 100) {
                    const std::uint32_t pair = high % 100;
                    digits[i] = kPairs[2 * pair + 1];
                    digits[i - 1] = kPairs[2 * pair];
                }
                digits[0] = static_cast<char>('0' + high);
                // Trailing zeros are dropped, and digits[0] is never zero, so at least one digit
                // remains; for 123.456, last = 5.
                int last = 12;
                while (last > 0 && digits[last] == '0') --last;
                char* p = out;
                if (value < 0) *p++ = '-';
                // For a ≥ 1 the first e + 1 digits are the integer part, and a point appears only
                // if digits remain: 123.456 gives "123", ".", "456".
                if (e >= 0) {
                    for (int i = 0; i <= e; ++i) *p++ = digits[i];
                    if (last > e) *p++ = '.';
                    for (int i = e + 1; i <= last; ++i) *p++ = digits[i];
                } else {
                    *p++ = '0';
                    *p++ = '.';
                    // Below 1 the text is "0." followed by -e - 1 zeros: for 0.00125, e = -3, so
                    // "0.00" then "125".
                    for (int i = 0; i < -e - 1; ++i) *p++ = '0';
                    for (int i = 0; i <= last; ++i) *p++ = digits[i];
                }
                return static_cast<std::size_t>(p - out);
            }
        }
    }
    // Zero, values outside the fast range, near-ties and misjudged exponents come here. The array
    // reference keeps sizeof out at 32, which bounds the copy.
    const std::string text = ToCharsGeneral(value, 13);
    text.copy(out, sizeof out);
    return text.size();
}

std::size_t FormatMicrometresTo(long long micrometres, char (&out)[32]) {
    // The magnitude is taken in unsigned arithmetic, so the most negative long long negates
    // without overflow.
    const unsigned long long a =
        micrometres < 0 ? 0ULL - static_cast<unsigned long long>(micrometres) : micrometres;
    // Below 0.0001 "%.13g" turns to an exponent and from 13 digits on it rounds: those take the
    // general road.
    if (a < 100 || a >= 10'000'000'000'000ULL)
        return FormatRealTo(static_cast<double>(micrometres) / 1e6, out);
    char digits[20];
    int n = 0;
    // Whole millimetres are collected least significant digit first and then written reversed; for
    // 1234500 µm, whole is 1.
    for (unsigned long long whole = a / 1'000'000; whole; whole /= 10)
        digits[n++] = static_cast<char>('0' + whole % 10);
    char* p = out;
    if (micrometres < 0) *p++ = '-';
    // A value under one millimetre still gets its leading zero, as in "0.05".
    if (n == 0) *p++ = '0';
    while (n) *p++ = digits[--n];
    unsigned long long fraction = a % 1'000'000;
    if (fraction) {
        *p++ = '.';
        // Trailing zeros of the six micrometre places are stripped and places shrinks with them.
        // 234500 becomes 2345 with four places, giving "1.2345"; 50000 becomes 5 with two places,
        // giving "0.05".
        int places = 6;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --places;
        }
        // Digits are written from the last place backwards, so zeros at the front of the fraction,
        // as in ".05", are kept.
        for (int i = places - 1; i >= 0; --i, fraction /= 10) p[i] = static_cast<char>('0' + fraction % 10);
        p += places;
    }
    return static_cast<std::size_t>(p - out);
}

std::string FormatReal(double value) {
    char buffer[32];
    return std::string(buffer, FormatRealTo(value, buffer));
}

// Widening a float to double is exact, so six significant digits print as they would from the
// float itself.
std::string FormatSingle(float value) { return ToCharsGeneral(static_cast<double>(value), 6); }

std::string FormatFixed(double value, int digits) {
    // Non-finite values take the general spelling. A digit count too large for the 400 bytes makes
    // to_chars report an error, and the value is then written with 13 general digits. Negative
    // counts act as zero.
    if (std::isnan(value) || std::isinf(value)) return ToCharsGeneral(value, 6);
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                digits < 0 ? 0 : digits);
    if (result.ec != std::errc()) return ToCharsGeneral(value, 13);
    return std::string(buffer, result.ptr);
}

// The fold is defined on GBK byte pairs; here it acts on the UTF-8 of the characters those
// pairs decode to: A3A1..A3FE -> U+FF01..U+FF5E except A3A4 (U+FFE5) and A3FE (U+FFE3),
// A1A1 -> U+3000, A1AB -> U+FF5E, A1EE/A1EF -> U+2606/U+2605.
std::string FoldFullWidth(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Only three-byte UTF-8 sequences can carry the folded characters. The code point comes
        // from the lead byte's low four bits and six bits of each following byte: EF BC A1 gives
        // U+FF21.
        if (c >= 0xE0 && c < 0xF0 && i + 2 < text.size()) {
            unsigned cp = ((c & 0x0F) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3F) << 6) |
                          (static_cast<unsigned char>(text[i + 2]) & 0x3F);
            char replacement = 0;
            // The full-width block maps by offset: 0xFF21 - 0xFF01 + 0x21 = 0x41, 'A'. U+FF04 is
            // left out because '$' comes from U+FFE5 instead.
            if (cp >= 0xFF01 && cp <= 0xFF5D && cp != 0xFF04) {
                replacement = static_cast<char>(cp - 0xFF01 + 0x21);
            } else if (cp == 0xFFE5) {
                replacement = '$';  // A3A4
            } else if (cp == 0xFFE3) {
                replacement = '~';  // A3FE
            } else if (cp == 0x3000) {
                replacement = ' ';
            } else if (cp == 0xFF5E) {
                replacement = '~';  // A1AB
            } else if (cp == 0x2606 || cp == 0x2605) {
                replacement = '*';
            }
            if (replacement != 0) {
                out.push_back(replacement);
                i += 3;
                continue;
            }
            // Other three-byte characters are copied whole. Every other byte goes over one at a
            // time, so ASCII, two-byte and four-byte sequences pass unchanged.
            out.append(text.substr(i, 3));
            i += 3;
            continue;
        }
        out.push_back(static_cast<char>(c));
        ++i;
    }
    return out;
}

// Parsing stops at the first non-digit and ignores the rest, so "12abc" reads 12 and a lone sign
// reads 0.
int ReadInt(std::string_view text) {
    std::string storage;
    const std::string_view folded = Folded(text, storage);
    size_t i = 0;
    while (i < folded.size() && IsBlank(folded[i])) ++i;
    bool negative = false;
    if (i < folded.size() && (folded[i] == '+' || folded[i] == '-')) negative = folded[i++] == '-';
    long long value = 0;
    while (i < folded.size() && IsDigit(folded[i])) {
        // Once the value passes 2^40, further digits are consumed but not added. This keeps the
        // long long far from overflow while the value is still beyond any int, so "-99999999999"
        // clamps to INT_MIN.
        if (value <= 1LL << 40) value = value * 10 + (folded[i] - '0');
        ++i;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

double ReadReal(std::string_view text) {
    std::string storage;
    const std::string_view folded = Folded(text, storage);
    size_t i = 0;
    while (i < folded.size() && IsBlank(folded[i])) ++i;
    size_t start = i;
    if (i < folded.size() && (folded[i] == '+' || folded[i] == '-')) ++i;
    // digits counts both integer and fraction digits, so ".5" and "5." are numbers, but "." and
    // "-" read 0.
    size_t digits = 0;
    while (i < folded.size() && IsDigit(folded[i])) ++i, ++digits;
    if (i < folded.size() && folded[i] == '.') {
        ++i;
        while (i < folded.size() && IsDigit(folded[i])) ++i, ++digits;
    }
    if (digits == 0) return 0.0;
    size_t end = i;
    // An exponent is taken only when at least one digit follows its optional sign, so "2e" and
    // "2e+" read as 2.
    if (i < folded.size() && (folded[i] == 'e' || folded[i] == 'E')) {
        size_t j = i + 1;
        if (j < folded.size() && (folded[j] == '+' || folded[j] == '-')) ++j;
        if (j < folded.size() && IsDigit(folded[j])) {
            while (j < folded.size() && IsDigit(folded[j])) ++j;
            end = j;
        }
    }
    // from_chars takes no leading '+'.
    if (folded[start] == '+') ++start;
    double value = 0.0;
    auto result = std::from_chars(folded.data() + start, folded.data() + end, value);
    // Underflow is told apart from overflow by an "e-" in the text. "1e-400" reads 0 and "-1e400"
    // reads negative infinity, with the sign kept in both cases.
    if (result.ec == std::errc::result_out_of_range) {
        bool negative = folded[start] == '-';
        // Underflow reads as zero, overflow as infinity, as strtod gives.
        std::string_view digitsText(folded.data() + start, end - start);
        bool tiny = digitsText.find("e-") != std::string_view::npos ||
                    digitsText.find("E-") != std::string_view::npos;
        double magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        return negative ? -magnitude : magnitude;
    }
    return value;
}

// Values between the limits truncate toward zero through the cast, so -2.7 gives -2. Comparing
// before the cast keeps out-of-range doubles from reaching it.
int TruncToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Rounding mm / 10 to three places keeps hundredths of a millimetre: 12.3456 becomes 1.23456,
// rounds to 1.235 and returns 12.35.
double MeasuredMillimetres(double mm) { return 10 * RoundHalfAway(mm / 10, 3); }

// Each end is rounded before subtracting, so the length equals the difference of the two measured
// coordinates rather than a rounded raw difference.
double MeasuredLength(double from, double to) {
    return MeasuredMillimetres(to) - MeasuredMillimetres(from);
}

std::string LengthText(double from, double to) { return FormatReal(MeasuredLength(from, to)); }

double RoundHalfAway(double value, int places) {
    // Labels and openings round every coordinate: a table instead of pow for the usual places.
    static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    const double factor =
        places >= 0 && places < 10 ? kPowers[places] : std::pow(10.0, places);
    double scaled = value * factor;
    // The magnitude is rounded and copysign restores the sign, so halves go away from zero (-2.5
    // becomes -3 at zero places) and a zero result keeps a negative sign. Places outside 0..9,
    // including negative ones that round to tens, use std::pow.
    double rounded = std::floor(std::fabs(scaled) + 0.5);
    return std::copysign(rounded / factor, value);
}

}  // namespace kandrel
