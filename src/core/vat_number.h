#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// An offline check of a customer's VAT number for the EU member states and Northern Ireland
// (XI): its country prefix, its state's length and format, and its check digit where the state's
// number has one. It cannot say whether the number is registered; only the tax offices can.
namespace velmaro {

enum class VatVerdict {
    Valid,
    NotEuPrefix,     // no prefix, or one that is not a member state's (GB, CH, NO, ...)
    GreekPrefix,     // GR: Greek VAT numbers carry EL instead
    WrongFormat,     // wrong length or wrong characters for the state
    WrongCheckDigit, // the form is right, the check digit is not
};

struct VatCountry {
    std::string_view prefix;  // "AT"; "EL" for Greece
    std::string_view name;    // "Austria", in English
    std::string_view format;  // "'U' and 8 digits": what follows the prefix, for FormatText
    std::size_t shortestForm; // the shortest valid number, prefix included
};

struct VatCheck {
    VatVerdict verdict = VatVerdict::NotEuPrefix;
    std::string number;                  // normalised, with its prefix
    const VatCountry* country = nullptr; // set for every verdict but NotEuPrefix (Greece for GR)
};

// Drops blanks (any Unicode space), dots, dashes and slashes, and takes a-z as capitals.
std::string NormaliseVatNumber(std::string_view typed);

// Normalises, then checks the number against its prefix's state.
VatCheck CheckVatNumber(std::string_view typed);

// The member state (or XI) with this prefix, or nullptr. "GR" finds nothing.
const VatCountry* FindVatCountry(std::string_view prefix);

// "a VAT number of Austria has 'U' and 8 digits after AT"
std::string FormatText(const VatCountry& country);

// Whether the text holds nothing but blanks (any Unicode space), or nothing at all: a VAT number
// field that shows nothing is empty, whatever a paste left in it.
bool HoldsOnlyBlanks(std::string_view text);

// Whether a verdict on a number being typed is due: not before it reaches its country's shortest
// form, nor, without a country, before the two letters of a prefix are there.
bool VerdictDue(const VatCheck& check);

// What closing an order from the European Union (outside Germany) makes of its VAT number: a
// German number is refused, as it makes the sale a domestic one with German VAT; one that does
// not pass is used only when the customer says so; one that passes is used.
enum class VatAtClosing { Accept, GermanNumber, Ask };
VatAtClosing VatAtClosingFor(const VatCheck& check);

// The verdict in a few words, for a mark beside the field and for screen readers: "VAT number
// valid for Austria", "check digit does not match", FormatText for a wrong length or format,
// and for a German number that it belongs to an order from Deutschland. Only a number that
// VatAtClosingFor accepts earns a passing mark.
std::string VerdictText(const VatCheck& check);

inline constexpr std::string_view kGermanVatNoMessage =
    "A German VAT number belongs to an order from Deutschland, where 19 % VAT applies. "
    "Please choose Deutschland as the location.";

// The question before a number that does not pass is used as typed: the number as normalised,
// its country and what is wrong with it.
std::string VatQuestion(const VatCheck& check);

} // namespace velmaro
