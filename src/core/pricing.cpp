#include "core/pricing.h"

#include "core/catalogue.h"

#include <cstddef>
#include <span>

namespace velmaro {
namespace {

// The row of a table, or nullptr when the index is outside it.
template <typename Row> const Row* rowAt(std::span<const Row> table, int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= table.size())
        return nullptr;
    return &table[static_cast<std::size_t>(row)];
}

} // namespace

std::optional<Money> ItemPrice(const ItemSelection& selection)
{
    const Bundle* bundle = nullptr;
    const Program* program = nullptr;
    if (selection.isBundle)
        bundle = rowAt(Bundles(), selection.row);
    else
        program = rowAt(Programs(), selection.row);
    if ((bundle == nullptr && program == nullptr) || !selection.kind)
        return std::nullopt;
    if (*selection.kind != ItemKind::New) {
        if (!bundle)
            return FlatUpdatePrice(selection.kind);
        return Money::fromCents(*selection.kind == ItemKind::Update
                                    ? bundle->updatePriceCents
                                    : bundle->updateWin64PriceCents);
    }
    const Money unit = Money::fromCents(bundle ? bundle->newPriceCents : program->netPriceCents);
    // Without a licence type there is no table to take a discount from: no discount.
    const int halfPercent = DiscountHalfPercent(selection.licenceType, selection.number);
    // Discounts are whole half percents and prices whole cents, so this is exact.
    return (unit * selection.number).lessHalfPercent(halfPercent);
}

int LicenceCount(std::string_view text)
{
    return TryParseLicenceNo(text).value_or(1);
}

} // namespace velmaro
