/*
 * Builds every line of the order text from plain values, with no state kept between calls. The
 * header, the item line (update or new-licence format, chosen by item kind), postage by location
 * and the payment labels are computed separately; the window then passes the postage and the
 * labels back in through ClosingInput. ClosingLines runs TotalsFor first, so every amount it
 * writes, and the PayPal link, uses the cent-rounded totals. The licence-table functions skip rows
 * whose program is empty.
 */
#include "core/order_text.h"

#include "core/mail_request.h"
#include "core/seller.h"
#include "core/vat_number.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace velmaro {
namespace {

// Plain decimal digits padded with zeros: the date must not follow the locale's settings.
std::string ZeroPadded(int value, std::size_t width)
{
    // The sign is taken off before padding and put back in front, so -5 at width 2 gives "-05",
    // not "0-5".
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

// Joins the pieces of a line with nothing in between, sized once.
std::string Joined(std::initializer_list<std::string_view> pieces)
{
    // The piece sizes are added up first so that the string allocates only once.
    std::size_t size = 0;
    for (std::string_view piece : pieces)
        size += piece.size();
    std::string line;
    line.reserve(size);
    for (std::string_view piece : pieces)
        line += piece;
    return line;
}

} // namespace

std::string IsoDate(Date day)
{
    // For example {2026, 3, 7} gives "2026-03-07", and year 99 gives "0099".
    return ZeroPadded(day.year, 4) + "-" + ZeroPadded(day.month, 2) + "-" + ZeroPadded(day.day, 2);
}

std::vector<std::string> OrderHeaderLines(Date today)
{
    return {
        Joined({"Purchase Order to ", seller::kName}),
        "",
        "P.O.:",
        "Date: " + IsoDate(today),
        "",
        "We hereby order:",
        "",
    };
}

bool OrderHeaderDue(int lineCount)
{
    // True for an empty text (0) and for a single line, so that line stays in front of the header.
    return lineCount <= 1;
}

AddCheck AddCheckFor(bool licenceNoShown, std::string_view licenceNo, int languageIndex,
                     int itemRow)
{
    // The order of these tests decides which message wins when several fields are wrong. A licence
    // number is judged only while its field is shown, and a parse result of 0 counts as invalid.
    if (licenceNoShown && ParseLicenceNo(licenceNo) == 0)
        return AddCheck::LicenceNoInvalid;
    if (languageIndex < 0)
        return AddCheck::LanguageMissing;
    if (itemRow < 0)
        return AddCheck::ItemMissing;
    return AddCheck::Ok;
}

bool IsUpdateKind(std::optional<ItemKind> kind)
{
    // An empty optional equals neither kind, so no selection gives false and takes the new-licence
    // format.
    return kind == ItemKind::Update || kind == ItemKind::UpdateWin64;
}

std::string NewLicenceLine(std::string_view number, std::string_view program,
                           std::string_view licenceType, std::string_view language, Money itemPrice,
                           const MoneyFormat& format)
{
    const std::string price = MoneyTextEur(itemPrice, format);
    // Two blanks come before the language, unlike the single blanks between the other fields.
    return Joined({number, " ", program, " ", licenceType, "  ", language, " : ", price});
}

std::string UpdateLine(std::string_view program, std::string_view kind, std::string_view language,
                       std::string_view licenceNo, Money itemPrice, const MoneyFormat& format)
{
    const std::string price = MoneyTextEur(itemPrice, format);
    return Joined({"1 ", program, " ", kind, " ", language, " #", licenceNo, " : ", price});
}

std::string ItemLine(const ItemLineFields& item, Money itemPrice, const MoneyFormat& format)
{
    if (IsUpdateKind(item.itemKind))
        return UpdateLine(item.program, item.kind, item.language, item.licenceNo, itemPrice,
                          format);
    return NewLicenceLine(item.number, item.program, item.licenceType, item.language, itemPrice,
                          format);
}

Money Postage(std::optional<Delivery> delivery, std::optional<Location> location, Money previous)
{
    // Download is tested before location, so it gives zero postage even when no location is
    // chosen.
    if (delivery == Delivery::Download)
        return Money();
    if (!location)
        return previous;
    switch (*location) {
    case Location::Deutschland:
        return Money::fromEuros(10);
    case Location::EuropeanUnion:
        return Money::fromEuros(25);
    case Location::World:
        return Money::fromEuros(60);
    }
    // Reached only if location holds a value other than the three listed cases.
    return previous;
}

std::string GroupedIban(std::string_view iban)
{
    std::string grouped;
    // Room for one blank per four characters: 22 characters reserve 27.
    grouped.reserve(iban.size() + iban.size() / 4);
    for (std::size_t i = 0; i < iban.size(); ++i) {
        // A blank goes before each index that is a multiple of 4 except 0, so there is no leading
        // or trailing blank. 22 characters give six groups: 4,4,4,4,4,2.
        if (i > 0 && i % 4 == 0)
            grouped += ' ';
        grouped += iban[i];
    }
    return grouped;
}

PaymentInstructions PaymentInstructionsFor(std::optional<Payment> payment)
{
    if (payment == Payment::BankTransfer)
        return {"bank transfer", "IBAN: " + GroupedIban(seller::kIban),
                Joined({"BIC: ", seller::kBic, " (", seller::kBankName, ")"})};
    if (payment == Payment::PayPal)
        return {"PayPal", std::string(seller::kPayPalLink), ""};
    // Any other payment value gives three empty strings.
    return {};
}

ClosingCheck ClosingCheckFor(Money netSum, bool vatNoShown, std::string_view vatNo)
{
    // A zero net sum ends the check before the VAT number is looked at.
    if (netSum.isZero())
        return ClosingCheck::NothingToClose;
    if (vatNoShown && HoldsOnlyBlanks(vatNo))
        return ClosingCheck::VatNoMissing;
    return ClosingCheck::Ok;
}

OrderTotals TotalsFor(Money netSum, Money postage, std::optional<Location> location)
{
    OrderTotals totals;
    // Rounding net sum and postage first means the VAT is taken from the amounts as written, not
    // from their unrounded values.
    totals.netSum = netSum.roundedToCent();
    totals.postage = postage.roundedToCent();
    const Money taxable = totals.netSum + totals.postage;
    if (location == Location::Deutschland)
        totals.vat = taxable.vat().roundedToCent();
    // Added, not taken as taxable x 1.19 apart: that product, rounded on its own, can lie a
    // cent away from the sum of the written amounts.
    totals.total = taxable + totals.vat;
    return totals;
}

ClosingBlock ClosingLines(const ClosingInput& input, const MoneyFormat& format)
{
    const OrderTotals totals = TotalsFor(input.netSum, input.postage, input.location);
    // The same total feeds the "Sum total" line, the PayPal link and the returned block, so they
    // cannot differ.
    const Money total = totals.total;

    std::vector<std::string> lines;
    lines.reserve(20);
    lines.emplace_back();
    lines.push_back(Joined({input.sumNetCaption, ": ", MoneyTextEur(totals.netSum, format)}));
    lines.push_back(Joined({input.postageCaption, ": ", MoneyTextEur(totals.postage, format)}));
    if (input.location == Location::Deutschland)
        lines.push_back("19% VAT :" + MoneyText(totals.vat, format));
    lines.push_back("Sum total: " + MoneyTextEur(total, format));
    if (input.vatNoShown) {
        lines.emplace_back();
        lines.push_back(Joined({input.vatNoCaption, ": ", input.vatNo}));
    }

    const PaymentInstructions& labels = input.paymentLabels;
    // Bank transfer writes all three labels plus the release note. PayPal swaps line2 for a link
    // built from the rounded total. Any other payment value writes no payment block.
    if (input.payment == Payment::BankTransfer) {
        lines.emplace_back();
        lines.push_back(Joined({input.paymentCaption, ": ", labels.line1}));
        lines.push_back(labels.line2);
        lines.push_back(labels.line3);
        lines.emplace_back("Software released by key code after receipt of payment");
    } else if (input.payment == Payment::PayPal) {
        lines.emplace_back();
        lines.push_back(Joined({input.paymentCaption, ": ", labels.line1}));
        lines.push_back(PayPalPaymentLink(total));
        lines.push_back(labels.line3);
    }

    lines.emplace_back();
    // All six address rows are appended, empty ones included.
    lines.insert(lines.end(), input.address.begin(), input.address.end());
    return {std::move(lines), total};
}

std::vector<std::string> UpdateOrderLines(const std::vector<LicenceEntry>& entries, Money price,
                                          const MoneyFormat& format)
{
    // Formatted once, since every update line carries the same price.
    const std::string priceText = MoneyTextEur(price, format);
    std::vector<std::string> lines;
    for (const LicenceEntry& entry : entries) {
        if (!entry.program.empty())
            lines.push_back(
                Joined({"1 Update ", entry.program, " #", entry.licenceNo, " : ", priceText}));
    }
    return lines;
}

std::vector<std::string> UpgradeInquiryLines(const std::vector<LicenceEntry>& entries)
{
    // The frame lines come before and after the entries even when no entry has a program.
    std::vector<std::string> lines = {"Inquiry", "", "We own these licenses:", ""};
    for (const LicenceEntry& entry : entries) {
        if (!entry.program.empty())
            lines.push_back(Joined({entry.program, " #", entry.licenceNo}));
    }
    lines.emplace_back();
    lines.emplace_back("We are interested in these Upgrades:");
    lines.emplace_back(
        "(i.e.  individual license -> floating license, upgrade into plus version ...)");
    return lines;
}

} // namespace velmaro
