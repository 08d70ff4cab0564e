// One line of the signal copy file "ZRGCOPY.csv" that the gadget writes for the signal-copy
// expert adviser: a signal record without its number, "," between the columns, so column n is
// record field n (mt4/signal_record.h).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace diru {

enum class SignalAction : int32_t { Open = 1, Close = 2, Change = 3 };

// Why a line cannot be traded; Usable when it can.
enum class LineVerdict : int32_t { Usable = 0, TooFewColumns = 1, BadPrice = 2, BadTime = 3 };

struct SignalLine {
    SignalAction action = SignalAction::Change;  // "N" opens, "C" closes, anything else changes
    int32_t side = 0;                            // kTradeBuyOnly ("B"), kTradeSellOnly ("S") or 0
    std::array<double, 3> prices{};              // an empty column counts as 0
    int64_t time = 0;  // the written date and time counted in seconds from 1970, as MQL4's datetime
};

struct ParsedSignal {
    LineVerdict verdict = LineVerdict::TooFewColumns;
    SignalLine line;  // meaningful when the verdict is Usable
};

// The columns from column 1, without the line end and without trailing empty columns.
std::vector<std::wstring_view> SignalColumns(std::wstring_view line);

ParsedSignal ParseSignalLine(std::wstring_view line);

}  // namespace diru
