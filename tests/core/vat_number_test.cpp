#include "core/vat_number.h"

#include <gtest/gtest.h>
#include <string>

// Published valid numbers per state, the prefix and normalising cases, and where the checker
// takes a number python-stdnum refuses, the reason. Typos and wrong lengths are left to the
// comparison with stdnum (vat_number_oracle.py).
namespace velmaro {
namespace {

using V = VatVerdict;

TEST(VatNumber, TableOfNumbers)
{
    const struct {
        const char* typed;
        V verdict;
        const char* prefix;      // the country found; "" for none
        const char* number = ""; // the normalised number, where the row is about normalising
    } cases[] = {
        {"ATU13585627", V::Valid, "AT"},
        {"ATU13585626", V::WrongCheckDigit, "AT"},
        {"ATU1358562", V::WrongFormat, "AT"},
        {"BE0403019261", V::Valid, "BE"},
        {"BE428759497", V::Valid, "BE"},  // the old nine digits
        {"BE1403019282", V::Valid, "BE"}, // the 1 series, since 2023
        {"BG175074752", V::Valid, "BG"},
        {"BG7523169263", V::Valid, "BG"}, // a citizen's birth number
        {"CY10259033P", V::Valid, "CY"},
        {"CZ25123891", V::Valid, "CZ"},
        {"CZ7103192745", V::Valid, "CZ"},
        {"CZ640903926", V::Valid, "CZ"},
        // Birth numbers of 1985 with remainder 10 carry the check digit 0, as until then;
        // stdnum stops a year early.
        {"CZ8506120030", V::Valid, "CZ"},
        {"DE136695976", V::Valid, "DE"},
        {"DK13585628", V::Valid, "DK"},
        {"EE100931558", V::Valid, "EE"},
        {"EL094259216", V::Valid, "EL"},
        {"EL94259216", V::Valid, "EL"}, // its leading zero left off
        {"ESB58378431", V::Valid, "ES"},
        {"ES54362315K", V::Valid, "ES"},
        {"ESX5253868R", V::Valid, "ES"},
        {"ESM1234567L", V::Valid, "ES"},
        {"FI20774740", V::Valid, "FI"},
        {"FR40303265045", V::Valid, "FR"},
        {"FRK7399859412", V::Valid, "FR"},
        {"FR4Z123456782", V::Valid, "FR"},
        {"FRIO334175221", V::WrongFormat, "FR"}, // no I or O in the key
        {"HR33392005961", V::Valid, "HR"},
        {"HU12892312", V::Valid, "HU"},
        {"IE6433435F", V::Valid, "IE"},
        {"IE6433435OA", V::Valid, "IE"},
        {"IE8D79739I", V::Valid, "IE"},
        {"IT00743110157", V::Valid, "IT"},
        {"LT119511515", V::Valid, "LT"},
        {"LT100001919017", V::Valid, "LT"},
        {"LU15027442", V::Valid, "LU"},
        {"LV40003521600", V::Valid, "LV"},
        {"LV16117519997", V::Valid, "LV"},
        // Personal codes issued since July 2017 hold no birth date (Latvian register of
        // residents); stdnum reads 32 as a day and refuses them.
        {"LV32579461005", V::Valid, "LV"},
        {"MT11679112", V::Valid, "MT"},
        {"NL004495445B01", V::Valid, "NL"},
        {"NL8B01", V::Valid, "NL"},         // leading zeros left off
        {"NL002455799B11", V::Valid, "NL"}, // a sole trader's number since 2020
        {"NL123456789B90", V::WrongCheckDigit, "NL"},
        {"PL8567346215", V::Valid, "PL"},
        {"PT501964843", V::Valid, "PT"},
        {"RO18547290", V::Valid, "RO"},
        {"RO1630615123457", V::Valid, "RO"},
        {"SE123456789701", V::Valid, "SE"},
        {"SI50223054", V::Valid, "SI"},
        {"SK2022749619", V::Valid, "SK"},
        {"XI980780684", V::Valid, "XI"},
        {"XIGD001", V::Valid, "XI"},
        {"XIHA500", V::Valid, "XI"},
        {"XIGD500", V::WrongFormat, "XI"},
        // The prefix.
        {"13585627", V::NotEuPrefix, ""},
        {"", V::NotEuPrefix, ""},
        {"U13585627", V::NotEuPrefix, ""},
        {"GB980780684", V::NotEuPrefix, ""},
        {"CHE116281710", V::NotEuPrefix, ""},
        {"NO974760673", V::NotEuPrefix, ""},
        {"GR094259216", V::GreekPrefix, "EL"},
        // Normalising: case, blanks of every kind, dots, dashes, slashes.
        {"atu 135 856 27", V::Valid, "AT", "ATU13585627"},
        {" DE 136.695-976/ ", V::Valid, "DE", "DE136695976"},
        {"AT\u00A0U\u2009135\u202F856\u3000\t27", V::Valid, "AT", "ATU13585627"},
        {"FR\u201340\u2011303\u2002265\u2003045", V::Valid, "FR", "FR40303265045"},
        {"\u200FAT\u200DU135\u202B856\u202C27\u00AD\u2066", V::Valid, "AT", "ATU13585627"},
        {"AT\u00DC13585627", V::WrongFormat, "AT", "AT\u00DC13585627"}, // kept, not folded
        {"ATU1358\xFF"
         "5627",
         V::WrongFormat, "AT",
         "ATU1358\xFF"
         "5627"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const VatCheck check = CheckVatNumber(c.typed);
        EXPECT_EQ(check.verdict, c.verdict);
        EXPECT_EQ(check.country ? check.country->prefix : "", c.prefix);
        if (*c.number) {
            EXPECT_EQ(check.number, c.number);
        }
        // The window hides its mark below the shortest form: no valid number may be shorter.
        if (check.verdict == V::Valid) {
            EXPECT_GE(check.number.size(), check.country->shortestForm);
        }
    }
}

TEST(VatNumber, CountryAndFormatText)
{
    ASSERT_NE(FindVatCountry("AT"), nullptr);
    EXPECT_EQ(FormatText(*FindVatCountry("AT")),
              "a VAT number of Austria has 'U' and 8 digits after AT");
    EXPECT_EQ(FindVatCountry("EL")->name, "Greece");
    EXPECT_EQ(FindVatCountry("GR"), nullptr);
    EXPECT_EQ(FindVatCountry("GB"), nullptr);
}

// What "---->" makes of a number, and how its question names the number, country and fault.
TEST(VatNumber, AtClosing)
{
    const struct {
        const char* typed;
        VatAtClosing atClosing;
        const char* question = ""; // between "The VAT number " and ".\n\nUse the number as typed?"
    } cases[] = {
        {"ATU13585627", VatAtClosing::Accept},
        {"DE136695975", VatAtClosing::GermanNumber}, // German, mistyped or not
        {"atu 13585626", VatAtClosing::Ask,
         "ATU13585626 (Austria) looks mistyped: its check digit does not match"},
        {"GR094259216", VatAtClosing::Ask,
         "GR094259216 (Greece) looks mistyped: Greek VAT numbers begin with EL, not GR"},
        {"GB980780684", VatAtClosing::Ask,
         "GB980780684 looks mistyped: it does not begin with the country prefix of a state of "
         "the European Union, such as AT or FR"},
        {"ATU 1234567890 1234567890 1234567890 123456\u00FC789", VatAtClosing::Ask,
         "ATU123456789012345678901234567890123456\u2026 (Austria) looks mistyped: a VAT number "
         "of Austria has 'U' and 8 digits after AT"}, // a paste cut short, not in a character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const VatCheck check = CheckVatNumber(c.typed);
        EXPECT_EQ(VatAtClosingFor(check), c.atClosing);
        if (*c.question) {
            EXPECT_EQ(VatQuestion(check), std::string("The VAT number ") + c.question +
                                              ".\n\nUse the number as typed?");
        }
    }
}

} // namespace
} // namespace velmaro
