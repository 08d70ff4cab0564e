// Per-indicator auto-trade entries for the expert adviser: which currency pairs it may trade
// around a release and in which direction. Kept in "setting\iaacm.dat". Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "calendar/indicator_store.h"

inline constexpr std::string_view kAutoTradeFile = "iaacm.dat";

// Bit i of an entry's currency set trades pair i.
inline constexpr std::array<std::string_view, 30> kCurrencyPairs = {
    "AUDCAD", "AUDCHF", "AUDJPY", "AUDNZD", "AUDUSD", "CADCHF", "CADJPY", "CHFJPY",
    "EURAUD", "EURCAD", "EURCHF", "EURGBP", "EURJPY", "EURNZD", "EURUSD", "GBPAUD",
    "GBPCAD", "GBPCHF", "GBPJPY", "GBPNZD", "GBPUSD", "NZDCAD", "NZDCHF", "NZDJPY",
    "NZDUSD", "USDJPY", "USDCAD", "USDCHF", "XAUUSD", "XAGUSD"};

// Releases this far ahead (7 days) can be published to the expert adviser.
inline constexpr int64_t kAutoTradeLookAhead = 604800;

// Nine 32-bit words: 0 indicator id; 1-2 currency set (low, high); 3-4 a second set; 5-6 a
// third set whose low word is also the direction (0 both, 1 sell only, 2 buy only); 7 the
// "IA連携" mark; 8 reserved.
struct AutoTradeEntry {
    enum Word { kIndicatorId = 0, kCurrencyLow = 1, kDirection = 5, kEaLink = 7 };
    static constexpr int kWordCount = 9;
    static constexpr int kSetCount = 3;

    std::array<int32_t, kWordCount> words{};

    int32_t indicatorId() const { return words[kIndicatorId]; }
    bool armed() const { return words[kCurrencyLow] != 0; }

    // Clears bit k (0-63) of set s (0-2); clearing set 2 resets the direction.
    void ClearSetBit(int set, int bit);
    // Clears all 64 bits of every set: pairs and direction; the "IA連携" mark stays.
    void ClearAllSets();
};

class AutoTradeList {
  public:
    // A file that exists but cannot be read leaves the list empty and is held back from Save,
    // so that the user's entries in it are not replaced by nothing, until the user changes
    // the list (MarkChangedByUser, Clear).
    void Load(const std::string& path);
    // False when the file could not be written (a held-back file is no failure).
    bool Save(const std::string& path) const;
    void Clear() {
        entries_.clear();
        unreadableFileKept_ = false;
    }
    void MarkChangedByUser() { unreadableFileKept_ = false; }

    AutoTradeEntry* Find(int32_t indicatorId);
    const AutoTradeEntry* Find(int32_t indicatorId) const;
    AutoTradeEntry& FindOrCreate(int32_t indicatorId);

    // The entry of the first release in store order within [now, now + 7 days] (the low 32 bits
    // of the times compared as signed numbers) whose entry exists and is armed.
    const AutoTradeEntry* NextArmedEntry(const IndicatorStore& store, int64_t now) const;

    const std::map<int32_t, AutoTradeEntry>& entries() const { return entries_; }

  private:
    std::map<int32_t, AutoTradeEntry> entries_;
    bool unreadableFileKept_ = false;
};

// The traded pairs joined by ",", or "設定無し".
std::string CurrencyText(const AutoTradeEntry& entry);
// "売買", "売", "買", or empty for an unknown direction.
std::string DirectionText(const AutoTradeEntry& entry);
