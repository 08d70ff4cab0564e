/*
 * Keeps the auto-trade entries in a map by indicator id and moves them to and from a text file,
 * one line of nine hex words per entry. Load fills the map and Save writes it back in ascending id
 * order, while the dialogs edit entries in place through Find and FindOrCreate. NextArmedEntry
 * joins the map with the release store to pick the entry to publish. An entry counts as armed only
 * through its low currency word.
 */
#include "mt4/auto_trade_list.h"

#include <utility>

#include "common/files.h"
#include "common/os.h"
#include "common/record_format.h"

void AutoTradeEntry::ClearSetBit(int set, int bit) {
    // Set s takes words 1 + 2s and 2 + 2s: set 1, bit 40 is bit 8 of word 4, and set 2, bit 0 lies
    // in word 5, the direction.
    const int word = 1 + 2 * set + (bit < 32 ? 0 : 1);
    words[word] = static_cast<int32_t>(static_cast<uint32_t>(words[word]) & ~(1u << (bit % 32)));
}

void AutoTradeEntry::ClearAllSets() {
    for (int set = 0; set < kSetCount; ++set) {
        for (int bit = 0; bit < 64; ++bit) {
            ClearSetBit(set, bit);
        }
    }
}

void AutoTradeList::Load(const std::string& path) {
    entries_.clear();
    std::vector<std::string> lines;
    // A missing file is simply an empty list that Save may write; only a file that exists and
    // fails to read is held back.
    unreadableFileKept_ = !files::ReadLines(path, lines) && os::PathExists(path);
    if (unreadableFileKept_) {
        return;
    }
    for (const std::string& line : lines) {
        if (line.empty()) {
            continue;
        }
        AutoTradeEntry entry;
        record::FieldReader fields(line);
        for (int32_t& word : entry.words) {
            word = static_cast<int32_t>(record::ParseHex(fields.NextOrEmpty()));
        }
        entries_.try_emplace(entry.indicatorId(), entry);  // the first line of an id wins
    }
}

bool AutoTradeList::Save(const std::string& path) const {
    if (unreadableFileKept_) {
        return true;
    }
    std::string text;
    for (const auto& [id, entry] : entries_) {
        for (int32_t word : entry.words) {
            record::AppendHex(text, word);
        }
        text += '\n';
    }
    return files::SaveText(path, text);
}

AutoTradeEntry* AutoTradeList::Find(int32_t indicatorId) {
    return const_cast<AutoTradeEntry*>(std::as_const(*this).Find(indicatorId));
}

const AutoTradeEntry* AutoTradeList::Find(int32_t indicatorId) const {
    const auto found = entries_.find(indicatorId);
    return found == entries_.end() ? nullptr : &found->second;
}

AutoTradeEntry& AutoTradeList::FindOrCreate(int32_t indicatorId) {
    const auto [entry, inserted] = entries_.try_emplace(indicatorId);
    if (inserted) {
        // The id is both map key and word 0, and the two must agree: Save writes only the words,
        // and Load takes the key from word 0.
        entry->second.words[AutoTradeEntry::kIndicatorId] = indicatorId;
    }
    return entry->second;
}

const AutoTradeEntry* AutoTradeList::NextArmedEntry(const IndicatorStore& store,
                                                    int64_t now) const {
    const int64_t from = static_cast<int32_t>(now);
    // The sum is made in 64 bits, so it cannot wrap near the top of the 32-bit range. With now at
    // 1000 the window ends at 605800, and a release at exactly 605800 still counts.
    const int64_t to = from + kAutoTradeLookAhead;
    for (const auto& [key, record] : store.records()) {
        const int64_t release = static_cast<int32_t>(record.releaseTime);
        if (release < from || release > to) {
            continue;
        }
        const auto entry = entries_.find(record.id);
        if (entry != entries_.end() && entry->second.armed()) {
            return &entry->second;
        }
    }
    return nullptr;
}

std::string CurrencyText(const AutoTradeEntry& entry) {
    const auto bits = static_cast<uint32_t>(entry.words[AutoTradeEntry::kCurrencyLow]);
    std::string text;
    for (size_t pair = 0; pair < kCurrencyPairs.size() && pair < 32; ++pair) {
        if (bits & (1u << pair)) {
            if (!text.empty()) {
                text += ',';
            }
            text += kCurrencyPairs[pair];
        }
    }
    return text.empty() ? "設定無し" : text;
}

std::string DirectionText(const AutoTradeEntry& entry) {
    switch (entry.words[AutoTradeEntry::kDirection]) {
        case 0:
            return "売買";
        case 1:
            return "売";
        case 2:
            return "買";
        default:
            return {};
    }
}
