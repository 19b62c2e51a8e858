/*
 * Tests Money, a signed 64-bit amount in 10^-8 euro, with its text forms, rounding and overflow
 * checks, and the licence-number parser. Arithmetic keeps the full precision and rounds, half away
 * from zero, only when an amount is written or rounded to the cent. An operation whose exact
 * result would leave the 64-bit range throws OrderError instead of wrapping, and the net-sum
 * helper adds a lower limit of its own. ParseLicenceNo is the zero-defaulting form of
 * TryParseLicenceNo, so each parse case checks both.
 */
#include "core/money.h"

#include "core/errors.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>

namespace velmaro {
namespace {

struct TextCase {
    std::int64_t units;
    const char* text;
};

// Amounts as 10^-8 euro, so the half-cent boundaries can be hit exactly.
constexpr std::int64_t kEuro = Money::kUnitsPerEuro;
// With 10^8 units per euro a cent is 10^6 units, so 5 * kCent / 10 is exactly half a cent.
constexpr std::int64_t kCent = Money::kUnitsPerCent;

TEST(MoneyText, RoundsToTheCentWithTwoDecimalsAndGroupedThousands)
{
    const TextCase cases[] = {
        {0, "0.00"},
        {4 * kCent / 10, "0.00"},     // 0.004
        {5 * kCent / 10, "0.01"},     // 0.005 rounds up
        {5 * kCent / 10 - 1, "0.00"}, // just below the half cent
        {5 * kCent / 100, "0.00"},    // 0.0005
        {40 * kEuro, "40.00"},
        {999 * kEuro, "999.00"},
        {1000 * kEuro, "1,000.00"},
        {1234 * kEuro + 50 * kCent, "1,234.50"},
        {12345 * kEuro + 67 * kCent + 8 * kCent / 10, "12,345.68"},
        {123456 * kEuro + 78 * kCent, "123,456.78"},
        {999999 * kEuro + 99 * kCent + 6 * kCent / 10, "1,000,000.00"},
        {1'500'000 * kEuro, "1,500,000.00"},
        {1'234'567'890 * kEuro + 12 * kCent, "1,234,567,890.12"},
        {-(1234 * kEuro + 50 * kCent), "-1,234.50"},
        {-(5 * kCent / 10), "-0.01"}, // half away from zero
        {-(4 * kCent / 10), "0.00"},  // no "-0.00"
        {-1, "0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MoneyText(Money::fromUnits(c.units)), c.text) << c.units;
}

TEST(MoneyText, ExtremesOfTheRangeDoNotOverflow)
{
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    // The largest amount is 92,233,720,368.54775807 EUR; it rounds up to .55 without leaving the
    // range, and the smallest, one unit larger in size, gives the mirror text.
    EXPECT_EQ(MoneyText(Money::fromUnits(kMax)), "92,233,720,368.55");
    EXPECT_EQ(MoneyText(Money::fromUnits(kMin)), "-92,233,720,368.55");
}

TEST(MoneyText, UsesTheGivenSeparators)
{
    const Money amount = Money::fromCents(123'456'789); // 1,234,567.89
    // The pair is the thousands separator, then the decimal mark; an empty thousands separator
    // writes no grouping at all.
    EXPECT_EQ(MoneyText(amount, {".", ","}), "1.234.567,89");
    EXPECT_EQ(MoneyText(amount, {"", "."}), "1234567.89");
    // Multi-byte separators: a no-break space and a narrow no-break space.
    EXPECT_EQ(MoneyText(amount, {"\u00A0", ","}), "1\u00A0234\u00A0567,89");
    // Separators are inserted whole, whatever their length in UTF-8 bytes, for negative amounts
    // too.
    EXPECT_EQ(MoneyText(Money::fromCents(-123457), {"\u202F", "\u066B"}), "-1\u202F234\u066B57");
    EXPECT_EQ(MoneyTextEur(Money::fromEuros(40), {".", ","}), "40,00 EUR");
}

TEST(MoneyText, EurAppendsTheCurrency)
{
    EXPECT_EQ(MoneyTextEur(Money::fromCents(257415)), "2,574.15 EUR");
    EXPECT_EQ(MoneyTextEur(Money()), "0.00 EUR");
}

TEST(Money, ScaledRoundsHalfAwayFromZero)
{
    EXPECT_EQ(Money::fromUnits(5).scaled(1, 10), Money::fromUnits(1));
    EXPECT_EQ(Money::fromUnits(4).scaled(1, 10), Money::fromUnits(0));
    EXPECT_EQ(Money::fromUnits(-5).scaled(1, 10), Money::fromUnits(-1));
    EXPECT_EQ(Money::fromUnits(-4).scaled(1, 10), Money::fromUnits(0));
    EXPECT_EQ(Money::fromUnits(15).scaled(-1, 10), Money::fromUnits(-2));
    EXPECT_EQ(Money::fromUnits(15).scaled(1, -10), Money::fromUnits(-2));
    // 7 * 3 / 2 is 10.5, and half away from zero gives 11; a negative numerator or denominator
    // negates the result, so 1.5 becomes -2 rather than -1.
    EXPECT_EQ(Money::fromUnits(7).scaled(3, 2), Money::fromUnits(11)); // 10.5
}

TEST(Money, DiscountsAndVatAreExactOnCentPrices)
{
    // 27.5 % off 741.00 is 537.225 exactly; rounding only happens when written.
    const Money discounted = Money::fromCents(74100).lessHalfPercent(55);
    // 741.00 EUR is 74,100,000,000 units; 55 half percent off leaves 72.5 %, exactly
    // 53,722,500,000 units.
    EXPECT_EQ(discounted.units(), 53'722'500'000);
    EXPECT_EQ(MoneyText(discounted), "537.23");
    // A negative discount is a surcharge: -50 % makes 1.5 times.
    EXPECT_EQ(Money::fromEuros(383).lessHalfPercent(-100), Money::fromCents(57450));
    // vat() takes 19 %: 100.01 * 0.19 is 19.0019 EUR, kept to the unit, and only roundedToCent
    // brings it to 19.00.
    EXPECT_EQ(Money::fromCents(10001).vat(), Money::fromUnits(1'900'190'000));
    EXPECT_EQ(Money::fromCents(10001).vat().roundedToCent(), Money::fromCents(1900));
    // Half a cent below zero rounds away from zero to -0.01.
    EXPECT_EQ(Money::fromUnits(-500'000).roundedToCent(), Money::fromCents(-1));
}

TEST(Money, ScalingLargeAmountsDoesNotOverflow)
{
    // units * 119 passes the 64-bit range at about 775 million euros.
    const Money large = Money::fromEuros(50'000'000'000);
    EXPECT_EQ(large.scaled(119, 100), Money::fromEuros(59'500'000'000));
    EXPECT_EQ(large.vat(), Money::fromEuros(9'500'000'000));
    EXPECT_EQ(Money::fromEuros(-50'000'000'000).lessHalfPercent(90),
              Money::fromEuros(-27'500'000'000));
    // Half the maximum is max / 2 + 0.5 units, which rounds half away from zero to max / 2 + 1,
    // with no overflow on the way.
    EXPECT_EQ(Money::fromUnits(std::numeric_limits<std::int64_t>::max()).scaled(1, 2),
              Money::fromUnits(std::numeric_limits<std::int64_t>::max() / 2 + 1));
}

TEST(Money, WhatWouldOverflowThrowsInstead)
{
    const Money top = Money::fromUnits(std::numeric_limits<std::int64_t>::max());
    const Money one = Money::fromUnits(1);
    EXPECT_THROW(top + one, OrderError);
    // The first subtraction lands exactly on the 64-bit minimum; the second would go one below it.
    EXPECT_THROW(Money() - top - one - one, OrderError);
    EXPECT_THROW(top * 2, OrderError);
    // The minimum has no positive counterpart in 64 bits, so negating it throws.
    EXPECT_THROW((Money() - top - one) * -1, OrderError);
    // 92,233,720,369 euros times 10^8 units per euro lies above the 64-bit maximum.
    EXPECT_THROW(Money::fromEuros(92'233'720'369), OrderError);
    EXPECT_THROW(top.scaled(119, 100), OrderError);
    // Subtracting first keeps every step in range, so the round trip gives back the maximum.
    EXPECT_EQ(top - one + one, top);
    // A sum that lands exactly on kMaxNetSum is accepted; only going past it throws.
    EXPECT_EQ(NetSumPlus(kMaxNetSum - one, one, {}), kMaxNetSum);
    // The limit is named with the customer's separators.
    try {
        NetSumPlus(kMaxNetSum, one, {".", ","});
        // Reached only if NetSumPlus returns normally, which marks the test failed.
        ADD_FAILURE() << "no OrderError";
    } catch (const OrderError& error) {
        EXPECT_STREQ(error.what(), "The net sum would exceed 1.000.000.000,00 EUR");
    }
}

TEST(Money, RoundedCents)
{
    EXPECT_EQ(Money::fromUnits(kCent / 2).roundedCents(), 1);
    EXPECT_EQ(Money::fromUnits(kCent / 2 - 1).roundedCents(), 0);
    EXPECT_EQ(Money::fromUnits(-kCent / 2).roundedCents(), -1);
    EXPECT_EQ(Money::fromEuros(12).roundedCents(), 1200);
}

struct ParseCase {
    const char* text;
    std::optional<std::int32_t> value;
};

TEST(ParseLicenceNo, ReadsWholeIntegersOnly)
{
    // Leading blanks are skipped, trailing blanks and tabs are not, and a sign is allowed only for
    // decimal numbers. Hex numbers start with $, x, X, 0x or 0X and need at least one digit.
    // Decimal values must fit int32, while hex takes up to 32 bits read as two's complement, so
    // $FFFFFFFF is -1, $80000000 the minimum, and leading zeros beyond eight digits are allowed.
    const ParseCase cases[] = {
        {"4711", 4711},
        {"  4711", 4711},
        {"4711 ", std::nullopt},
        {" 4711 ", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"12a", std::nullopt},
        {"a12", std::nullopt},
        {"12.0", std::nullopt},
        {"1,000", std::nullopt},
        {"\t12", std::nullopt},
        {"0", 0},
        {"007", 7},
        // Signs: decimal only, one, directly before the digits.
        {"+42", 42},
        {"-42", -42},
        {"  -42", -42},
        {"-0", 0},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"- 1", std::nullopt},
        {"-$10", std::nullopt},
        {"-0x10", std::nullopt},
        // Hex prefixes, either case of digits.
        {"$ff", 255},
        {"$FF", 255},
        {"x1a", 26},
        {"X1A", 26},
        {"0x10", 16},
        {"0X10", 16},
        {"  $10", 16},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"$1G", std::nullopt},
        {"$ 1", std::nullopt},
        {"0xx1", std::nullopt},
        {"ff", std::nullopt},
        {"1F", std::nullopt},
        // 32-bit range edges.
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"$7FFFFFFF", 2147483647},
        {"$80000000", std::numeric_limits<std::int32_t>::min()},
        {"$FFFFFFFF", -1},
        {"$100000000", std::nullopt},
        {"$0000000000FF", 255},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TryParseLicenceNo(c.text), c.value) << '"' << c.text << '"';
        // Any rejected text gives 0 here, the same as a valid "0".
        EXPECT_EQ(ParseLicenceNo(c.text), c.value.value_or(0)) << '"' << c.text << '"';
    }
}

} // namespace
} // namespace velmaro
