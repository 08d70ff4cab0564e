/*
 * Matches broker symbols to currency pairs by prefix, ignoring case for ASCII letters only, and
 * turns a quote's point into a pip.
 */
#include "diru/symbols.h"

namespace diru {
namespace {

wchar_t AsciiUpper(wchar_t c) {
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

}  // namespace

bool SymbolIsPair(std::wstring_view symbol, std::wstring_view pair) {
    // An empty pair would otherwise match every symbol.
    if (pair.empty() || symbol.size() < pair.size()) {
        return false;
    }
    for (size_t i = 0; i < pair.size(); ++i) {
        if (AsciiUpper(symbol[i]) != AsciiUpper(pair[i])) {
            return false;
        }
    }
    return true;
}

double PipSize(double point, int digits) {
    return digits == 3 || digits == 5 ? point * 10 : point;
}

}  // namespace diru
