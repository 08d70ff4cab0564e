/*
 * Checks how a symbol is matched with a currency pair and how the size of a pip follows from a
 * symbol's point and digits.
 */
#include "diru/symbols.h"

#include <gtest/gtest.h>

namespace {

// The symbol must begin with the pair, whatever the case, and may go on after it. An empty pair
// matches nothing, although every text begins with an empty one.
TEST(SymbolIsPair, AllowsABrokersSuffixAndAnyCase) {
    const struct {
        const wchar_t* symbol;
        const wchar_t* pair;
        bool matches;
    } cases[] = {
        {L"USDJPY", L"USDJPY", true},   {L"USDJPYm", L"USDJPY", true},
        {L"usdjpy.a", L"USDJPY", true}, {L"USDJPY", L"usdjpy", true},
        {L"USDJP", L"USDJPY", false},   {L"xUSDJPY", L"USDJPY", false},
        {L"EURJPY", L"USDJPY", false},  {L"USDJPY", L"", false},
        {L"", L"USDJPY", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(diru::SymbolIsPair(c.symbol, c.pair), c.matches) << c.symbol << " " << c.pair;
    }
}

// With 5 or 3 digits a pip is ten points, as in 0.00001 * 10 = 0.0001; with 4 or 2 digits it is
// the point itself.
TEST(PipSize, IsTenPointsOnQuotesWithATenthPipDigit) {
    const struct {
        double point;
        int digits;
        double pip;
    } cases[] = {{0.00001, 5, 0.0001}, {0.001, 3, 0.01}, {0.0001, 4, 0.0001}, {0.01, 2, 0.01}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(diru::PipSize(c.point, c.digits), c.pip) << c.digits;
    }
}

}  // namespace
