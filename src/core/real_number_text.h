#pragma once

#include "core/money.h"

#include <optional>
#include <string>
#include <string_view>

// Amounts as the order file writes them: decimal real numbers in scientific notation.
namespace velmaro {

// The 23-character real number: " " or "-", one digit, ".", 14 digits, "E", the exponent's
// sign and 4 digits; rounded to 15 significant digits, half away from zero.
std::string FormatReal(Money amount);

// A decimal real number such as FormatReal writes, or a plainer form ("1530", "-0.5",
// " 1.5E+0003"), with blanks around it allowed; rounded half away from zero to the money unit.
// nullopt for anything else and for a value out of Money's range.
std::optional<Money> ParseReal(std::string_view text);

} // namespace velmaro
