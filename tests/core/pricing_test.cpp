/*
 * Checks ItemPrice against the catalogue rows named below, and LicenceCount's reading of the
 * licence number text. New licences are priced as the catalogue price times the number of
 * licences, with a quantity discount picked by licence type and a surcharge for floating licences.
 * Updates are priced flat, at the program rate or at the bundle's own update prices. A missing
 * row, item kind or table entry gives no price. PriceText turns a result into its written amount,
 * so that the cases compare plain strings.
 */
#include "core/pricing.h"

#include "core/catalogue.h"
#include "core/money.h"

#include <gtest/gtest.h>
#include <string>

namespace velmaro {
namespace {

// Catalogue rows these tests rely on: program 0 costs 383.00, bundle 0 is new at 741.00 and
// bundle 1 has an update price (Win64) of 130.00.
constexpr int kProgram383 = 0;
constexpr int kBundle741 = 0;
constexpr int kBundleWin64Update130 = 1;

std::string PriceText(const ItemSelection& selection)
{
    const auto price = ItemPrice(selection);
    return price ? MoneyText(*price) : "<none>";
}

ItemSelection NewProgram(std::optional<LicenceType> licenceType, int number)
{
    return {false, kProgram383, ItemKind::New, licenceType, number};
}

TEST(ItemPrice, CataloguePricesAssumedByTheseTests)
{
    // These guards stop the run here when the catalogue no longer matches, before the tests below
    // index into it.
    ASSERT_GT(Programs().size(), 0u);
    ASSERT_GT(Bundles().size(), 1u);
    EXPECT_EQ(Programs()[kProgram383].netPriceCents, 38300);
    EXPECT_EQ(Bundles()[kBundle741].newPriceCents, 74100);
    EXPECT_EQ(Bundles()[kBundleWin64Update130].updateWin64PriceCents, 13000);
}

TEST(ItemPrice, NewProgramLicencesTakeTheQuantityDiscount)
{
    struct Case {
        LicenceType licenceType;
        int number;
        const char* price;
    };
    // For example, 11 individual licences cost 11 × 383.00 = 4,213.00, and 45% off that is
    // 2,317.15. Zero licences price to 0.00, not to no price.
    const Case cases[] = {
        {LicenceType::Individual, 1, "383.00"},
        {LicenceType::Individual, 2, "574.50"},    // 25 % off
        {LicenceType::Individual, 10, "2,106.50"}, // 45 % off
        {LicenceType::Individual, 11, "2,317.15"}, // above 10 keeps the entry for 10
        {LicenceType::Individual, 100, "21,065.00"},
        {LicenceType::NetworkFloating, 1, "574.50"}, // 50 % surcharge
        {LicenceType::NetworkFloating, 2, "919.20"},
        {LicenceType::NetworkFloating, 3, "1,149.00"},
        {LicenceType::Individual, 0, "0.00"},
        {LicenceType::NetworkFloating, 0, "0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PriceText(NewProgram(c.licenceType, c.number)), c.price)
            << "type " << IndexOf(c.licenceType) << ", number " << c.number;
}

TEST(ItemPrice, NewBundleLicencesUseTheSameDiscountTables)
{
    // Three floating licences of 741.00 give the same 2,223.00 that the same three licences give
    // with no type at all.
    EXPECT_EQ(PriceText({true, kBundle741, ItemKind::New, LicenceType::NetworkFloating, 3}),
              "2,223.00");
    // 5 x 741.00 x 0.675 = 2500.875, held exactly and rounded half up only when written.
    const auto five = ItemPrice({true, kBundle741, ItemKind::New, LicenceType::Individual, 5});
    ASSERT_TRUE(five.has_value());
    // The exact value is kept in hundred-millionths of a euro, and only MoneyText rounds it.
    EXPECT_EQ(*five, Money::fromUnits(250'087'500'000));
    EXPECT_EQ(MoneyText(*five), "2,500.88");
}

TEST(ItemPrice, NoLicenceTypeMeansNoDiscount)
{
    // With no licence type, the price is just number × price: 2 × 383.00 = 766.00.
    EXPECT_EQ(PriceText(NewProgram(std::nullopt, 1)), "383.00");
    EXPECT_EQ(PriceText(NewProgram(std::nullopt, 2)), "766.00");
    EXPECT_EQ(PriceText({true, kBundle741, ItemKind::New, std::nullopt, 3}), "2,223.00");
}

TEST(ItemPrice, ProgramUpdatesAreFlatWhateverNumberAndType)
{
    for (int typeIndex : {-1, 0, 1}) {
        // Index -1 gives no licence type, and the update price still does not change.
        const std::optional<LicenceType> licenceType = ChoiceAt<LicenceType>(typeIndex);
        for (int number : {0, 1, 7, 100}) {
            const int row = kProgram383;
            EXPECT_EQ(PriceText({false, row, ItemKind::Update, licenceType, number}), "40.00");
            EXPECT_EQ(PriceText({false, row, ItemKind::UpdateWin64, licenceType, number}), "50.00");
        }
    }
}

TEST(ItemPrice, BundleUpdatesTakeTheBundlesOwnPrices)
{
    const Bundle& bundle = Bundles()[kBundleWin64Update130];
    for (int number : {1, 5}) {
        EXPECT_EQ(ItemPrice({true, kBundleWin64Update130, ItemKind::UpdateWin64,
                             LicenceType::Individual, number}),
                  Money::fromEuros(130));
        EXPECT_EQ(ItemPrice({true, kBundleWin64Update130, ItemKind::Update,
                             LicenceType::NetworkFloating, number}),
                  Money::fromCents(bundle.updatePriceCents));
    }
    // This ensures the bundle price differs from the flat program update price of 40.00, so the
    // check above could not pass by using the program rate.
    EXPECT_NE(bundle.updatePriceCents, 4000);
}

TEST(ItemPrice, NoneWithoutARowOrAnItemKind)
{
    EXPECT_EQ(ItemPrice({false, -1, ItemKind::New, LicenceType::Individual, 1}), std::nullopt);
    EXPECT_EQ(ItemPrice({true, -1, ItemKind::Update, LicenceType::Individual, 1}), std::nullopt);
    EXPECT_EQ(ItemPrice({false, kProgram383, std::nullopt, LicenceType::Individual, 1}),
              std::nullopt);
    // A default selection has no row and no kind.
    EXPECT_EQ(ItemPrice(ItemSelection{}), std::nullopt);
    // A row past the end of its table, e.g. a program row kept after switching to bundles.
    const int pastBundles = static_cast<int>(Bundles().size());
    EXPECT_EQ(ItemPrice({true, pastBundles, ItemKind::New, LicenceType::Individual, 1}),
              std::nullopt);
}

TEST(LicenceCount, FallsBackToOneOnlyForTextThatIsNoInteger)
{
    EXPECT_EQ(LicenceCount(""), 1);
    EXPECT_EQ(LicenceCount("-"), 1);
    EXPECT_EQ(LicenceCount("2,"), 1);
    EXPECT_EQ(LicenceCount("3 "), 1);
    EXPECT_EQ(LicenceCount("0"), 0);
    EXPECT_EQ(LicenceCount("-3"), -3);
    EXPECT_EQ(LicenceCount("  12"), 12);
    // In these cases, leading blanks are allowed but a trailing one is not. "-" and "2," fall back
    // to 1, and "$A" reads as hexadecimal 10.
    EXPECT_EQ(LicenceCount("$A"), 10);
}

} // namespace
} // namespace velmaro
