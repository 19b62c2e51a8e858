#include "core/vat_number.h"

#include "core/text_encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>

// Each state's rule follows its tax office's published description of the number: the
// weights, the modulus and what a remainder of 10 means differ from state to state, which is
// why every rule is written out on its own rather than folded into a shared scheme.
namespace velmaro {
namespace {

using V = VatVerdict;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}
int D(char c)
{
    return c - '0';
}

bool AllDigits(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), IsDigit);
}

// The digits of s from its first on, each times its weight; s holds at least as many digits.
int Weighted(std::string_view s, std::initializer_list<int> weights)
{
    int sum = 0;
    std::size_t i = 0;
    for (const int w : weights)
        sum += w * D(s[i++]);
    return sum;
}

// The digit string as a number modulo m, read left to right so any length fits.
int Mod(std::string_view digits, int m)
{
    std::int64_t r = 0;
    for (const char c : digits)
        r = (r * 10 + D(c)) % m;
    return static_cast<int>(r);
}

std::int64_t Number(std::string_view digits)
{
    std::int64_t n = 0;
    for (const char c : digits)
        n = n * 10 + D(c);
    return n;
}

V Check(bool ok)
{
    return ok ? V::Valid : V::WrongCheckDigit;
}

// Luhn over the whole string, its last digit the check digit.
bool Luhn(std::string_view s)
{
    int sum = 0;
    bool twice = false;
    for (auto it = s.rbegin(); it != s.rend(); ++it, twice = !twice) {
        const int d = twice ? 2 * D(*it) : D(*it);
        sum += d > 9 ? d - 9 : d;
    }
    return sum % 10 == 0;
}

// ISO 7064 MOD 11,10 over the whole string, its last digit the check digit.
bool Mod11_10(std::string_view s)
{
    int p = 10;
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        int r = (p + D(s[i])) % 10;
        p = (r == 0 ? 10 : r) * 2 % 11;
    }
    return (11 - p) % 10 == D(s.back());
}

bool IsDate(int y, int m, int d)
{
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1 || d > kDays[m - 1])
        return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m != 2 || d <= 28 || leap;
}

int Two(std::string_view s, std::size_t at)
{
    return D(s[at]) * 10 + D(s[at + 1]);
}

V Austria(std::string_view n)
{
    if (n.size() != 9 || n[0] != 'U' || !AllDigits(n.substr(1)))
        return V::WrongFormat;
    int sum = 0;
    for (std::size_t i = 1; i < 8; ++i) {
        const int d = i % 2 == 0 ? 2 * D(n[i]) : D(n[i]);
        sum += d / 10 + d % 10;
    }
    return Check((10 - (sum + 4) % 10) % 10 == D(n[8]));
}

// The old nine-digit numbers became enterprise numbers with a 0 in front. The register began
// handing out numbers of the 1 series in 2023 (Crossroads Bank for Enterprises), once the 0
// series ran short, so the first digit is not held to 0.
V Belgium(std::string_view n)
{
    const std::string ten = n.size() == 9 ? "0" + std::string(n) : std::string(n);
    if (ten.size() != 10 || !AllDigits(ten) || Number(ten) == 0) // zeros alone are no number
        return V::WrongFormat;
    // The office issues 97 less the remainder; 98 for a remainder of 96 and 00 for 0 make the
    // same sum and are taken too, as other checkers do.
    return Check((Mod(std::string_view(ten).substr(0, 8), 97) + Two(ten, 8)) % 97 == 0);
}

// Ten digits: a citizen's birth number, a foreigner's number or another's; each has its own
// check, and the number passes when one of them holds.
V Bulgaria(std::string_view n)
{
    if (!AllDigits(n) || (n.size() != 9 && n.size() != 10))
        return V::WrongFormat;
    if (n.size() == 9) {
        int r = Weighted(n, {1, 2, 3, 4, 5, 6, 7, 8}) % 11;
        if (r == 10)
            r = Weighted(n, {3, 4, 5, 6, 7, 8, 9, 10}) % 11 % 10;
        return Check(r == D(n[8]));
    }
    int month = Two(n, 2), year = 1900 + Two(n, 0);
    if (month > 40)
        month -= 40, year += 100;
    else if (month > 20)
        month -= 20, year -= 100;
    const bool citizen = IsDate(year, month, Two(n, 4)) &&
                         Weighted(n, {2, 4, 8, 5, 10, 9, 7, 3, 6}) % 11 % 10 == D(n[9]);
    const bool foreigner = Weighted(n, {21, 19, 17, 13, 11, 9, 7, 3, 1}) % 10 == D(n[9]);
    const int other = (11 - Weighted(n, {4, 3, 2, 7, 6, 5, 4, 3, 2}) % 11) % 11;
    return Check(citizen || foreigner || other == D(n[9]));
}

V Cyprus(std::string_view n)
{
    if (n.size() != 9 || !AllDigits(n.substr(0, 8)) || !IsUpper(n[8]) || n.substr(0, 2) == "12")
        return V::WrongFormat;
    static constexpr int kOdd[] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21};
    int sum = 0;
    for (std::size_t i = 0; i < 8; ++i)
        sum += i % 2 == 0 ? kOdd[D(n[i])] : D(n[i]);
    return Check('A' + sum % 26 == n[8]);
}

// A Czech or Slovak birth number: yymmdd, a serial and, since 1954, a check digit that makes the
// whole number divisible by 11 (until 1985, 0 where the remainder would be 10; some checkers stop
// at 1984, but the rule held through 1985). Women's months are 50 more,
// and 20 more again once a day's serials ran out; readers take the month modulo 50 and 20. Nine
// digits are from before 1954, born from 1880 on.
V BirthNumber(std::string_view n)
{
    int year = 1900 + Two(n, 0);
    if (n.size() == 9 && year >= 1980)
        year -= 100;
    else if (n.size() == 10 && year < 1954)
        year += 100;
    if (!IsDate(year, Two(n, 2) % 50 % 20, Two(n, 4)) || (n.size() == 9 && year >= 1954))
        return V::WrongFormat;
    if (n.size() == 9)
        return V::Valid;
    const int r = Mod(n.substr(0, 9), 11);
    return Check(r == D(n[9]) || (r == 10 && n[9] == '0' && year <= 1985));
}

// Companies have eight digits, not starting with 9; people their birth number or, without
// one, nine digits from 6 with their own check.
V Czechia(std::string_view n)
{
    if (!AllDigits(n) || n.size() < 8 || n.size() > 10)
        return V::WrongFormat;
    if (n.size() == 8) {
        if (n[0] == '9')
            return V::WrongFormat;
        return Check((11 - Weighted(n, {8, 7, 6, 5, 4, 3, 2}) % 11) % 10 == D(n[7]));
    }
    if (n.size() == 9 && n[0] == '6') {
        const int c = 11 - Weighted(n.substr(1), {8, 7, 6, 5, 4, 3, 2}) % 11;
        return Check((19 - c) % 10 == D(n[8]));
    }
    return BirthNumber(n);
}

V Germany(std::string_view n)
{
    if (n.size() != 9 || !AllDigits(n) || n[0] == '0')
        return V::WrongFormat;
    return Check(Mod11_10(n));
}

V Denmark(std::string_view n)
{
    if (n.size() != 8 || !AllDigits(n) || n[0] == '0')
        return V::WrongFormat;
    return Check(Weighted(n, {2, 7, 6, 5, 4, 3, 2, 1}) % 11 == 0);
}

V Estonia(std::string_view n)
{
    if (n.size() != 9 || !AllDigits(n))
        return V::WrongFormat;
    return Check(Weighted(n, {3, 7, 1, 3, 7, 1, 3, 7, 1}) % 10 == 0);
}

// Numbers written without their leading zero are common, so eight digits get it back.
V Greece(std::string_view n)
{
    const std::string nine = n.size() == 8 ? "0" + std::string(n) : std::string(n);
    if (nine.size() != 9 || !AllDigits(nine))
        return V::WrongFormat;
    return Check(Weighted(nine, {256, 128, 64, 32, 16, 8, 4, 2}) % 11 % 10 == D(nine[8]));
}

// Citizens: 8 digits and a letter. Foreigners: X, Y or Z, 7 digits and a letter. Those without
// either: K, L or M, 7 digits and a letter. Companies: a letter for the kind, 7 digits and a
// check that is a digit or a letter.
V Spain(std::string_view n)
{
    static constexpr std::string_view kLetters = "TRWAGMYFPDXBNJZSQVHLCKE";
    if (n.size() != 9 || !AllDigits(n.substr(1, 7)))
        return V::WrongFormat;
    const char first = n[0], last = n[8];
    if (IsDigit(first) || first == 'X' || first == 'Y' || first == 'Z') {
        if (!IsUpper(last))
            return V::WrongFormat;
        const std::string lead = IsDigit(first)
                                     ? std::string(1, first)
                                     : std::string(1, static_cast<char>(first - 'X' + '0'));
        return Check(kLetters[Mod(lead + std::string(n.substr(1, 7)), 23)] == last);
    }
    if (first == 'K' || first == 'L' || first == 'M') {
        if (!IsUpper(last))
            return V::WrongFormat;
        return Check(kLetters[Mod(n.substr(1, 7), 23)] == last);
    }
    if (std::string_view("ABCDEFGHJNPQRSUVW").find(first) == std::string_view::npos ||
        !(IsDigit(last) || IsUpper(last)))
        return V::WrongFormat;
    int sum = 0;
    for (std::size_t i = 1; i < 8; ++i) {
        const int d = i % 2 == 1 ? 2 * D(n[i]) : D(n[i]);
        sum += d / 10 + d % 10;
    }
    const int c = (10 - sum % 10) % 10;
    return Check(last == '0' + c || last == "JABCDEFGHI"[c]);
}

V Finland(std::string_view n)
{
    if (n.size() != 8 || !AllDigits(n))
        return V::WrongFormat;
    const int r = Weighted(n, {7, 9, 10, 5, 8, 4, 2}) % 11;
    return Check(r != 1 && (11 - r) % 11 == D(n[7]));
}

// Two key characters before the company's SIREN. Digits: the old key from the SIREN modulo 97.
// At least one letter: the newer key, from an alphabet without I and O. Monaco's numbers, whose
// SIREN starts 000, carry no SIREN check digit.
V France(std::string_view n)
{
    static constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKLMNPQRSTUVWXYZ";
    if (n.size() != 11 || !AllDigits(n.substr(2)))
        return V::WrongFormat;
    const std::string_view siren = n.substr(2);
    const auto a = kAlphabet.find(n[0]), b = kAlphabet.find(n[1]);
    if (a == std::string_view::npos || b == std::string_view::npos)
        return V::WrongFormat;
    if (siren.substr(0, 3) != "000" && !Luhn(siren))
        return V::WrongCheckDigit;
    if (IsDigit(n[0]) && IsDigit(n[1]))
        return Check(Two(n, 0) == Mod(std::string(siren) + "12", 97));
    const auto check =
        static_cast<std::int64_t>(IsDigit(n[0]) ? a * 24 + b - 10 : a * 34 + b - 100);
    return Check((Number(siren) + 1 + check / 11) % 11 == check % 11);
}

V Croatia(std::string_view n)
{
    if (n.size() != 11 || !AllDigits(n))
        return V::WrongFormat;
    return Check(Mod11_10(n));
}

V Hungary(std::string_view n)
{
    if (n.size() != 8 || !AllDigits(n))
        return V::WrongFormat;
    return Check(Weighted(n, {9, 7, 3, 1, 9, 7, 3, 1}) % 10 == 0);
}

// Seven digits and a check letter, since 2013 often a second letter after it (A to I, or W which
// counts nothing; any letter to W is taken). The oldest numbers have a letter, + or * second; their
// check runs over the same digits rearranged.
V Ireland(std::string_view n)
{
    static constexpr std::string_view kLetters = "WABCDEFGHIJKLMNOPQRSTUV";
    auto letter = [](char c) { return c >= 'A' && c <= 'W'; };
    std::string digits;
    if (n.size() == 8 && IsDigit(n[0]) && (IsUpper(n[1]) || n[1] == '+' || n[1] == '*') &&
        AllDigits(n.substr(2, 5)) && letter(n[7]))
        digits = "0" + std::string(n.substr(2, 5)) + n[0];
    else if ((n.size() == 8 || n.size() == 9) && AllDigits(n.substr(0, 7)) && letter(n[7]) &&
             (n.size() == 8 || letter(n[8])))
        digits = n.substr(0, 7);
    else
        return V::WrongFormat;
    int sum = Weighted(digits, {8, 7, 6, 5, 4, 3, 2});
    if (n.size() == 9)
        sum += 9 * static_cast<int>(kLetters.find(n[8]));
    return Check(kLetters[sum % 23] == n[7]);
}

// Seven digits for the taxpayer, three for the issuing office, a Luhn check digit.
V Italy(std::string_view n)
{
    if (n.size() != 11 || !AllDigits(n) || Number(n.substr(0, 7)) == 0)
        return V::WrongFormat;
    const auto office = Number(n.substr(7, 3));
    if (!(office >= 1 && office <= 100) && office != 120 && office != 121 && office != 888 &&
        office != 999)
        return V::WrongFormat;
    return Check(Luhn(n));
}

// Companies: 9 digits, the eighth a 1; taxpayers registered for a time: 12, the eleventh a 1.
V Lithuania(std::string_view n)
{
    if (!AllDigits(n) || (n.size() != 9 && n.size() != 12) || n[n.size() - 2] != '1')
        return V::WrongFormat;
    int first = 0, second = 0;
    for (std::size_t i = 0; i + 1 < n.size(); ++i) {
        first += D(n[i]) * static_cast<int>(1 + i % 9);
        second += D(n[i]) * static_cast<int>(1 + (i + 2) % 9);
    }
    const int r = first % 11 != 10 ? first % 11 : second % 11 % 10;
    return Check(r == D(n.back()));
}

V Luxembourg(std::string_view n)
{
    if (n.size() != 8 || !AllDigits(n))
        return V::WrongFormat;
    return Check(Mod(n.substr(0, 6), 89) == Two(n, 6));
}

// Companies' numbers start with 4 to 9. People use their personal code: their birth date
// (ddmmyy), the century (0 for the 1800s, 1, 2) and a check digit. Codes issued since July 2017
// start with 32 and hold no date and no published check, so any digits after 32 pass.
V Latvia(std::string_view n)
{
    if (n.size() != 11 || !AllDigits(n))
        return V::WrongFormat;
    if (n[0] > '3')
        return Check(Weighted(n, {9, 1, 4, 8, 3, 10, 2, 5, 7, 6, 1}) % 11 == 3);
    if (n.substr(0, 2) == "32")
        return V::Valid;
    if (!IsDate(1800 + 100 * D(n[6]) + Two(n, 4), Two(n, 2), Two(n, 0)))
        return V::WrongFormat;
    return Check((1101 - Weighted(n, {1, 6, 3, 7, 9, 10, 5, 8, 4, 2})) % 11 % 10 == D(n[10]));
}

V Malta(std::string_view n)
{
    if (n.size() != 8 || !AllDigits(n) || n[0] == '0')
        return V::WrongFormat;
    return Check(Weighted(n, {3, 4, 6, 7, 8, 9, 10, 1}) % 37 == 0);
}

// Nine digits, B and a two-digit company count. Before 2020 the nine digits were the owner's
// tax number with its own modulo-11 check; sole traders' numbers since carry an ISO 7064
// modulo-97 check over the whole number, NL included. Leading zeros are often left off.
V Netherlands(std::string_view n)
{
    const std::string twelve =
        n.size() < 12 ? std::string(12 - n.size(), '0') + std::string(n) : std::string(n);
    const std::string_view t = twelve;
    if (t.size() != 12 || !AllDigits(t.substr(0, 9)) || t[9] != 'B' || !AllDigits(t.substr(10)) ||
        t.substr(10) == "00" || Number(t.substr(0, 9)) == 0)
        return V::WrongFormat;
    const bool owner = (Weighted(t, {9, 8, 7, 6, 5, 4, 3, 2}) - D(t[8])) % 11 == 0;
    // N = 23, L = 21, B = 11, as ISO 7064 counts letters.
    const std::string whole =
        "2321" + std::string(t.substr(0, 9)) + "11" + std::string(t.substr(10));
    return Check(owner || Mod(whole, 97) == 1);
}

V Poland(std::string_view n)
{
    if (n.size() != 10 || !AllDigits(n))
        return V::WrongFormat;
    return Check(Weighted(n, {6, 5, 7, 2, 3, 4, 5, 6, 7}) % 11 == D(n[9]));
}

V Portugal(std::string_view n)
{
    if (n.size() != 9 || !AllDigits(n) || n[0] == '0')
        return V::WrongFormat;
    const int c = 11 - Weighted(n, {9, 8, 7, 6, 5, 4, 3, 2}) % 11;
    return Check((c >= 10 ? 0 : c) == D(n[8]));
}

// Companies: 2 to 10 digits, the last a check digit. People: their 13-digit personal number
// (sex and century, birth date, county, serial, check). The county is not checked: its codes
// have grown over the years, and other checkers take any.
V Romania(std::string_view n)
{
    if (!AllDigits(n) || n[0] == '0')
        return V::WrongFormat;
    if (n.size() >= 2 && n.size() <= 10) {
        const std::string ten = std::string(10 - n.size(), '0') + std::string(n);
        return Check(Weighted(ten, {7, 5, 3, 2, 1, 7, 5, 3, 2}) * 10 % 11 % 10 == D(ten[9]));
    }
    if (n.size() != 13)
        return V::WrongFormat;
    static constexpr int kCentury[] = {0, 1900, 1900, 1800, 1800, 2000, 2000, 1900, 1900, 1900};
    if (!IsDate(kCentury[D(n[0])] + Two(n, 1), Two(n, 3), Two(n, 5)))
        return V::WrongFormat;
    const int r = Weighted(n, {2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9}) % 11;
    return Check((r == 10 ? 1 : r) == D(n[12]));
}

V Sweden(std::string_view n)
{
    if (n.size() != 12 || !AllDigits(n) || n.substr(10) != "01")
        return V::WrongFormat;
    return Check(Luhn(n.substr(0, 10)));
}

V Slovenia(std::string_view n)
{
    if (n.size() != 8 || !AllDigits(n) || n[0] == '0')
        return V::WrongFormat;
    const int c = 11 - Weighted(n, {8, 7, 6, 5, 4, 3, 2}) % 11;
    return Check(c != 11 && c % 10 == D(n[7]));
}

// Companies: 10 digits divisible by 11, not from 0, the third 2, 3, 4, 7, 8 or 9. People: their
// birth number.
V Slovakia(std::string_view n)
{
    if (n.size() != 10 || !AllDigits(n))
        return V::WrongFormat;
    const bool company =
        n[0] != '0' && std::string_view("234789").find(n[2]) != std::string_view::npos;
    if (company && Mod(n, 11) == 0)
        return V::Valid;
    const V person = BirthNumber(n);
    return company && person == V::WrongFormat ? V::WrongCheckDigit : person;
}

// Northern Ireland uses the United Kingdom's numbers: 9 digits (12 with a branch), the first
// seven weighted 8 to 2 plus the last two a multiple of 97; from 100 000 000 on also 55 short
// of one (the numbers issued since 2010) or, as other checkers take it, 55 over. Government
// departments: GD and 000 to 499; health authorities: HA and 500 to 999.
V NorthernIreland(std::string_view n)
{
    if (n.size() == 5 && (n.substr(0, 2) == "GD" || n.substr(0, 2) == "HA") &&
        AllDigits(n.substr(2)))
        return (n[0] == 'G') == (Number(n.substr(2)) < 500) ? V::Valid : V::WrongFormat;
    if ((n.size() != 9 && n.size() != 12) || !AllDigits(n))
        return V::WrongFormat;
    const int r = (Weighted(n, {8, 7, 6, 5, 4, 3, 2}) + Two(n, 7)) % 97;
    return Check(r == 0 || (Number(n.substr(0, 3)) >= 100 && (r == 42 || r == 55)));
}

struct Entry {
    VatCountry country;
    V (*check)(std::string_view);
};

const std::array kStates = {
    Entry{{"AT", "Austria", "'U' and 8 digits", 11}, Austria},
    Entry{{"BE", "Belgium", "10 digits", 11}, Belgium},
    Entry{{"BG", "Bulgaria", "9 or 10 digits", 11}, Bulgaria},
    Entry{{"CY", "Cyprus", "8 digits and a letter", 11}, Cyprus},
    Entry{{"CZ", "Czechia", "8, 9 or 10 digits", 10}, Czechia},
    Entry{{"DE", "Germany", "9 digits", 11}, Germany},
    Entry{{"DK", "Denmark", "8 digits", 10}, Denmark},
    Entry{{"EE", "Estonia", "9 digits", 11}, Estonia},
    Entry{{"EL", "Greece", "9 digits", 10}, Greece},
    Entry{{"ES", "Spain", "9 characters, a letter first or last or both", 11}, Spain},
    Entry{{"FI", "Finland", "8 digits", 10}, Finland},
    Entry{{"FR", "France", "2 digits or letters and 9 digits", 13}, France},
    Entry{{"HR", "Croatia", "11 digits", 13}, Croatia},
    Entry{{"HU", "Hungary", "8 digits", 10}, Hungary},
    Entry{{"IE", "Ireland", "7 digits and 1 or 2 letters", 10}, Ireland},
    Entry{{"IT", "Italy", "11 digits", 13}, Italy},
    Entry{{"LT", "Lithuania", "9 or 12 digits", 11}, Lithuania},
    Entry{{"LU", "Luxembourg", "8 digits", 10}, Luxembourg},
    Entry{{"LV", "Latvia", "11 digits", 13}, Latvia},
    Entry{{"MT", "Malta", "8 digits", 10}, Malta},
    Entry{{"NL", "the Netherlands", "9 digits, 'B' and 2 digits", 6}, Netherlands},
    Entry{{"PL", "Poland", "10 digits", 12}, Poland},
    Entry{{"PT", "Portugal", "9 digits", 11}, Portugal},
    Entry{{"RO", "Romania", "2 to 10 digits", 4}, Romania},
    Entry{{"SE", "Sweden", "12 digits ending in 01", 14}, Sweden},
    Entry{{"SI", "Slovenia", "8 digits", 10}, Slovenia},
    Entry{{"SK", "Slovakia", "10 digits", 12}, Slovakia},
    Entry{{"XI", "Northern Ireland", "9 or 12 digits, or 'GD' or 'HA' and 3 digits", 7},
          NorthernIreland},
};

// Unicode blanks (White_Space), and what a paste brings along that the field does not show:
// joiners, direction marks and embeddings, soft hyphens. A number that looks right must not
// fail on a character nobody can see.
bool Blank(char32_t c)
{
    return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0xAD ||
           c == 0x61C || c == 0x1680 || c == 0x180E || (c >= 0x2000 && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x2064) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0x3000 || c == 0xFEFF;
}

// Blanks, the dashes word processors put in, dots and slashes.
bool Dropped(char32_t c)
{
    return Blank(c) || c == '.' || c == '-' || c == '/' || (c >= 0x2010 && c <= 0x2015) ||
           c == 0x2212;
}

// The code point that starts at typed[i] and how many bytes it takes; a stray byte that starts
// no whole UTF-8 sequence is taken alone, and whole is then false.
struct CodePoint {
    char32_t c;
    std::size_t taken;
    bool whole;
};

CodePoint CodePointAt(std::string_view typed, std::size_t i)
{
    const std::size_t length = Utf8SequenceLength(typed, i);
    if (length == 0)
        return {static_cast<unsigned char>(typed[i]), 1, false};
    const auto lead = static_cast<unsigned char>(typed[i]);
    char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (std::size_t k = 1; k < length; ++k)
        c = (c << 6) | (static_cast<unsigned char>(typed[i + k]) & 0x3F);
    return {c, length, true};
}

} // namespace

std::string NormaliseVatNumber(std::string_view typed)
{
    std::string out;
    for (std::size_t i = 0; i < typed.size();) {
        const CodePoint point = CodePointAt(typed, i);
        if (!point.whole || !Dropped(point.c)) { // a stray byte is kept, and fails later
            for (std::size_t k = 0; k < point.taken; ++k) {
                const char b = typed[i + k];
                out += b >= 'a' && b <= 'z' ? static_cast<char>(b - 'a' + 'A') : b;
            }
        }
        i += point.taken;
    }
    return out;
}

bool HoldsOnlyBlanks(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const CodePoint point = CodePointAt(text, i);
        if (!point.whole || !Blank(point.c))
            return false;
        i += point.taken;
    }
    return true;
}

const VatCountry* FindVatCountry(std::string_view prefix)
{
    for (const Entry& e : kStates)
        if (e.country.prefix == prefix)
            return &e.country;
    return nullptr;
}

VatCheck CheckVatNumber(std::string_view typed)
{
    VatCheck result;
    result.number = NormaliseVatNumber(typed);
    const std::string_view prefix = std::string_view(result.number).substr(0, 2);
    if (prefix == "GR") {
        result.verdict = V::GreekPrefix;
        result.country = FindVatCountry("EL");
        return result;
    }
    for (const Entry& e : kStates) {
        if (e.country.prefix == prefix) {
            result.country = &e.country;
            result.verdict = e.check(std::string_view(result.number).substr(2));
            return result;
        }
    }
    return result;
}

std::string FormatText(const VatCountry& country)
{
    return "a VAT number of " + std::string(country.name) + " has " + std::string(country.format) +
           " after " + std::string(country.prefix);
}

bool VerdictDue(const VatCheck& check)
{
    return check.number.size() >= (check.country ? check.country->shortestForm : 2);
}

std::string VerdictText(const VatCheck& check)
{
    // The field shows only for the European Union, where a German number is refused however
    // well it is formed.
    if (VatAtClosingFor(check) == VatAtClosing::GermanNumber)
        return "a German VAT number belongs to an order from Deutschland";
    switch (check.verdict) {
    case V::Valid:
        return "VAT number valid for " + std::string(check.country->name);
    case V::NotEuPrefix:
        return "no country prefix of the European Union, such as AT or FR";
    case V::GreekPrefix:
        return "Greek VAT numbers begin with EL, not GR";
    case V::WrongFormat:
        return FormatText(*check.country);
    case V::WrongCheckDigit:
        return "check digit does not match";
    }
    return {};
}

VatAtClosing VatAtClosingFor(const VatCheck& check)
{
    // Whatever else is wrong with it, a German number makes the sale a domestic one.
    if (check.country && check.country->prefix == "DE")
        return VatAtClosing::GermanNumber;
    return check.verdict == V::Valid ? VatAtClosing::Accept : VatAtClosing::Ask;
}

std::string VatQuestion(const VatCheck& check)
{
    std::string what;
    switch (check.verdict) {
    case V::Valid:
        return {};
    case V::NotEuPrefix:
        what = "it does not begin with the country prefix of a state of the European Union, "
               "such as AT or FR";
        break;
    case V::GreekPrefix:
        what = "Greek VAT numbers begin with EL, not GR";
        break;
    case V::WrongFormat:
        what = FormatText(*check.country);
        break;
    case V::WrongCheckDigit:
        what = "its check digit does not match";
        break;
    }
    // A whole text pasted into the field would make the box taller than the screen, its
    // buttons out of reach; no VAT number comes near this length.
    constexpr std::size_t kLongestShown = 40;
    std::string shown = check.number;
    if (shown.size() > kLongestShown) {
        std::size_t cut = kLongestShown;
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80)
            --cut; // back to the start of a character
        shown = shown.substr(0, cut) + "\u2026";
    }
    const std::string country =
        check.country ? " (" + std::string(check.country->name) + ")" : std::string();
    return "The VAT number " + shown + country + " looks mistyped: " + what +
           ".\n\nUse the number as typed?";
}

} // namespace velmaro
