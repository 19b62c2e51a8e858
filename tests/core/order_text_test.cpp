/*
 * Checks the builders of the order text: the header and when it is due, the order of the add-item
 * checks, the item line formats, postage, the seller's bank data, the payment labels, the closing
 * block with its sums, VAT, payment and address lines, and the update-order and upgrade-inquiry
 * texts. The helpers Closing, Concat, kBankBlock and kAddressBlock build the closing input and the
 * expected lines that the ClosingLines tests share. An empty MoneyFormat argument gives comma
 * thousands and a dot decimal, as the expected strings show.
 */
#include "core/order_text.h"

#include "core/pricing.h"
#include "core/seller.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmaro {
namespace {

using Lines = std::vector<std::string>;

Money Euros(std::int64_t euros)
{
    return Money::fromEuros(euros);
}

TEST(OrderHeader, SevenLinesWithZeroPaddedDate)
{
    // The header always has seven lines, with the date at index 3. The year is padded to four
    // digits and the month and day to two, so year 987 is written as 0987.
    EXPECT_EQ(OrderHeaderLines({2026, 12, 7}),
              (Lines{"Purchase Order to VELMARO Software", "", "P.O.:", "Date: 2026-12-07", "",
                     "We hereby order:", ""}));

    const struct {
        Date date;
        const char* line;
    } cases[] = {
        {{2027, 1, 5}, "Date: 2027-01-05"},
        {{2030, 10, 31}, "Date: 2030-10-31"},
        {{987, 3, 9}, "Date: 0987-03-09"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrderHeaderLines(c.date)[3], c.line);
}

TEST(OrderHeader, DueOnlyWhileTheTextHoldsAtMostOneLine)
{
    // The argument is the number of lines the text already holds, so the header is due only for an
    // empty or one-line text.
    EXPECT_TRUE(OrderHeaderDue(0));
    EXPECT_TRUE(OrderHeaderDue(1));
    EXPECT_FALSE(OrderHeaderDue(2));
    EXPECT_FALSE(OrderHeaderDue(8));
}

TEST(AddCheck, LicenceNumberThenLanguageThenItem)
{
    // The checks run in a fixed order: the licence number (only when its field is shown), then the
    // language, then the item, where -1 means none chosen. For example, {true, "abc", -1, -1}
    // reports only LicenceNoInvalid. In these rows, any integer text other than 0 passes,
    // including -3.
    const struct {
        bool shown;
        const char* licenceNo;
        int language;
        int item;
        AddCheck expected;
    } cases[] = {
        {true, "", 0, 0, AddCheck::LicenceNoInvalid},
        {true, "0", 0, 0, AddCheck::LicenceNoInvalid},
        {true, "abc", 0, 0, AddCheck::LicenceNoInvalid},
        {true, "12x", 0, 0, AddCheck::LicenceNoInvalid},
        {true, "4711", 0, 0, AddCheck::Ok},
        {true, "-3", 1, 5, AddCheck::Ok},
        {false, "", 3, 2, AddCheck::Ok}, // hidden for "New": neither tested nor written
        {false, "", -1, 0, AddCheck::LanguageMissing},
        {true, "4711", -1, 0, AddCheck::LanguageMissing},
        {true, "abc", -1, -1, AddCheck::LicenceNoInvalid},
        {false, "", -1, -1, AddCheck::LanguageMissing},
        {false, "", 1, -1, AddCheck::ItemMissing},
        {true, "4711", 0, -1, AddCheck::ItemMissing},
    };
    // The streamed fields identify the failing row, since the case struct itself has no printer.
    for (const auto& c : cases)
        EXPECT_EQ(AddCheckFor(c.shown, c.licenceNo, c.language, c.item), c.expected)
            << c.shown << " '" << c.licenceNo << "' " << c.language << " " << c.item;
}

TEST(ItemLine, NewLicenceAndUpdateFormats)
{
    // A new-licence line is the count, name, licence type, two blanks, then the language. An
    // update line always starts with 1 and ends its text with "#" and the licence number.
    EXPECT_EQ(NewLicenceLine("2", "Tessel Draft", "Network Floating", "English", Euros(1530), {}),
              "2 Tessel Draft Network Floating  English : 1,530.00 EUR");
    EXPECT_EQ(UpdateLine("Tessel Draft", "Update Win64", "English", "4711", Euros(50), {}),
              "1 Tessel Draft Update Win64 English #4711 : 50.00 EUR");

    // A catalogue name ending in a blank keeps it.
    EXPECT_EQ(NewLicenceLine("1", "Orbis ", "Individual", "Deutsch", Euros(99), {}),
              "1 Orbis  Individual  Deutsch : 99.00 EUR");

    // The locale's separators reach the amount.
    const MoneyFormat german{".", ","};
    // The MoneyFormat fields are the thousands separator and then the decimal separator, so 1530
    // euros is written as 1.530,00.
    EXPECT_EQ(NewLicenceLine("2", "Orbis", "Individual", "English", Euros(1530), german),
              "2 Orbis Individual  English : 1.530,00 EUR");
}

TEST(ItemLine, KindIndexChoosesTheFormat)
{
    // Two licences in the number field: an update line still counts the one update it charges.
    ItemLineFields item{"2", "Orbis", ItemKind::New, "", "Individual", "English", "4711"};
    // The new-licence format has no place for the licence number, so 4711 appears only in the
    // update lines.
    const std::string newLine = "2 Orbis Individual  English : 40.00 EUR";
    const struct {
        int kindIndex;
        const char* kind;
        std::string expected;
    } cases[] = {
        {-1, "", newLine},
        {0, "New", newLine},
        {1, "Update (Win32/64)", "1 Orbis Update (Win32/64) English #4711 : 40.00 EUR"},
        {2, "Update Win64", "1 Orbis Update Win64 English #4711 : 40.00 EUR"},
        {3, "Other", newLine},
    };
    for (const auto& c : cases) {
        // ChoiceAt turns an index into an optional enum value. Index -1 and the out-of-range index
        // 3 both fall back to the new-licence format, as index 0 does.
        item.itemKind = ChoiceAt<ItemKind>(c.kindIndex);
        item.kind = c.kind;
        EXPECT_EQ(ItemLine(item, Euros(40), {}), c.expected) << c.kindIndex;
    }
}

TEST(Postage, ByDeliveryAndLocation)
{
    // A sentinel amount that Postage hands back when it cannot price the location. Here that is
    // delivery 1 with location -1 or 3.
    const Money previous = Money::fromCents(1234);
    const struct {
        int delivery;
        int location;
        Money expected;
    } cases[] = {
        {0, 0, Money()},   {0, 1, Money()},    {0, 2, Money()},   {0, -1, Money()},
        {1, 0, Euros(10)}, {1, 1, Euros(25)},  {1, 2, Euros(60)}, {1, -1, previous},
        {1, 3, previous},  {-1, 2, Euros(60)}, // no delivery chosen is not the free download
    };
    // Delivery 0 costs nothing at every location. Delivery 1 costs 10, 25 or 60 euros for
    // locations 0, 1 and 2. Delivery -1 is priced like delivery 1, not like the free download.
    for (const auto& c : cases)
        EXPECT_EQ(Postage(ChoiceAt<Delivery>(c.delivery), ChoiceAt<Location>(c.location), previous),
                  c.expected)
            << c.delivery << "/" << c.location;
}

// ISO 13616: the IBAN with its first four characters moved to the end, letters as 10..35,
// leaves remainder 1 modulo 97.
int IbanRemainder(std::string_view iban)
{
    // Moving the country code and check digits to the end is the rearrangement the mod-97 check is
    // defined on.
    const std::string rearranged = std::string(iban.substr(4)) + std::string(iban.substr(0, 4));
    int remainder = 0;
    for (char c : rearranged) {
        // A letter stands for two decimal digits (A=10 ... Z=35), and a digit stands for its own
        // value.
        const int value = (c >= 'A' && c <= 'Z') ? c - 'A' + 10 : c - '0';
        // The remainder is folded in after every character, so it never exceeds 96*100+35 = 9635
        // and fits in an int. For example, "DE" gives 13 first, then (13*100+14) % 97 = 53.
        remainder = (remainder * (value >= 10 ? 100 : 10) + value) % 97;
    }
    return remainder;
}

TEST(Seller, IbanAndBicAreWellFormed)
{
    // A German IBAN is 22 characters long.
    EXPECT_EQ(seller::kIban.size(), 22u);
    EXPECT_TRUE(seller::kIban.starts_with("DE"));
    EXPECT_EQ(IbanRemainder(seller::kIban), 1);
    std::string mistyped(seller::kIban);
    // The last digit changes by +1 or, for 9 to 0, by -9. Neither is a multiple of 97, so the
    // remainder must move away from 1.
    mistyped.back() = mistyped.back() == '9' ? '0' : static_cast<char>(mistyped.back() + 1);
    EXPECT_NE(IbanRemainder(mistyped), 1); // the checker can fail
    // A BIC is 8 characters long, or 11 when it carries a branch code.
    EXPECT_TRUE(seller::kBic.size() == 8 || seller::kBic.size() == 11);
    // ClosingLines appends "/" plus the amount to this link, so a trailing slash would double it.
    EXPECT_FALSE(seller::kPayPalLink.ends_with("/"));
}

TEST(PaymentInstructions, LabelsByKind)
{
    EXPECT_EQ(PaymentInstructionsFor(Payment::BankTransfer),
              (PaymentInstructions{"bank transfer", "IBAN: DE52 1234 5678 4711 0815 00",
                                   "BIC: NHBKDEHH (Nordhafen Handelsbank)"}));
    EXPECT_EQ(PaymentInstructionsFor(Payment::PayPal),
              (PaymentInstructions{"PayPal", "https://www.paypal.me/velmarosoftware", ""}));
    // With no payment kind, all three labels are empty.
    EXPECT_EQ(PaymentInstructionsFor(std::nullopt), PaymentInstructions{});
    // GroupedIban inserts a blank after every four characters, matching the IBAN label above.
    EXPECT_EQ(GroupedIban("ABCDEFGH"), "ABCD EFGH");
}

ClosingInput Closing(Money net, int location, int delivery, int payment)
{
    // Builds a closing input from the same index choices the form offers.
    ClosingInput input;
    input.netSum = net;
    input.location = ChoiceAt<Location>(location);
    // Passing a zero previous postage makes a location that cannot be priced cost nothing.
    input.postage = Postage(ChoiceAt<Delivery>(delivery), input.location, Money());
    input.payment = ChoiceAt<Payment>(payment);
    // The VAT number field is shown only for location index 1, which is the case in which
    // ClosingLines writes the number.
    input.vatNoShown = location == 1;
    input.sumNetCaption = "sum net";
    input.postageCaption = "Postage cost";
    input.vatNoCaption = "European VAT No.";
    input.paymentCaption = "Payment";
    input.paymentLabels = PaymentInstructionsFor(input.payment);
    input.address = {"Quillfeather Ltd",        "Ada Example", "1 Sample Road", "", "Newtown",
                     "ada@quillfeather.example"};
    return input;
}

// The bank-transfer block: a blank line, the payment label, the IBAN, the BIC and the release
// note.
const Lines kBankBlock = {"", "Payment: bank transfer", "IBAN: DE52 1234 5678 4711 0815 00",
                          "BIC: NHBKDEHH (Nordhafen Handelsbank)",
                          "Software released by key code after receipt of payment"};
// The address block: a blank line, then all six address cells, with empty cells kept as empty
// lines.
const Lines kAddressBlock = {
    "",        "Quillfeather Ltd",        "Ada Example", "1 Sample Road", "",
    "Newtown", "ada@quillfeather.example"};

Lines Concat(Lines a, const Lines& b, const Lines& c)
{
    // The first list is taken by value so that it can be extended and returned without touching
    // the caller's copy.
    a.insert(a.end(), b.begin(), b.end());
    a.insert(a.end(), c.begin(), c.end());
    return a;
}

TEST(ClosingLines, DeutschlandAddsVatOnNetSum)
{
    // Location 0, delivery 0 and payment 0 give zero postage, a 19% VAT line and the bank block.
    // The VAT line has no currency and a colon without a blank before it.
    const ClosingBlock block = ClosingLines(Closing(Euros(100), 0, 0, 0), {});
    EXPECT_EQ(block.lines, Concat({"", "sum net: 100.00 EUR", "Postage cost: 0.00 EUR",
                                   "19% VAT :19.00", "Sum total: 119.00 EUR"},
                                  kBankBlock, kAddressBlock));
    EXPECT_EQ(block.total, Euros(119));
}

TEST(ClosingLines, VatIsTakenOnNetSumPlusPostage)
{
    // Net 1,234.00 plus postage 10.00 gives 1,244.00. 19% of that is 236.36, so the total is
    // 1,480.36, which shows VAT is charged on the postage too.
    const ClosingBlock block = ClosingLines(Closing(Euros(1234), 0, 1, 0), {});
    EXPECT_EQ(Lines(block.lines.begin(), block.lines.begin() + 5),
              (Lines{"", "sum net: 1,234.00 EUR", "Postage cost: 10.00 EUR", "19% VAT :236.36",
                     "Sum total: 1,480.36 EUR"}));
    EXPECT_EQ(block.total, Money::fromCents(148036));
}

TEST(ClosingLines, WorldCdRomHasNoVat)
{
    // Location 2 with delivery 1 costs 60.00 in postage and writes no VAT line.
    const ClosingBlock block = ClosingLines(Closing(Euros(100), 2, 1, 0), {});
    EXPECT_EQ(block.lines, Concat({"", "sum net: 100.00 EUR", "Postage cost: 60.00 EUR",
                                   "Sum total: 160.00 EUR"},
                                  kBankBlock, kAddressBlock));
    EXPECT_EQ(block.total, Euros(160));
}

TEST(ClosingLines, EuropeanUnionWritesTheVatNumber)
{
    // Location 1 writes no VAT line. Instead, after a blank line, it writes the captioned VAT
    // number before the payment block.
    ClosingInput input = Closing(Euros(100), 1, 1, 0);
    input.vatNo = "XY123456789";
    EXPECT_EQ(ClosingLines(input, {}).lines,
              Concat({"", "sum net: 100.00 EUR", "Postage cost: 25.00 EUR", "Sum total: 125.00 EUR",
                      "", "European VAT No.: XY123456789"},
                     kBankBlock, kAddressBlock));

    // A number typed while the field was shown is not written once it is hidden.
    input.location = Location::World;
    // vatNo still holds the typed text, so only vatNoShown keeps it out of the lines.
    input.vatNoShown = false;
    for (const std::string& line : ClosingLines(input, {}).lines)
        EXPECT_EQ(line.find("XY123456789"), std::string::npos) << line;
}

TEST(ClosingLines, PayPalLinkCarriesTheTotalToTheCent)
{
    // fromUnits counts hundred-millionths of a euro here, so 1,468.456 is written as 1,468.46.
    // Payment index 1 is PayPal; its third label is empty, so the block ends with an empty line
    // instead of the release note.
    const ClosingBlock block = ClosingLines(Closing(Money::fromUnits(146845600000), 2, 0, 1), {});
    EXPECT_EQ(
        block.lines,
        Concat({"", "sum net: 1,468.46 EUR", "Postage cost: 0.00 EUR", "Sum total: 1,468.46 EUR"},
               {"", "Payment: PayPal", "https://www.paypal.me/velmarosoftware/1468.46EUR", ""},
               kAddressBlock));

    // With VAT the link takes the gross total, and beyond 100,000 it stays a plain amount.
    const ClosingBlock gross = ClosingLines(Closing(Euros(100000), 0, 1, 1), {});
    // (100,000 + 10 postage) × 1.19 = 119,011.90. Index 7 is the link because the VAT line and the
    // blank and label lines come before it.
    EXPECT_EQ(gross.lines[7], "https://www.paypal.me/velmarosoftware/119011.90EUR");
}

TEST(ClosingLines, EmptyAddressCellsAndUnknownPaymentKind)
{
    // Payment index -1 chooses no payment kind.
    ClosingInput input = Closing(Euros(5), 2, 0, -1);
    input.address = {"", "Ada Example", "", "", "", ""};
    // With no payment kind, no payment lines are written at all, and the address block follows the
    // total directly.
    EXPECT_EQ(ClosingLines(input, {}).lines,
              (Lines{"", "sum net: 5.00 EUR", "Postage cost: 0.00 EUR", "Sum total: 5.00 EUR", "",
                     "", "Ada Example", "", "", "", ""}));
}

TEST(ClosingLines, LocaleSeparatorsInEveryAmount)
{
    const MoneyFormat german{".", ","};
    // German separators apply to the sums and the VAT, but the PayPal link keeps a dot and no
    // thousands separator.
    const ClosingBlock block = ClosingLines(Closing(Euros(1234), 0, 1, 1), german);
    EXPECT_EQ(block.lines[1], "sum net: 1.234,00 EUR");
    EXPECT_EQ(block.lines[3], "19% VAT :236,36");
    EXPECT_EQ(block.lines[4], "Sum total: 1.480,36 EUR");
    EXPECT_EQ(block.lines[7], "https://www.paypal.me/velmarosoftware/1480.36EUR");

    // The link's amount is the payment service's, the same in German and English settings.
    const ClosingInput halfCent = Closing(Money::fromUnits(167562500000), 2, 0, 1);
    // 1,675.625 rounds half up to 1,675.63. Index 3 is the total because location 2 writes no VAT
    // line.
    EXPECT_EQ(ClosingLines(halfCent, german).lines[3], "Sum total: 1.675,63 EUR");
    EXPECT_EQ(ClosingLines(halfCent, german).lines[6], ClosingLines(halfCent, {}).lines[6]);
    EXPECT_EQ(ClosingLines(halfCent, {}).lines[6],
              "https://www.paypal.me/velmarosoftware/1675.63EUR");
}

TEST(OrderSums, LinesNetSumVatAndTotalAddUpToTheCent)
{
    // Program 0 costs 383.00, program 25 1,290.00, bundle 0 741.00; bundle 1 updates at 130.00.
    constexpr ItemKind kNew = ItemKind::New;
    constexpr LicenceType kOne = LicenceType::Individual, kFloating = LicenceType::NetworkFloating;
    struct Case {
        std::vector<ItemSelection> items;
        int location, delivery;
        std::vector<std::string> written; // the item amounts, then sum net, VAT, total
    };
    // Bundle 0 as five new individual licences, written as 2,500.88.
    const ItemSelection starter{true, 0, kNew, kOne, 5};
    const Case cases[] = {
        {{{false, 25, kNew, kOne, 2}, starter, starter},
         2,
         0,
         {"1,935.00", "2,500.88", "2,500.88", "6,936.76", "", "6,936.76"}},
        {{starter}, 0, 0, {"2,500.88", "2,500.88", "475.17", "2,976.05"}},
        // 27.5 %, 32.5 %, 37.5 % and 42.5 % off: half cents, rounded away from zero.
        {{{false, 0, kNew, kOne, 3}}, 0, 0, {"833.03", "833.03", "158.28", "991.31"}},
        {{{false, 0, kNew, kOne, 5}}, 0, 1, {"1,292.63", "1,292.63", "247.50", "1,550.13"}},
        {{{false, 0, kNew, kOne, 7}}, 2, 1, {"1,675.63", "1,675.63", "", "1,735.63"}},
        {{{false, 0, kNew, kOne, 9}}, 0, 0, {"1,982.03", "1,982.03", "376.59", "2,358.62"}},
        // VAT on x.50 is 1,041.675.
        {{{false, 25, kNew, kFloating, 5}}, 0, 0, {"5,482.50", "5,482.50", "1,041.68", "6,524.18"}},
        {{{true, 0, kNew, kFloating, 1}, {true, 1, ItemKind::UpdateWin64, kOne, 1}},
         0,
         1,
         {"1,111.50", "130.00", "1,241.50", "237.79", "1,489.29"}},
    };
    for (const Case& c : cases) {
        Money net;
        std::vector<std::string> written;
        for (const ItemSelection& item : c.items) {
            const Money price = ItemPrice(item).value();
            EXPECT_EQ(price, price.roundedToCent()); // what the line shows is what is added
            // The net sum starts at zero Money and takes each item's price in turn.
            net = NetSumPlus(net, price, {});
            written.push_back(MoneyText(price));
        }
        const ClosingBlock block = ClosingLines(Closing(net, c.location, c.delivery, 0), {});
        // Cutting 9 characters ("sum net: ") from the front and 4 (" EUR") from the back leaves
        // only the amount.
        written.push_back(block.lines[1].substr(9, block.lines[1].size() - 13));
        // Cutting "19% VAT :" (9 characters) leaves the VAT amount. Locations with no VAT line
        // record an empty string.
        written.push_back(c.location == 0 ? block.lines[3].substr(9) : "");
        written.push_back(MoneyText(block.total));
        // In the last case, 741.00 × 1.5 = 1,111.50, plus 130.00, gives 1,241.50. Adding postage
        // 10.00 and taking 19% gives 237.785, written as 237.79, for a total of 1,489.29.
        EXPECT_EQ(written, c.written);
    }
}

TEST(ClosingCheck, NetSumFirstThenVatNumber)
{
    // A zero net sum is reported first, whatever the state of the VAT field.
    EXPECT_EQ(ClosingCheckFor(Money(), true, ""), ClosingCheck::NothingToClose);
    EXPECT_EQ(ClosingCheckFor(Money(), false, ""), ClosingCheck::NothingToClose);
    // Only exactly zero counts as nothing to close; even a negative amount of one unit goes on to
    // the VAT check.
    EXPECT_EQ(ClosingCheckFor(Money::fromUnits(-1), true, ""), ClosingCheck::VatNoMissing);
    EXPECT_EQ(ClosingCheckFor(Euros(1), true, ""), ClosingCheck::VatNoMissing);
    // Blanks of every kind, including the no-break space, the ideographic space and the tab, count
    // as an empty VAT number. Any other character, even a dash, counts as a number.
    EXPECT_EQ(ClosingCheckFor(Euros(1), true, " \u00A0\u3000\t"), ClosingCheck::VatNoMissing);
    EXPECT_EQ(ClosingCheckFor(Euros(1), true, " -"), ClosingCheck::Ok);
    EXPECT_EQ(ClosingCheckFor(Euros(1), false, ""), ClosingCheck::Ok);
}

TEST(UpdateOrder, OneLinePerNamedProgram)
{
    const std::vector<LicenceEntry> entries = {
        {"", "999"}, {"Orbis", "123"}, {" ", "7"}, {"", ""}, {"ABC", ""},
    };
    // Only an empty program name is skipped, so the name " " still yields a line. The licence
    // number may be empty. Each line is one update at kUpdateOrderPrice.
    EXPECT_EQ(UpdateOrderLines(entries, kUpdateOrderPrice, {}),
              (Lines{"1 Update Orbis #123 : 40.00 EUR", "1 Update   #7 : 40.00 EUR",
                     "1 Update ABC # : 40.00 EUR"}));
    EXPECT_TRUE(UpdateOrderLines({{"", "1"}, {"", ""}}, kUpdateOrderPrice, {}).empty());
}

TEST(UpgradeInquiry, FrameAroundTheNamedLicences)
{
    // With no named licence, the frame's seven lines keep a blank line at index 4 where the
    // licences would go.
    EXPECT_EQ(UpgradeInquiryLines({{"", "1"}}),
              (Lines{"Inquiry", "", "We own these licenses:", "", "",
                     "We are interested in these Upgrades:",
                     "(i.e.  individual license -> floating license, upgrade into plus version "
                     "...)"}));

    // Each named licence becomes one line from index 4 on, followed by the frame's blank line, so
    // two named licences give 9 lines.
    const Lines lines = UpgradeInquiryLines({{"Orbis", "123"}, {"", "5"}, {"Tessel Draft", ""}});
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[4], "Orbis #123");
    EXPECT_EQ(lines[5], "Tessel Draft #");
    EXPECT_EQ(lines[6], "");
}

} // namespace
} // namespace velmaro
