// The exported functions: argument checks and copying between MQL4's values and the logic.
#define DIRU_BUILDING_LIBRARY
#include "diru/diru_api.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include <string_view>
#include <vector>

#include "diru/next_order.h"
#include "diru/published_values_win.h"
#include "diru/signal_line.h"
#include "diru/symbols.h"

namespace {

// A null pointer becomes empty text, as a string_view must not be built from one. The view borrows
// the caller's characters, so it must not be kept beyond the call.
std::wstring_view TextOf(const wchar_t* text) {
    return text != nullptr ? std::wstring_view(text) : std::wstring_view();
}

}  // namespace

int32_t __stdcall DiruReadNextOrder(int64_t* releaseTime, int32_t* currencyBits, int32_t* side) {
    // Tested before anything is written; a missing output gives the same answer as a gadget that
    // is not running.
    if (releaseTime == nullptr || currencyBits == nullptr || side == nullptr) {
        return kDiruGadgetNotRunning;
    }
    *releaseTime = 0;
    *currencyBits = 0;
    *side = 0;
    const std::optional<diru::PublishedValues> values = diru::ReadPublishedValues();
    if (!values) {
        return kDiruGadgetNotRunning;
    }
    // The current time supplies the upper half that the published 32-bit release time lacks.
    const std::optional<diru::NextOrder> order = diru::DecodeNextOrder(*values, std::time(nullptr));
    if (!order) {
        return kDiruNothingArmed;
    }
    *releaseTime = order->releaseTime;
    *currencyBits = static_cast<int32_t>(order->currencyBits);
    *side = order->side;
    return kDiruOrderArmed;
}

// The cast keeps the bit pattern, so a negative value from MQL4 still works as a mask: -1 sets all
// 32 bits.
int32_t __stdcall DiruTradesSymbol(int32_t currencyBits, const wchar_t* symbol) {
    return diru::TradesSymbol(static_cast<uint32_t>(currencyBits), TextOf(symbol)) ? 1 : 0;
}

int32_t __stdcall DiruSymbolIsPair(const wchar_t* symbol, const wchar_t* pair) {
    return diru::SymbolIsPair(TextOf(symbol), TextOf(pair)) ? 1 : 0;
}

double __stdcall DiruPipSize(double point, int32_t digits) {
    return diru::PipSize(point, digits);
}

int32_t __stdcall DiruParseSignalLine(const wchar_t* line, int32_t* action, int32_t* side,
                                      double* price1, double* price2, double* price3,
                                      int64_t* time) {
    const diru::ParsedSignal parsed = diru::ParseSignalLine(TextOf(line));
    // The outputs are filled together or not at all: one null pointer leaves the others untouched,
    // yet the verdict returned may still be 0.
    if (parsed.verdict == diru::LineVerdict::Usable && action != nullptr && side != nullptr &&
        price1 != nullptr && price2 != nullptr && price3 != nullptr && time != nullptr) {
        *action = static_cast<int32_t>(parsed.line.action);
        *side = parsed.line.side;
        *price1 = parsed.line.prices[0];
        *price2 = parsed.line.prices[1];
        *price3 = parsed.line.prices[2];
        *time = parsed.line.time;
    }
    return static_cast<int32_t>(parsed.verdict);
}

int32_t __stdcall DiruSignalColumn(const wchar_t* line, int32_t column, wchar_t* buffer,
                                   int32_t capacity) {
    const std::vector<std::wstring_view> columns = diru::SignalColumns(TextOf(line));
    // Trailing empty columns do not count: for "a,,c,," column 2 returns 0 and column 4 returns
    // -1.
    if (column < 1 || static_cast<size_t>(column) > columns.size()) {
        return -1;
    }
    const std::wstring_view text = columns[column - 1];
    // With capacity 4 and a text of 6 characters, 3 are copied, the 0 goes to index 3 and 6 is
    // returned, so a result not below the capacity means a cut. A null buffer just asks for the
    // length.
    if (buffer != nullptr && capacity > 0) {
        const size_t copied = std::min(text.size(), static_cast<size_t>(capacity) - 1);
        std::copy_n(text.begin(), copied, buffer);
        buffer[copied] = L'\0';
    }
    return static_cast<int32_t>(text.size());
}
