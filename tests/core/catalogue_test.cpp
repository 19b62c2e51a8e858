/*
 * Checks the fixed catalogue of programs and bundles against counts, name rules, price ranges and
 * language-mask tallies, and pins the rows that the window tests pick by position. It also tests
 * the helpers that read the catalogue: language names from a mask's bits, the discount table by
 * licence type and licence count, and the flat update price by item kind. Prices are compared as
 * whole cents, so any edit of a catalogue row must keep the tallies here in step or these tests
 * fail.
 */
#include "core/catalogue.h"

#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace velmaro {
namespace {

bool IsWholeEuros(std::int32_t cents)
{
    // A negative whole-euro amount also leaves a remainder of zero, so the sign does not matter;
    // 10750 leaves 50 and fails.
    return cents % 100 == 0;
}

// Names go verbatim into order lines: plain ASCII letters, digits and blanks only.
bool IsPlainName(std::string_view name)
{
    for (char c : name) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
        if (!ok)
            return false;
    }
    // Trailing blanks pass, and the row test counts them; an empty name or one that starts with a
    // blank fails.
    return !name.empty() && name.front() != ' ';
}

TEST(CatalogueData, ProgramRows)
{
    const auto programs = Programs();
    // ASSERT stops the test here, so the tallies below never run over a catalogue of the wrong
    // size.
    ASSERT_EQ(programs.size(), 73u);

    std::set<std::string_view> names;
    int trailingBlanks = 0;
    std::map<std::uint32_t, int> maskCounts;
    for (const Program& p : programs) {
        SCOPED_TRACE(std::string(p.name));
        EXPECT_TRUE(IsPlainName(p.name));
        EXPECT_GE(p.name.size(), 3u);
        EXPECT_LE(p.name.size(), 11u);
        // insert returns false in second when the name is already in the set, which flags the
        // duplicate.
        EXPECT_TRUE(names.insert(p.name).second) << "duplicate name";
        if (p.name.back() == ' ')
            ++trailingBlanks;
        EXPECT_GE(p.netPriceCents, 10700);
        EXPECT_LE(p.netPriceCents, 195000);
        EXPECT_TRUE(IsWholeEuros(p.netPriceCents));
        ++maskCounts[p.languageMask];
    }
    // The trailing blank is part of the name, so these eight names are pinned as stored.
    EXPECT_EQ(trailingBlanks, 8);
    // Tally of rows per language mask, e.g. 58 programs with mask 3 (bits 0 and 1: Deutsch and
    // English only); the six counts add up to the 73 programs.
    const std::map<std::uint32_t, int> expected = {{3, 58}, {7, 3},  {15, 5},
                                                   {79, 3}, {95, 3}, {127, 1}};
    EXPECT_EQ(maskCounts, expected);
}

TEST(CatalogueData, BundleRows)
{
    const auto bundles = Bundles();
    ASSERT_EQ(bundles.size(), 10u);

    std::set<std::string_view> names;
    std::set<std::string_view> packageNumbers;
    std::map<std::uint32_t, int> maskCounts;
    for (const Bundle& b : bundles) {
        SCOPED_TRACE(std::string(b.name));
        EXPECT_TRUE(IsPlainName(b.name));
        EXPECT_GE(b.name.size(), 15u);
        EXPECT_LE(b.name.size(), 29u);
        EXPECT_TRUE(names.insert(b.name).second) << "duplicate name";

        EXPECT_GE(b.newPriceCents, 74100);
        EXPECT_LE(b.newPriceCents, 1495000);
        EXPECT_GE(b.updatePriceCents, 8000);
        EXPECT_LE(b.updatePriceCents, 120000);
        EXPECT_GE(b.updateWin64PriceCents, 9000);
        EXPECT_LE(b.updateWin64PriceCents, 130000);
        EXPECT_TRUE(IsWholeEuros(b.newPriceCents));
        EXPECT_TRUE(IsWholeEuros(b.updatePriceCents));
        EXPECT_TRUE(IsWholeEuros(b.updateWin64PriceCents));
        // The 64-bit update of each bundle must cost strictly more than its plain update.
        EXPECT_GT(b.updateWin64PriceCents, b.updatePriceCents);

        EXPECT_GE(b.packageLicenceNo.size(), 4u);
        EXPECT_LE(b.packageLicenceNo.size(), 6u);
        EXPECT_TRUE(IsPlainName(b.packageLicenceNo));
        packageNumbers.insert(b.packageLicenceNo);
        ++maskCounts[b.languageMask];
    }
    // Ten bundles share five package licence numbers, so numbers repeat across bundles.
    EXPECT_EQ(packageNumbers.size(), 5u);
    const std::map<std::uint32_t, int> expected = {{3, 8}, {7, 1}, {79, 1}};
    EXPECT_EQ(maskCounts, expected);
}

// The selection row refills the language list assuming these two always lead it.
TEST(CatalogueData, EveryItemListsDeutschAndEnglishFirst)
{
    std::vector<std::uint32_t> masks;
    for (const Program& p : Programs())
        masks.push_back(p.languageMask);
    for (const Bundle& b : Bundles())
        masks.push_back(b.languageMask);
    for (std::uint32_t mask : masks) {
        // Names come out from the lowest set bit up, so any mask with bits 0 and 1 set starts with
        // Deutsch, then English.
        const auto entries = LanguageEntries(mask);
        ASSERT_GE(entries.size(), 2u) << "mask " << mask;
        EXPECT_EQ(entries[0], "Deutsch") << "mask " << mask;
        EXPECT_EQ(entries[1], "English") << "mask " << mask;
    }
}

// Window tests pick these rows by position.
TEST(CatalogueData, FixedRows)
{
    const auto programs = Programs();
    const auto bundles = Bundles();
    EXPECT_EQ(programs[0].netPriceCents, 38300);
    EXPECT_EQ(programs[0].languageMask, 3u);
    EXPECT_EQ(programs[1].name.back(), ' ');
    EXPECT_EQ(programs[2].languageMask, 7u);
    EXPECT_EQ(programs[3].languageMask, 15u);
    EXPECT_EQ(bundles[0].newPriceCents, 74100);
    EXPECT_EQ(bundles[0].languageMask, 79u);
    EXPECT_EQ(bundles[1].updateWin64PriceCents, 13000);
    int atTopPrice = 0;
    for (const Bundle& b : bundles)
        atTopPrice += b.newPriceCents == 1495000 ? 1 : 0;
    EXPECT_EQ(atTopPrice, 1);
}

TEST(CatalogueLanguages, ListsBitsInOrderAndIgnoresHighBits)
{
    using Entries = std::vector<std::string>;
    EXPECT_EQ(LanguageEntries(0), Entries{});
    // Traced by bit: 7 sets bits 0 to 2; 79 is 64 + 15, so bit 6 (Swedish) joins the first four
    // while Espanol and Portugues are skipped.
    EXPECT_EQ(LanguageEntries(7), (Entries{"Deutsch", "English", "Francais"}));
    EXPECT_EQ(LanguageEntries(79),
              (Entries{"Deutsch", "English", "Francais", "Italiano", "Swedish"}));
    EXPECT_EQ(LanguageEntries(95),
              (Entries{"Deutsch", "English", "Francais", "Italiano", "Espanol", "Swedish"}));
    EXPECT_EQ(LanguageEntries(127), (Entries{"Deutsch", "English", "Francais", "Italiano",
                                             "Espanol", "Portugues", "Swedish"}));
    // Bits from 7 upward name no language: 0xFFFFFF80 has only such bits and gives an empty list,
    // and bit 7 added to 3 changes nothing.
    EXPECT_EQ(LanguageEntries(0xFFFFFF80u), Entries{});
    EXPECT_EQ(LanguageEntries(0x80u | 3u), LanguageEntries(3));
}

TEST(CatalogueDiscount, TablesInHalfPercent)
{
    // Values are in half percent: 65 for five individual licences is 32.5 % off, and -40 for two
    // floating licences is a 20 % surcharge.
    const int individual[] = {0, 0, 50, 55, 60, 65, 70, 75, 80, 85, 90};
    const int floating[] = {-100, -100, -40, 0, 20, 30, 40, 50, 60, 70, 70};
    for (int n = 0; n <= 10; ++n) {
        EXPECT_EQ(DiscountHalfPercent(LicenceType::Individual, n), individual[n]) << "n=" << n;
        EXPECT_EQ(DiscountHalfPercent(LicenceType::NetworkFloating, n), floating[n]) << "n=" << n;
    }
}

TEST(CatalogueDiscount, NumbersOutsideTheTableAndUnknownType)
{
    struct Case {
        std::optional<LicenceType> type;
        int number;
        int halfPercent;
    };
    // Counts beyond the table take its last entry (70 or 90), counts below zero take entry 0, the
    // extremes of int included, and with no licence type there is no discount.
    const Case cases[] = {
        {LicenceType::NetworkFloating, 25, 70},
        {LicenceType::Individual, 100, 90},
        {LicenceType::Individual, 11, 90},
        {LicenceType::Individual, std::numeric_limits<int>::max(), 90},
        {LicenceType::Individual, -1, 0},
        {LicenceType::NetworkFloating, -5, -100},
        {LicenceType::NetworkFloating, std::numeric_limits<int>::min(), -100},
        {std::nullopt, 5, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DiscountHalfPercent(c.type, c.number), c.halfPercent)
            << "type " << IndexOf(c.type) << " number " << c.number;
    }
}

TEST(CatalogueFlatUpdatePrice, ByKind)
{
    // Only the two update kinds have a flat price, 40.00 and 50.00 EUR; a new item or no kind
    // gives zero.
    EXPECT_EQ(FlatUpdatePrice(ItemKind::Update), Money::fromCents(4000));
    EXPECT_EQ(FlatUpdatePrice(ItemKind::UpdateWin64), Money::fromCents(5000));
    EXPECT_EQ(FlatUpdatePrice(ItemKind::New), Money());
    EXPECT_EQ(FlatUpdatePrice(std::nullopt), Money());
}

} // namespace
} // namespace velmaro
