// What the auto-trade list dialog shows and does, apart from the window: one row per release
// moment ahead, the columns of a row from its entry, and the changes the dialog makes.
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calendar/indicator_store.h"
#include "mt4/auto_trade_list.h"

// The currency dialog offers the pairs up to XAUUSD.
inline constexpr size_t kOfferedCurrencyPairs = 29;

struct AutoTradeRow {
    int32_t indicatorId;  // the first release of the moment; the row's settings belong to it
    std::string text;     // "[month/day hh:mm]" in local time and the names joined by ","
};

// The releases after `now` with an importance of at least `alertRank`, in store order; releases
// at the same moment as the row before join that row.
std::vector<AutoTradeRow> BuildAutoTradeRows(const IndicatorStore& store, int64_t now,
                                             int32_t alertRank);

struct AutoTradeColumns {
    std::string currencies;
    std::string direction;
    std::string eaLink;  // "○" when set
};

// The columns of a row; none when its release is gone. A release without an entry shows what an
// entry of zeros would.
std::optional<AutoTradeColumns> ColumnsOfRow(const AutoTradeList& list,
                                             const IndicatorStore& store, int32_t indicatorId);

// Flips the "IA連携" mark, creating the entry with the mark set.
void ToggleEaLink(AutoTradeList& list, int32_t indicatorId);

// The pairs and the direction of the currency dialog.
struct CurrencyChoice {
    std::bitset<kOfferedCurrencyPairs> pairs;
    int32_t direction = 0;  // 0 both, 1 sell only, 2 buy only
};
CurrencyChoice CurrentCurrencyChoice(const AutoTradeList& list, int32_t indicatorId);
// Sets the offered pairs' bits as chosen (the bits above them stay) and the direction.
void ApplyCurrencyChoice(AutoTradeList& list, int32_t indicatorId, const CurrencyChoice& choice);

// "全て削除": the three sets of every listed row's entry cleared; the "IA連携" mark stays.
void ClearListedEntries(AutoTradeList& list, const std::vector<AutoTradeRow>& rows);
