#pragma once

#include <optional>
#include <type_traits>

// The order's fixed choices. Each value's number is its position in the window's list and in
// the files, which store positions: the order of the values is part of both and never changes.
// No selection is std::nullopt.
namespace velmaro {

enum class Location { Deutschland, EuropeanUnion, World };
enum class Delivery { Download, CdRom };
enum class Payment { BankTransfer, PayPal };
// Whether the selection row lists single programs or bundles.
enum class Package { Program, Bundle };
enum class ItemKind { New, Update, UpdateWin64 }; // "Update" is "Update (Win32/64)"
enum class LicenceType { Individual, NetworkFloating };

constexpr int ChoiceCount(Location)
{
    return 3;
}
constexpr int ChoiceCount(Delivery)
{
    return 2;
}
constexpr int ChoiceCount(Payment)
{
    return 2;
}
constexpr int ChoiceCount(Package)
{
    return 2;
}
constexpr int ChoiceCount(ItemKind)
{
    return 3;
}
constexpr int ChoiceCount(LicenceType)
{
    return 2;
}

// The choice at a list position; nullopt for -1 (no selection) and any position past the list.
template <typename Choice> constexpr std::optional<Choice> ChoiceAt(int index)
{
    if (index < 0 || index >= ChoiceCount(Choice{}))
        return std::nullopt;
    return static_cast<Choice>(index);
}

// The list position of a choice, -1 for none.
template <typename Choice>
requires std::is_enum_v<Choice>
constexpr int IndexOf(Choice choice)
{
    return static_cast<int>(choice);
}
template <typename Choice> constexpr int IndexOf(std::optional<Choice> choice)
{
    return choice ? IndexOf(*choice) : -1;
}

} // namespace velmaro
