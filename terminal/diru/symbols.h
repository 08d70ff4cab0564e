// The terminal's symbols and quotes as the expert advisers meet them.
#pragma once

#include <string_view>

namespace diru {

// Whether a terminal's symbol is the pair: brokers add suffixes ("EURUSDm", "eurusd.pro").
bool SymbolIsPair(std::wstring_view symbol, std::wstring_view pair);

// One pip in price: quotes with 3 or 5 digits have a tenth-pip digit, so a pip is ten points.
double PipSize(double point, int digits);

}  // namespace diru
