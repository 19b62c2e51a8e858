#pragma once

#include "core/money.h"
#include "core/order_choices.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The lines of the order text, as pure functions of plain values. The window reads its
// controls, calls these and appends the returned lines; it keeps no text rule of its own.
namespace velmaro {

struct Date {
    int year;
    int month;
    int day;
};

// "2026-12-07": zero-padded digits, whatever the user's locale writes.
std::string IsoDate(Date day);

// --- Header and item lines ("+") -------------------------------------------------------------

// The seven header lines: "Purchase Order to VELMARO Software", "", "P.O.:",
// "Date: 2026-12-07", "", "We hereby order:", "". The date is always ISO-like with zero
// padding, whatever the user's locale writes.
std::vector<std::string> OrderHeaderLines(Date today);

// Whether "+" and "Order Updates" write the header: the order text holds at most one line
// (a single line typed by the user stays in front of the header).
bool OrderHeaderDue(int lineCount);

// What "+" checks before it appends anything; the window shows the message and moves the focus
// to the named control. ItemMissing names the program list by its heading ("Software" or
// "Bundle"), which the window shows as the message.
enum class AddCheck { Ok, LicenceNoInvalid, LanguageMissing, ItemMissing };
inline constexpr std::string_view kLicenceNoMessage = "Liz. No.";
inline constexpr std::string_view kLanguageMessage = "Language";

// The licence number counts only while its field is shown (update kinds); it must be a
// non-zero whole number. The licence number is checked first, then the language, then the
// program or bundle row: right after a switch between programs and bundles no row is selected,
// and the line would get an empty name and the price of the previous item.
AddCheck AddCheckFor(bool licenceNoShown, std::string_view licenceNo, int languageIndex,
                     int itemRow);

// "Update (Win32/64)" and "Update Win64" take the update format; New, and also no selection,
// the new-licence format.
bool IsUpdateKind(std::optional<ItemKind> kind);

// number " " program " " licenceType "  " language " : " price " EUR"
std::string NewLicenceLine(std::string_view number, std::string_view program,
                           std::string_view licenceType, std::string_view language, Money itemPrice,
                           const MoneyFormat& format);

// "1 " program " " kind " " language " #" licenceNo " : " price " EUR". An update is for one
// licence, the one numbered, and its price is that of one update, so the count is always 1,
// whatever the (hidden) number field still holds for when the kind goes back to "New".
std::string UpdateLine(std::string_view program, std::string_view kind, std::string_view language,
                       std::string_view licenceNo, Money itemPrice, const MoneyFormat& format);

// The texts of the selection row as the controls show them (empty for no selection). Named apart
// from the pricing's ItemSelection: both live in this namespace and are linked together.
struct ItemLineFields {
    std::string number;
    std::string program;
    std::optional<ItemKind> itemKind;
    std::string kind;
    std::string licenceType;
    std::string language;
    std::string licenceNo;
};

// The item line for the selection, in the format its item kind chooses.
std::string ItemLine(const ItemLineFields& item, Money itemPrice, const MoneyFormat& format);

// --- Postage, payment and the closing blocks ("---->") ---------------------------------------

// Postage for "Email / Download" (always 0.00) or any other delivery, none included, by
// location: Deutschland 10.00, European Union 25.00, World 60.00. No location keeps `previous`.
Money Postage(std::optional<Delivery> delivery, std::optional<Location> location, Money previous);

// The three payment instruction labels.
struct PaymentInstructions {
    std::string line1, line2, line3;
    bool operator==(const PaymentInstructions&) const = default;
};

// Bank transfer: "bank transfer", "IBAN: " + IBAN in groups of four, "BIC: " + BIC + " (" +
// bank + ")". PayPal: "PayPal", the payment link, "". No selection gives three empty labels:
// there are no instructions to show for it.
PaymentInstructions PaymentInstructionsFor(std::optional<Payment> payment);

// The IBAN in groups of four characters separated by single blanks.
std::string GroupedIban(std::string_view iban);

struct ClosingInput {
    Money netSum;
    Money postage;
    std::optional<Location> location;
    std::optional<Payment> payment;
    bool vatNoShown = false;
    std::string vatNo;
    // Label captions as the window shows them ("sum net", "Postage cost", "European VAT No.",
    // "Payment").
    std::string sumNetCaption, postageCaption, vatNoCaption, paymentCaption;
    PaymentInstructions paymentLabels;  // the three labels as shown
    std::array<std::string, 6> address; // column 1 of the address table, rows 0..5
};

// The totals of a closing, every one a whole number of cents, so that a reader who adds the
// written amounts finds the written total: the VAT (Deutschland only, else 0) is 19 % of net
// sum + postage rounded to the cent, and the total is net sum + postage + VAT. Net sum and
// postage are taken to the cent first, as they are written.
struct OrderTotals {
    Money netSum;
    Money postage;
    Money vat;
    Money total;
};
OrderTotals TotalsFor(Money netSum, Money postage, std::optional<Location> location);

struct ClosingBlock {
    std::vector<std::string> lines;
    Money total;
};

// What "---->" checks first. NothingToClose appends nothing and shows nothing; VatNoMissing
// shows kVatNoMessage and moves the focus to the VAT number field.
enum class ClosingCheck { Ok, NothingToClose, VatNoMissing };
inline constexpr std::string_view kVatNoMessage = "European VAT number (Umsatzsteuer-Identnummer)";

// Here the VAT number is only tested for holding more than blanks; VatAtClosingFor judges it.
ClosingCheck ClosingCheckFor(Money netSum, bool vatNoShown, std::string_view vatNo);

// The lines "---->" appends (totals, VAT number, payment block, address block) and the total
// of TotalsFor. No payment kind
// writes no payment block. The amounts take the format's
// separators, except the amount in the PayPal link, which is always PlainMoneyText.
ClosingBlock ClosingLines(const ClosingInput& input, const MoneyFormat& format);

// --- Licence table: update order and upgrade inquiry -----------------------------------------

// The fixed price of one update ordered from the licence table.
inline constexpr Money kUpdateOrderPrice = Money::fromEuros(40);

// Columns 1 and 2 of a data row of the licence table.
struct LicenceEntry {
    std::string program;
    std::string licenceNo;
};

// One line "1 Update " + program + " #" + licenceNo + " : " + price " EUR" for every entry
// whose program is not empty, in order. The window adds the price once per returned line.
std::vector<std::string> UpdateOrderLines(const std::vector<LicenceEntry>& entries, Money price,
                                          const MoneyFormat& format);

// The upgrade inquiry: a fixed frame around one line program + " #" + licenceNo per entry
// whose program is not empty. No header and no amounts.
std::vector<std::string> UpgradeInquiryLines(const std::vector<LicenceEntry>& entries);

} // namespace velmaro
