/*
 * Converts Money to and from decimal text in scientific notation. FormatReal takes the amount's
 * integer units, keeps their first 15 digits and rounds on the next one, then places the point
 * after the first digit, with the exponent offset by the 8 unit decimals. ParseReal trims blanks,
 * reads an optional sign, the significant digits and how many stand before the point, and an
 * optional exponent. It then rebuilds the unit count digit by digit, refusing overflow.
 */
#include "core/real_number_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace velmaro {
namespace {

// One digit before the point and 14 after it make the 15 significant digits.
constexpr int kRealMantissaDigits = 15;
constexpr int kUnitDecimals = 8; // Money counts 10^-8 euro

bool isBlankOrControl(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::string FormatReal(Money amount)
{
    const std::int64_t units = amount.units();
    // Zero has no first significant digit to place, so it gets its fixed text.
    if (units == 0)
        return " 0.00000000000000E+0000";
    // Through unsigned, so that the most negative amount has a magnitude too.
    const std::uint64_t magnitude =
        units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);

    const std::string digits = std::to_string(magnitude);
    // For example, 1530 euro is 153000000000 units, 12 digits, so the exponent is 12 - 1 - 8 = 3.
    int exponent = static_cast<int>(digits.size()) - 1 - kUnitDecimals;
    std::string mantissa = digits.substr(0, kRealMantissaDigits);
    // Rounding works on the magnitude and the sign is added afterwards, which makes it half away
    // from zero.
    if (digits.size() > kRealMantissaDigits && digits[kRealMantissaDigits] >= '5') {
        auto it = mantissa.rbegin();
        for (; it != mantissa.rend() && *it == '9'; ++it)
            *it = '0';
        if (it != mantissa.rend()) {
            ++*it;
        } else {
            // 9.99...95 becomes 10.0: one digit more before the point.
            mantissa.insert(mantissa.begin(), '1');
            // After the carry every digit is 0, so dropping the last one keeps 15 digits.
            mantissa.pop_back();
            ++exponent;
        }
    }
    // Pads amounts with fewer than 15 digits with trailing zeros.
    mantissa.resize(kRealMantissaDigits, '0');

    std::string text;
    text += units < 0 ? '-' : ' ';
    text += mantissa[0];
    text += '.';
    text.append(mantissa, 1);
    text += 'E';
    text += exponent < 0 ? '-' : '+';
    const std::string exponentDigits = std::to_string(exponent < 0 ? -exponent : exponent);
    // The exponent is zero-padded to four digits.
    text.append(4 - exponentDigits.size(), '0');
    text += exponentDigits;
    return text;
}

std::optional<Money> ParseReal(std::string_view text)
{
    while (!text.empty() && isBlankOrControl(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlankOrControl(text.back()))
        text.remove_suffix(1);

    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
        negative = text[pos++] == '-';

    // The mantissa's significant digits, and how many of them stand before the point (negative
    // when zeros follow the point before the first of them).
    std::string significant;
    // For "0.005", the two zeros after the point bring this to -2, and "5" is the only significant
    // digit, so the value is 0.5 × 10^-2.
    std::int64_t integerDigits = 0;
    bool anyDigit = false;
    bool afterPoint = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '.' && !afterPoint) {
            afterPoint = true;
        } else if (isDigit(c)) {
            anyDigit = true;
            // Leading zeros before the point are skipped and leave the count unchanged.
            if (significant.empty() && c == '0') {
                if (afterPoint)
                    --integerDigits;
            } else {
                significant += c;
                if (!afterPoint)
                    ++integerDigits;
            }
        } else {
            // Whatever follows must be an exponent marker or the end of the text, as checked
            // below.
            break;
        }
    }
    if (!anyDigit)
        return std::nullopt;

    // The exponent is clamped well beyond any amount's range, so that a long run of digits
    // cannot overflow it.
    constexpr std::int64_t kExponentClamp = 1'000'000;
    std::int64_t exponent = 0;
    if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
            negativeExponent = text[pos++] == '-';
        const std::size_t start = pos;
        for (; pos < text.size() && isDigit(text[pos]); ++pos)
            exponent = std::min(exponent * 10 + (text[pos] - '0'), kExponentClamp);
        if (pos == start)
            return std::nullopt;
        if (negativeExponent)
            exponent = -exponent;
    }
    if (pos != text.size())
        return std::nullopt;
    // Only zeros were given, so the value is zero whatever the exponent.
    if (significant.empty())
        return Money();

    // Digits of the amount in units that stand before the units' point.
    const std::int64_t unitDigits = integerDigits + exponent + kUnitDecimals;
    // int64 holds at most 19 decimal digits.
    if (unitDigits > std::numeric_limits<std::int64_t>::digits10 + 1)
        return std::nullopt;
    // A value below a tenth of a unit rounds to zero. With unitDigits equal to 0, the first digit
    // alone decides the rounding below.
    if (unitDigits < 0)
        return Money();

    constexpr std::uint64_t kMaxMagnitude = std::numeric_limits<std::int64_t>::max();
    const auto wholeDigits = static_cast<std::size_t>(unitDigits);
    std::uint64_t magnitude = 0;
    for (std::size_t i = 0; i < wholeDigits; ++i) {
        const unsigned digit = i < significant.size() ? unsigned(significant[i] - '0') : 0u;
        // Keeping the magnitude at or below int64's maximum lets the negation below fit.
        if (magnitude > (kMaxMagnitude - digit) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    // The first dropped digit decides the rounding.
    if (wholeDigits < significant.size() && significant[wholeDigits] >= '5') {
        if (magnitude == kMaxMagnitude)
            return std::nullopt;
        ++magnitude;
    }
    const auto units = static_cast<std::int64_t>(magnitude);
    return Money::fromUnits(negative ? -units : units);
}

} // namespace velmaro
