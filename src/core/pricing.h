#pragma once

#include "core/money.h"
#include "core/order_choices.h"

#include <optional>
#include <string_view>

namespace velmaro {

// What the selection row holds when the price is computed.
struct ItemSelection {
    bool isBundle = false; // "Bundle" chosen in the program/bundle list
    int row = -1;          // selected program or bundle row, -1 for none
    std::optional<ItemKind> kind;
    std::optional<LicenceType> licenceType;
    int number = 1; // number of licences
};

// The item price of the selection; std::nullopt when it has none (no row selected, or no item
// kind), in which case the window keeps its previous item price.
std::optional<Money> ItemPrice(const ItemSelection& selection);

// The number of licences the number field's text stands for: ParseLicenceNo syntax, 1 when the
// text is not an integer (e.g. empty while the user retypes it).
int LicenceCount(std::string_view text);

} // namespace velmaro
