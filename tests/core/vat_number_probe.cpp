// Reads one VAT number a line and writes the checker's verdict for each, one letter a line, for
// vat_number_oracle.py: V valid, P not an EU prefix, G Greek prefix, F format, C check digit.
#include "core/vat_number.h"

#include <iostream>
#include <string>

int main()
{
    std::string line;
    while (std::getline(std::cin, line))
        std::cout << "VPGFC"[static_cast<int>(velmaro::CheckVatNumber(line).verdict)] << '\n';
}
