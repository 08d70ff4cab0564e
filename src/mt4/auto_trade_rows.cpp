/*
 * Holds the logic behind the auto-trade dialogs, with no window code, so it works on just the
 * store, the list and plain values. BuildAutoTradeRows decides which releases share a row, and the
 * id it puts in the row is the key that the other functions take. Reading never creates an entry:
 * ColumnsOfRow and CurrentCurrencyChoice fall back to zeros. ToggleEaLink and ApplyCurrencyChoice
 * do create one, while ClearListedEntries changes only those that exist.
 */
#include "mt4/auto_trade_rows.h"

#include <cstdio>

#include "common/os.h"

std::vector<AutoTradeRow> BuildAutoTradeRows(const IndicatorStore& store, int64_t now,
                                             int32_t alertRank) {
    std::vector<AutoTradeRow> rows;
    std::optional<int64_t> lastMoment;
    for (const auto& [key, record] : store.records()) {
        if (record.releaseTime <= now || record.importance < alertRank) {
            continue;
        }
        // lastMoment is empty until a row has been pushed, so rows.back() exists whenever this
        // matches. Releases A and B at 21:30 on 4/5 give one row "[4/5 21:30]A,B" with the id of
        // A.
        if (lastMoment == record.releaseTime) {
            rows.back().text += "," + record.name;
            continue;
        }
        const LocalDateTime local = os::UtcToLocal(record.releaseTime);
        char moment[32];
        std::snprintf(moment, sizeof moment, "[%d/%d %02d:%02d]", local.month, local.day,
                      local.hour, local.minute);
        rows.push_back({record.id, moment + record.name});
        lastMoment = record.releaseTime;
    }
    return rows;
}

std::optional<AutoTradeColumns> ColumnsOfRow(const AutoTradeList& list,
                                             const IndicatorStore& store, int32_t indicatorId) {
    if (store.findById(indicatorId) == nullptr) {
        return std::nullopt;
    }
    const AutoTradeEntry* found = list.Find(indicatorId);
    const AutoTradeEntry entry = found != nullptr ? *found : AutoTradeEntry{};
    return AutoTradeColumns{CurrencyText(entry), DirectionText(entry),
                            entry.words[AutoTradeEntry::kEaLink] != 0 ? "○" : ""};
}

void ToggleEaLink(AutoTradeList& list, int32_t indicatorId) {
    int32_t& mark = list.FindOrCreate(indicatorId).words[AutoTradeEntry::kEaLink];
    mark = mark == 0 ? 1 : 0;
}

CurrencyChoice CurrentCurrencyChoice(const AutoTradeList& list, int32_t indicatorId) {
    CurrencyChoice choice;
    if (const AutoTradeEntry* entry = list.Find(indicatorId)) {
        const auto bits = static_cast<uint32_t>(entry->words[AutoTradeEntry::kCurrencyLow]);
        for (size_t pair = 0; pair < kOfferedCurrencyPairs; ++pair) {
            choice.pairs[pair] = (bits >> pair & 1u) != 0;
        }
        choice.direction = entry->words[AutoTradeEntry::kDirection];
    }
    return choice;
}

void ApplyCurrencyChoice(AutoTradeList& list, int32_t indicatorId, const CurrencyChoice& choice) {
    AutoTradeEntry& entry = list.FindOrCreate(indicatorId);
    auto bits = static_cast<uint32_t>(entry.words[AutoTradeEntry::kCurrencyLow]);
    for (size_t pair = 0; pair < kOfferedCurrencyPairs; ++pair) {
        const uint32_t bit = 1u << pair;
        // Offered bits are set or cleared one by one and the rest pass through: with bits 0 and 29
        // stored and only pair 1 ticked, bits 1 and 29 remain.
        bits = choice.pairs[pair] ? bits | bit : bits & ~bit;
    }
    entry.words[AutoTradeEntry::kCurrencyLow] = static_cast<int32_t>(bits);
    entry.words[AutoTradeEntry::kDirection] = choice.direction;
}

void ClearListedEntries(AutoTradeList& list, const std::vector<AutoTradeRow>& rows) {
    for (const AutoTradeRow& row : rows) {
        if (AutoTradeEntry* entry = list.Find(row.indicatorId)) {
            // The entry itself stays in the list and is still saved, but it is no longer armed.
            entry->ClearAllSets();
        }
    }
}
