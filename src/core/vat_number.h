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
    std::size_t shortestForm; // the shortest normal form, prefix included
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

} // namespace velmaro
