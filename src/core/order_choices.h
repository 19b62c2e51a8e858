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

// How many values each choice has.
template <typename Choice> inline constexpr int kChoiceCount = 0;
template <> inline constexpr int kChoiceCount<Location> = 3;
template <> inline constexpr int kChoiceCount<Delivery> = 2;
template <> inline constexpr int kChoiceCount<Payment> = 2;
template <> inline constexpr int kChoiceCount<Package> = 2;
template <> inline constexpr int kChoiceCount<ItemKind> = 3;
template <> inline constexpr int kChoiceCount<LicenceType> = 2;

// The choice at a list position; nullopt for -1 (no selection) and any position past the list.
template <typename Choice> constexpr std::optional<Choice> ChoiceAt(int index)
{
    static_assert(kChoiceCount<Choice> > 0, "a choice without its count");
    if (index < 0 || index >= kChoiceCount<Choice>)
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
